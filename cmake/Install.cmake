# What `cmake --install` puts where a Linux desktop looks for it, and the Debian package CPack
# makes from the same rules (`cpack -G DEB` in a build folder; scripts/package-deb.sh does it all):
#
#   bin/shardlands, bin/shardlands-data, bin/shardlands-picture
#   share/shardlands/resources/          the game's content: packed tables, logo, models, sounds, ...
#   share/applications/shardlands.desktop
#   share/icons/hicolor/<size>/apps/shardlands.png, .../scalable/apps/shardlands.svg
#   share/metainfo/com.velomar.shardlands.metainfo.xml
#   share/doc/shardlands/                CREDITS and the per-folder credits of pictures and sounds
#
# The game finds share/shardlands/resources from its own folder (SHARDLANDS_INSTALLED_RESOURCES_FROM_BIN),
# and keeps saves, preferences and caches in SDL's preference folder, never under the prefix.

# The id the stores know the game by (AppStore::ApplicationIdentifier), also the AppStream id.
set(SHARDLANDS_APP_ID "com.velomar.shardlands")
set(SHARDLANDS_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/shardlands)

install(TARGETS shardlands shardlands-data shardlands-picture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The source tree's assets first, then the build's packed and rendered ones, which win where both
# hold a file (as they do in a development build's search order). Scripts that make assets stay behind.
install(DIRECTORY ${SHARDLANDS_CONTENT_RESOURCES}/ DESTINATION ${SHARDLANDS_INSTALL_RESOURCES_DIR}
  PATTERN "*.py" EXCLUDE PATTERN "*.sh" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${SHARDLANDS_GENERATED_RESOURCES}/ DESTINATION ${SHARDLANDS_INSTALL_RESOURCES_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/shardlands.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${SHARDLANDS_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The release line carries the version of project() and the day the build was configured.
string(TIMESTAMP SHARDLANDS_RELEASE_DATE "%Y-%m-%d" UTC)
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
  ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${SHARDLANDS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
