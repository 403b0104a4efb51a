# The Windows packages: `cpack -G NSIS` in the build folder writes tarnel-<version>-win64.exe,
# a 64-bit installer with a Start-menu shortcut and an uninstaller; `cpack -G ZIP` writes the
# same files as a portable folder. Both hold what `cmake --install` lays out: the program, the
# Qt DLLs and plugins it loads and its C++ runtime (all stripped), and the licence.
# Included from cmake/Package.cmake.

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Tarnel)
set(CPACK_PACKAGE_VENDOR "The Tarnel developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Everquest character option files")
set(CPACK_PACKAGE_FILE_NAME "tarnel-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarnel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarnel)
# The Start-menu shortcut: bin\tarnel.exe, shown as "Tarnel".
set(CPACK_PACKAGE_EXECUTABLES tarnel Tarnel)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Tarnel)
set(CPACK_NSIS_DISPLAY_NAME Tarnel)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/src/app/tarnel.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/src/app/tarnel.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tarnel.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${TARNEL_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${TARNEL_CONTACT_EMAIL}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# Tarnel's name and version at the foot of each page, where makensis puts its own, and Tarnel's
# icon where the pages would show NSIS's artwork (pictures drawn by tools/make-icons).
set(CPACK_NSIS_MUI_HEADERIMAGE "${PROJECT_SOURCE_DIR}/cmake/nsis/header.bmp")
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "${PROJECT_SOURCE_DIR}/cmake/nsis/side.bmp")
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP "${PROJECT_SOURCE_DIR}/cmake/nsis/side.bmp")
# The finish page offers "Run Tarnel". The installer runs with administrator rights, which a
# program it started would inherit; the shell starts it instead, as the player's own.
# Once uninstalled, the publisher's key, empty by then, goes too.
# (CPack's own branding setting asks makensis for a trimmed control, which makensis on Linux
# refuses.)
set(tarnel_nsis_defines [=[
  BrandingText \"Tarnel @version@\"
  !include FileFunc.nsh
  !define MUI_FINISHPAGE_RUN
  !define MUI_FINISHPAGE_RUN_TEXT \"Run Tarnel\"
  !define MUI_FINISHPAGE_RUN_FUNCTION RunTarnel
  Function RunTarnel
    Exec '\"$WINDIR\\explorer.exe\" \"$INSTDIR\\bin\\tarnel.exe\"'
  FunctionEnd
  Function un.onUninstSuccess
    DeleteRegKey /ifempty SHCTX \"Software\\@vendor@\"
  FunctionEnd
  !include WinMessages.nsh
  Function un.TarnelTitle
    SendMessage $HWNDPARENT \${WM_SETTEXT} 0 \"STR:$(^UninstallCaption)\"
  FunctionEnd
]=])
string(REPLACE "@vendor@" "${CPACK_PACKAGE_VENDOR}" tarnel_nsis_defines "${tarnel_nsis_defines}")
string(REPLACE "@version@" "${PROJECT_VERSION}" CPACK_NSIS_DEFINES "${tarnel_nsis_defines}")
# (Backslashes doubled, quotes and "$" before a brace escaped: CPack reads these back as CMake
# strings.)
# The size in Settings > Apps, which Windows otherwise leaves blank for this entry.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnel\" \"EstimatedSize\" \"$0\"
]=])
# What Tarnel remembered for the player who uninstalls: its own settings file, which no other
# program writes.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadEnvStr $0 APPDATA
  StrCmp $0 \"\" +3
    Delete \"$0\\Tarnel\\Tarnel.ini\"
    RMDir \"$0\\Tarnel\"
]=])

# makensis builds a 32-bit installer unless told otherwise, and CPack's script does not: a
# wrapper points makensis at nsisconf.nsh, which it reads first and which selects 64 bits. (A
# shell script: the installer is packed on a Unix build machine.)
find_program(TARNEL_MAKENSIS makensis)
if(TARNEL_MAKENSIS AND CMAKE_HOST_UNIX)
    set(tarnel_nsis_conf_dir "${PROJECT_SOURCE_DIR}/cmake/nsis")
    set(tarnel_makensis "${CMAKE_CURRENT_BINARY_DIR}/package/makensis")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/nsis/makensis.in" "${tarnel_makensis}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CPACK_NSIS_EXECUTABLE "${tarnel_makensis}")
endif()
# The uninstaller's title is its caption followed by each page's, which the Modern UI pages set
# to a blank: "Tarnel Uninstall ". CPack's script, as this CMake ships it, gets one change: each
# uninstaller page puts the caption alone back in the title as it shows (un.TarnelTitle above).
set(tarnel_nsis_template "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
file(READ "${tarnel_nsis_template}" tarnel_nsis_script)
set(tarnel_nsis_uninstall_pages
    "  !insertmacro MUI_UNPAGE_CONFIRM\n  !insertmacro MUI_UNPAGE_INSTFILES\n")
string(FIND "${tarnel_nsis_script}" "${tarnel_nsis_uninstall_pages}" tarnel_nsis_at)
if(tarnel_nsis_at EQUAL -1)
    message(FATAL_ERROR "${tarnel_nsis_template} has no uninstaller pages where expected")
endif()
string(REPLACE "${tarnel_nsis_uninstall_pages}"
       "  UninstallSubCaption 2 \": Completed\"\n  !define MUI_PAGE_CUSTOMFUNCTION_SHOW un.TarnelTitle\n  !insertmacro MUI_UNPAGE_CONFIRM\n  !define MUI_PAGE_CUSTOMFUNCTION_SHOW un.TarnelTitle\n  !insertmacro MUI_UNPAGE_INSTFILES\n"
       tarnel_nsis_script "${tarnel_nsis_script}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/package/templates/NSIS.template.in"
     "${tarnel_nsis_script}")
list(PREPEND CPACK_MODULE_PATH "${CMAKE_CURRENT_BINARY_DIR}/package/templates")
include(CPack)
