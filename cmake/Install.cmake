# What `cmake --install` lays out: the program in bin/, and on freedesktop systems a desktop
# entry, AppStream metadata and the icon in the hicolor theme, all named after the application
# id, so that menus, software centres and Wayland shells tie them together.
# Included from src/app/CMakeLists.txt, after the `tarnel` target exists.
include(GNUInstallDirs)

set(TARNEL_APP_ID "org.example.Tarnel" CACHE STRING
    "Reverse-DNS application id: names the desktop entry, the metadata and the icon")
# Desktop entry and D-Bus rules: two or more dot-separated parts of letters, digits and
# underscores, none starting with a digit.
if(NOT TARNEL_APP_ID MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
    message(FATAL_ERROR "TARNEL_APP_ID \"${TARNEL_APP_ID}\" is not a reverse-DNS id such as "
                        "org.example.Tarnel")
endif()

install(TARGETS tarnel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(WIN32)
    # Where Windows users look: beside the program's folder, with an ending Notepad opens.
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
else()
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

if(NOT UNIX OR APPLE)
    return()
endif()

# Software centres show the window from the screenshot beside the web page.
string(REGEX REPLACE "/+$" "" tarnel_homepage "${TARNEL_HOMEPAGE_URL}")
set(tarnel_screenshot_url "${tarnel_homepage}/docs/screenshot.png")
# The date of the release that PROJECT_VERSION names; set it when tagging one.
string(TIMESTAMP tarnel_today "%Y-%m-%d" UTC)
set(TARNEL_RELEASE_DATE "${tarnel_today}" CACHE STRING
    "Release date of this version (YYYY-MM-DD) for the AppStream metadata")
if(NOT TARNEL_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "TARNEL_RELEASE_DATE \"${TARNEL_RELEASE_DATE}\" is not YYYY-MM-DD")
endif()

# Values that land in XML text or attributes.
function(tarnel_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
tarnel_xml_escape(TARNEL_XML_HOMEPAGE_URL "${TARNEL_HOMEPAGE_URL}")
tarnel_xml_escape(TARNEL_XML_SCREENSHOT_URL "${tarnel_screenshot_url}")
tarnel_xml_escape(TARNEL_XML_CONTACT_EMAIL "${TARNEL_CONTACT_EMAIL}")

set(tarnel_desktop "${CMAKE_CURRENT_BINARY_DIR}/${TARNEL_APP_ID}.desktop")
set(tarnel_metainfo "${CMAKE_CURRENT_BINARY_DIR}/${TARNEL_APP_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/src/app/tarnel.desktop.in" "${tarnel_desktop}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/src/app/tarnel.metainfo.xml.in" "${tarnel_metainfo}" @ONLY)
install(FILES "${tarnel_desktop}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${tarnel_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(tarnel_icon_dir "${PROJECT_SOURCE_DIR}/resources/icons")
foreach(size 32 48 64 128 256)
    install(FILES "${tarnel_icon_dir}/tarnel-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${TARNEL_APP_ID}.png")
endforeach()
install(FILES "${tarnel_icon_dir}/tarnel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${TARNEL_APP_ID}.svg")
