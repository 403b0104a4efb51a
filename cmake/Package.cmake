# The Debian package: `cpack -G DEB` in the build folder writes tarnel_<version>_<arch>.deb with
# what `cmake --install` lays out under /usr, its shared-library dependencies worked out by
# dpkg-shlibdeps, and the copyright and changelog files Debian's policy asks for.
# Included from the top-level CMakeLists.txt, after the install rules.
if(WIN32)
    include("${CMAKE_CURRENT_LIST_DIR}/PackageWindows.cmake")
    return()
endif()
if(NOT UNIX OR APPLE)
    return()
endif()

include(GNUInstallDirs)
set(tarnel_package_doc "${CMAKE_INSTALL_DATADIR}/doc/tarnel")
set(tarnel_package_dir "${CMAKE_CURRENT_BINARY_DIR}/package")

# Machine-readable copyright (DEP-5), carrying the licence text itself.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" tarnel_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" tarnel_copyright_line "${tarnel_license}")
set(tarnel_copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n+Copyright[^\n]*\n+" "" tarnel_license_body "${tarnel_license}")
string(REGEX REPLACE "\n\n" "\n.\n" tarnel_license_body "${tarnel_license_body}")
string(REGEX REPLACE "\n+$" "" tarnel_license_body "${tarnel_license_body}")
string(REGEX REPLACE "\n" "\n " tarnel_license_body "${tarnel_license_body}")
file(WRITE "${tarnel_package_dir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tarnel
Source: ${TARNEL_HOMEPAGE_URL}

Files: *
Copyright: ${tarnel_copyright_holder}
License: Expat

License: Expat
 ${tarnel_license_body}
")

# A native package's changelog, compressed without a time stamp so that builds are repeatable.
string(TIMESTAMP tarnel_changelog_date "%a, %d %b %Y 00:00:00 +0000" UTC)
file(WRITE "${tarnel_package_dir}/changelog"
"tarnel (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- The Tarnel developers <${TARNEL_CONTACT_EMAIL}>  ${tarnel_changelog_date}
")
# The manual page too is compressed, as the policy asks.
configure_file("${PROJECT_SOURCE_DIR}/resources/man/tarnel.1" "${tarnel_package_dir}/tarnel.1"
               COPYONLY)
find_program(TARNEL_GZIP gzip REQUIRED)
foreach(file changelog tarnel.1)
    execute_process(COMMAND "${TARNEL_GZIP}" -9 -n -f -k "${tarnel_package_dir}/${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES "${tarnel_package_dir}/changelog.gz" DESTINATION "${tarnel_package_doc}"
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES "${tarnel_package_dir}/tarnel.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES "${tarnel_package_dir}/copyright" DESTINATION "${tarnel_package_doc}"
        COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnel)
set(CPACK_PACKAGE_VENDOR "The Tarnel developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Everquest character option files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnel edits the option file that Everquest keeps for each character: the
macros with their labels, lines and button colours, the hotkey slots, the
skill buttons and the inspection text. Every other byte of the file is
written back unchanged, and the first save keeps a copy of the file as it was.
.
On Linux it finds the game in the Wine, Proton, Lutris and Bottles prefixes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The program and its files, plus the Debian documents above; not the sanitizers' or tests'.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};package;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tarnel developers <${TARNEL_CONTACT_EMAIL}>")
# A tool for a game, not a game: games' section wants the program in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNEL_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's pixel layout needs a font with the designed one's metrics; Liberation Sans is
# Debian's. dpkg-shlibdeps adds the libraries to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
