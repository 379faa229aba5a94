# What `cmake --install` puts where, and the Debian package (`cmake --build build --target package`).
# The version is the one of project(); CHANGELOG.md gives the release dates and notes.

# Names that belong to where the project is published: set them once here (or with -D).
set(QUORVANE_APP_ID "io.github.quorvane.Quorvane" CACHE STRING
    "AppStream component ID (reverse domain name of the project's home)")
set(QUORVANE_HOMEPAGE "https://github.com/quorvane/quorvane" CACHE STRING "Project home page")
set(QUORVANE_SCREENSHOT_URL "${QUORVANE_HOMEPAGE}/raw/main/docs" CACHE STRING
    "Where the README's screenshots docs/lookup.png and docs/mating.png are served")
set(QUORVANE_MAINTAINER "The Quorvane developers <quorvane@users.noreply.github.com>" CACHE STRING
    "Package maintainer, \"Name <address>\"")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icon is drawn by the program's own code and written at build time; the SVG is the same
# drawing for the sizes a desktop scales it to.
add_executable(quorvane_make_icon tools/make_icon.cpp)
target_link_libraries(quorvane_make_icon PRIVATE quorvane_shared)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quorvane.png
                   COMMAND quorvane_make_icon ${CMAKE_BINARY_DIR}/quorvane.png
                   DEPENDS quorvane_make_icon)
add_custom_target(quorvane_icon ALL DEPENDS ${CMAKE_BINARY_DIR}/quorvane.png)

# Windows: a program of the GUI subsystem (no console window opens with it; the command line
# attaches to the console it was started from) with the icon and the version as resources. The
# zip and the installer are made by scripts/build-windows.
if(WIN32)
    enable_language(RC)
    set(QUORVANE_ICO ${CMAKE_BINARY_DIR}/quorvane.ico)
    add_custom_command(OUTPUT ${QUORVANE_ICO}
                       COMMAND quorvane_make_icon ${QUORVANE_ICO}
                       DEPENDS quorvane_make_icon)
    add_custom_target(quorvane_ico DEPENDS ${QUORVANE_ICO})
    configure_file(packaging/quorvane.rc.in ${CMAKE_BINARY_DIR}/quorvane.rc @ONLY)
    target_sources(quorvane PRIVATE ${CMAKE_BINARY_DIR}/quorvane.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/quorvane.rc PROPERTIES
                                OBJECT_DEPENDS ${QUORVANE_ICO})
    add_dependencies(quorvane quorvane_ico)
    set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE ON)
endif()

if(NOT UNIX OR APPLE)
    return()
endif()

# Relocations read-only before the program starts (lintian's hardening check).
target_link_options(quorvane PRIVATE LINKER:-z,relro LINKER:-z,now)

# Desktop files: the menu entry, the icons, the software centre's metainfo.
install(FILES packaging/io.github.quorvane.Quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/quorvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES packaging/quorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/changelog.awk)
function(quorvane_changelog format out)
    execute_process(
        COMMAND awk -v format=${format} -v maintainer=${QUORVANE_MAINTAINER}
                -f ${PROJECT_SOURCE_DIR}/packaging/changelog.awk ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${error}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
quorvane_changelog(version QUORVANE_CHANGELOG_VERSION)
string(STRIP "${QUORVANE_CHANGELOG_VERSION}" QUORVANE_CHANGELOG_VERSION)
if(NOT QUORVANE_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
    message(WARNING "CHANGELOG.md's newest version is ${QUORVANE_CHANGELOG_VERSION}, the "
                    "project's ${PROJECT_VERSION}: add a heading for ${PROJECT_VERSION}.")
endif()
quorvane_changelog(epoch QUORVANE_RELEASE_EPOCH)
string(STRIP "${QUORVANE_RELEASE_EPOCH}" QUORVANE_RELEASE_EPOCH)
quorvane_changelog(metainfo QUORVANE_RELEASES_XML)
string(REGEX REPLACE "\n$" "" QUORVANE_RELEASES_XML "${QUORVANE_RELEASES_XML}")
quorvane_changelog(debian QUORVANE_DEBIAN_CHANGELOG)

set(QUORVANE_GENERATED_NOTE "Made by the build from packaging/quorvane.metainfo.xml.in.")
set(QUORVANE_METAINFO ${CMAKE_BINARY_DIR}/packaging/${QUORVANE_APP_ID}.metainfo.xml)
configure_file(packaging/quorvane.metainfo.xml.in ${QUORVANE_METAINFO} @ONLY)
install(FILES ${QUORVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Documents: the license summary and the changelog as Debian keeps them, gzip'd without a date.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/changelog "${QUORVANE_DEBIAN_CHANGELOG}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nkf changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The front page and the guides with their pictures, where the help says the full guide is.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

# The manual page is the program's --help, with the sections of packaging/quorvane.h2m and the
# MODES and EXAMPLES that packaging/man_modes.awk makes of each mode's own --help.
find_program(QUORVANE_HELP2MAN help2man)
set(QUORVANE_MANPAGE ${CMAKE_BINARY_DIR}/packaging/quorvane.1.gz)
if(QUORVANE_HELP2MAN)
    add_custom_command(OUTPUT ${QUORVANE_MANPAGE}
        COMMAND awk -v exe=$<TARGET_FILE:quorvane>
                -f ${PROJECT_SOURCE_DIR}/packaging/man_modes.awk > quorvane-modes.h2m
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORVANE_RELEASE_EPOCH}
                ${QUORVANE_HELP2MAN} --no-info --section=1
                --include=${PROJECT_SOURCE_DIR}/packaging/quorvane.h2m
                --include=quorvane-modes.h2m
                --output=quorvane.1 $<TARGET_FILE:quorvane>
        COMMAND gzip -9nf quorvane.1
        DEPENDS quorvane ${PROJECT_SOURCE_DIR}/packaging/quorvane.h2m
                ${PROJECT_SOURCE_DIR}/packaging/man_modes.awk
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
    install(FILES ${QUORVANE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    set(QUORVANE_MANPAGE "")
    message(STATUS "help2man not found: the package is built without its manual page")
endif()
# Completion of the modes and their options for bash, zsh and fish, where each shell looks for
# them (tests/cli/completion_test.cpp keeps them in step with the modes).
install(FILES packaging/completions/quorvane.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorvane)
install(FILES packaging/completions/_quorvane
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES packaging/completions/quorvane.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

add_custom_target(quorvane_docs ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${QUORVANE_MANPAGE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "${QUORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pedigrees and Dosage figures of a racing simulation's horses")
set(CPACK_PACKAGE_DESCRIPTION
"Quorvane is a companion for breeders who play a horse-racing simulation.
It finds any horse of the simulation's breeding export by its numeric ID,
shows its three-generation pedigree and computes its Dosage figures from a
chef-de-race table: the points of its seven sire-line ancestors in the
categories B, I, C, S and P, the Dosage Profile, the total points, Speed,
Stamina, the Center of Distribution and the Dosage Index. The same figures
are shown for a foal that does not exist yet, entered by its sire, dam-sire
and dam's dam-sire.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows' captions are measured in Liberation Sans and Liberation Sans Narrow.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
