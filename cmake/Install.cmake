# What `cmake --install` puts where a Linux desktop looks for it, and the Debian package CPack
# makes from the same rules (`cpack -G DEB` in a build folder; scripts/package-deb.sh does it all):
#
#   games/shardlands, bin/shardlands-data, bin/shardlands-picture
#   share/shardlands/resources/          the game's content: packed tables, logo, models, sounds, ...
#   share/applications/shardlands.desktop
#   share/man/man6/shardlands.6.gz, share/man/man1/shardlands-data.1.gz, .../shardlands-picture.1.gz
#   share/doc/shardlands/copyright, changelog.gz
#   share/icons/hicolor/<size>/apps/shardlands.png, .../scalable/apps/shardlands.svg
#   share/metainfo/com.velomar.shardlands.metainfo.xml
#   share/doc/shardlands/                CREDITS and the per-folder credits of pictures and sounds
#
# The game finds share/shardlands/resources from its own folder (SHARDLANDS_INSTALLED_RESOURCES_FROM_BIN),
# and keeps saves, preferences and caches in SDL's preference folder, never under the prefix.

# The id the stores know the game by (AppStore::ApplicationIdentifier), also the AppStream id.
set(SHARDLANDS_APP_ID "com.velomar.shardlands")
set(SHARDLANDS_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/shardlands)

# The game goes where Debian puts games, the content tools beside other programs.
install(TARGETS shardlands RUNTIME DESTINATION ${SHARDLANDS_INSTALL_GAMEDIR})
install(TARGETS shardlands-data shardlands-picture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# lintian's rule for the games section expects nothing in bin/: the tools are there on purpose.
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME shardlands)

# The source tree's assets first, then the build's packed and rendered ones, which win where both
# hold a file (as they do in a development build's search order). Scripts that make assets stay behind.
install(DIRECTORY ${SHARDLANDS_CONTENT_RESOURCES}/ DESTINATION ${SHARDLANDS_INSTALL_RESOURCES_DIR}
  PATTERN "*.py" EXCLUDE PATTERN "*.sh" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${SHARDLANDS_GENERATED_RESOURCES}/ DESTINATION ${SHARDLANDS_INSTALL_RESOURCES_DIR})


# The manual pages (the game's in section 6, games; the tools' in section 1), compressed the way
# Debian installs manual pages.
set(SHARDLANDS_MAN_PAGES)
foreach(page shardlands.6 shardlands-data.1 shardlands-picture.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  set(out ${CMAKE_BINARY_DIR}/dist/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9 -n -c '${PROJECT_SOURCE_DIR}/dist/linux/${page}' > '${out}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/linux/${page} VERBATIM)
  list(APPEND SHARDLANDS_MAN_PAGES ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(shardlands_man_pages ALL DEPENDS ${SHARDLANDS_MAN_PAGES})
install(DIRECTORY ${SHARDLANDS_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The release: its version is project()'s, its date and notes come from the changelog's entry for
# that version (never the day of the build), and so does the package's maintainer when the build
# setting names no address.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/linux/changelog SHARDLANDS_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT SHARDLANDS_CHANGELOG_HEAD MATCHES "^shardlands \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/linux/changelog must begin with the entry of version ${PROJECT_VERSION}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/linux/changelog SHARDLANDS_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
if(NOT SHARDLANDS_CHANGELOG_TRAILER MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "dist/linux/changelog: the first entry has no ' -- NAME <ADDRESS>  DATE' line")
endif()
set(SHARDLANDS_CHANGELOG_MAINTAINER "${CMAKE_MATCH_1}")
set(_day ${CMAKE_MATCH_2})
set(_year ${CMAKE_MATCH_4})
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_3} _month)
math(EXPR _month "${_month} + 1" OUTPUT_FORMAT DECIMAL)
if(_month LESS 10)
  set(_month "0${_month}")
endif()
set(SHARDLANDS_RELEASE_DATE "${_year}-${_month}-${_day}")
if(NOT SHARDLANDS_PACKAGE_MAINTAINER MATCHES "<[^>]+@[^>]+>")
  set(SHARDLANDS_PACKAGE_MAINTAINER "${SHARDLANDS_CHANGELOG_MAINTAINER}")
endif()
# The changelog, compressed as Debian keeps a native package's changelog.
set(SHARDLANDS_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${SHARDLANDS_CHANGELOG_GZ}
  COMMAND sh -c "gzip -9 -n -c '${PROJECT_SOURCE_DIR}/dist/linux/changelog' > '${SHARDLANDS_CHANGELOG_GZ}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/linux/changelog VERBATIM)
add_custom_target(shardlands_changelog ALL DEPENDS ${SHARDLANDS_CHANGELOG_GZ})
install(FILES ${SHARDLANDS_CHANGELOG_GZ} DESTINATION ${SHARDLANDS_DOC_DIR})
set(SHARDLANDS_SCREENSHOTS_XML "")
if(SHARDLANDS_SCREENSHOT_BASE_URL)
  set(SHARDLANDS_SCREENSHOTS_XML
"  <screenshots>
    <screenshot type=\"default\">
      <caption>Turning the shards of a stage into place</caption>
      <image>${SHARDLANDS_SCREENSHOT_BASE_URL}/stage.png</image>
    </screenshot>
    <screenshot>
      <caption>Clover Meadow, the first land, with its stages</caption>
      <image>${SHARDLANDS_SCREENSHOT_BASE_URL}/lobby.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.en.xml @ONLY)
# The menu entry and the AppStream entry with the summary, generic name and keywords in every
# language of the game, from its own localisation table.
set(SHARDLANDS_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/dist/shardlands.desktop)
set(SHARDLANDS_METAINFO ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.xml)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${SHARDLANDS_DESKTOP_ENTRY} ${SHARDLANDS_METAINFO}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/dist/linux/translate_entries.py
    ${PROJECT_SOURCE_DIR}/content/strings/String.json
    ${PROJECT_SOURCE_DIR}/dist/linux/shardlands.desktop ${SHARDLANDS_DESKTOP_ENTRY}
    ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.en.xml ${SHARDLANDS_METAINFO}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/linux/translate_entries.py ${PROJECT_SOURCE_DIR}/content/strings/String.json
    ${PROJECT_SOURCE_DIR}/dist/linux/shardlands.desktop ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.en.xml
  VERBATIM)
add_custom_target(shardlands_desktop_entries ALL DEPENDS ${SHARDLANDS_DESKTOP_ENTRY} ${SHARDLANDS_METAINFO})
install(FILES ${SHARDLANDS_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SHARDLANDS_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable copyright file: every part of the game with its licence and source.
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/copyright DESTINATION ${SHARDLANDS_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/CREDITS DESTINATION ${SHARDLANDS_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/content/pictures/CREDITS.md DESTINATION ${SHARDLANDS_DOC_DIR} RENAME CREDITS-pictures.md)
install(FILES ${SHARDLANDS_CONTENT_RESOURCES}/Sound/CREDITS.md DESTINATION ${SHARDLANDS_DOC_DIR} RENAME CREDITS-sounds.md)

# The Debian package. Library dependencies come from dpkg-shlibdeps (so they match the build
# machine's libraries); what the game opens at run time without linking it is named here: the GL
# and EGL loaders SDL opens for the window, and the Noto fonts the font table points at.
set(CPACK_PACKAGE_NAME shardlands)
set(CPACK_PACKAGE_VENDOR "Velomar")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "low-poly rotation puzzle")
set(CPACK_PACKAGE_DESCRIPTION
"Each stage is a picture made of flat, coloured triangles scattered in depth and
turned away; drag to turn it until the shards line up. Stages belong to small
lands that grow decorations as they are solved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHARDLANDS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SHARDLANDS_WEBSITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-noto-core, fonts-noto-cjk")
# The Thin weights (the font table falls back to Regular without them); gio (libglib2.0-bin)
# opens web pages and starts other apps by their desktop entries, xdg-open is tried first for pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk-extra, libglib2.0-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
