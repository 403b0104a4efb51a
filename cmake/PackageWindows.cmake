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
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

# The installer is our own script, packaging/windows/NSIS.template.in: CPack looks the template
# up by name on CPACK_MODULE_PATH before its own, fills in the values below and runs makensis
# on it. Nothing of CMake's own script is read, so a CMake that words its script differently
# builds the same installer.
list(PREPEND CPACK_MODULE_PATH "${PROJECT_SOURCE_DIR}/packaging/windows")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Tarnel)
set(CPACK_NSIS_DISPLAY_NAME Tarnel)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/src/app/tarnel.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/src/app/tarnel.ico")
set(CPACK_NSIS_MUI_HEADERIMAGE "${PROJECT_SOURCE_DIR}/packaging/windows/header.bmp")
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "${PROJECT_SOURCE_DIR}/packaging/windows/side.bmp")
set(CPACK_NSIS_URL_INFO_ABOUT "${TARNEL_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${TARNEL_CONTACT_EMAIL}")
include(CPack)
