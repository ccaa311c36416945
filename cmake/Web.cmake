# The browser build's output (scripts/web.sh): a folder a static web server can serve,
# ${CMAKE_BINARY_DIR}/site/, holding our page (web/), the game's JS and wasm, and its data pack.
#
# The data pack is made from a desktop build's generated resources (SHARDLANDS_WEB_GENERATED: the
# content tools are native programs), content/resources, the fonts cut down to the characters of
# the game's texts and ICU's line-breaking data (tools/web/stage_content.py). The music is left out of
# it: site/later/ holds each track, which the game fetches the first time it plays it.
set(SHARDLANDS_WEB_GENERATED "" CACHE PATH "A desktop build's generated resources (build/debug/resources)")
if(NOT SHARDLANDS_WEB_GENERATED OR NOT EXISTS ${SHARDLANDS_WEB_GENERATED}/Table)
  message(FATAL_ERROR "SHARDLANDS_WEB_GENERATED must name a desktop build's resources folder (scripts/web.sh builds it)")
endif()
find_program(SHARDLANDS_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(SHARDLANDS_WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${SHARDLANDS_WEB_SITE})

set_target_properties(shardlands PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SHARDLANDS_WEB_SITE} SUFFIX ".js")
target_link_options(shardlands PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=5242880
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ENV\",\"UTF8ToString\",\"stringToUTF8\",\"lengthBytesUTF8\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  -sFULL_ES3=1
  --js-library ${CMAKE_CURRENT_LIST_DIR}/web-library.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"shardlands_runtime_helpers\"]")
# relink when a library of the cache is rebuilt (imported targets' files are no dependencies)
foreach(module SDL2 SDL2_TTF SDL2_MIXER ICU_UC CRYPTO)
  get_target_property(files PkgConfig::${module} INTERFACE_LINK_LIBRARIES)
  foreach(file ${files})
    if(IS_ABSOLUTE ${file})
      set_property(TARGET shardlands APPEND PROPERTY LINK_DEPENDS ${file})
    endif()
  endforeach()
endforeach()
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  target_link_options(shardlands PRIVATE -O2)
endif()

# the data pack: staged, then packed by Emscripten's file packager
set(_stage ${CMAKE_BINARY_DIR}/stage)
file(GLOB_RECURSE _content_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/resources/*)
file(GLOB_RECURSE _generated_inputs CONFIGURE_DEPENDS ${SHARDLANDS_WEB_GENERATED}/*)
file(GLOB _icu_data ${SHARDLANDS_WEB_PREFIX}/share/icu/icudt*l.dat)
add_custom_command(
  OUTPUT ${_stage}/.staged
  COMMAND ${SHARDLANDS_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/stage_content.py
    --generated ${SHARDLANDS_WEB_GENERATED} --content ${PROJECT_SOURCE_DIR}/content/resources
    --strings ${PROJECT_SOURCE_DIR}/content/strings/String.json --tables ${PROJECT_SOURCE_DIR}/content/tables
    --icu-data ${_icu_data} --out ${_stage}/root --later-out ${SHARDLANDS_WEB_SITE}/later
  COMMAND ${CMAKE_COMMAND} -E touch ${_stage}/.staged
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/stage_content.py ${_content_inputs} ${_generated_inputs}
    ${PROJECT_SOURCE_DIR}/content/strings/String.json
  COMMENT "Staging the browser build's content (fonts cut to the game's characters)"
  VERBATIM)
find_program(SHARDLANDS_FILE_PACKAGER file_packager PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_command(
  OUTPUT ${SHARDLANDS_WEB_SITE}/shardlands.data ${SHARDLANDS_WEB_SITE}/shardlands.data.js
  COMMAND ${SHARDLANDS_FILE_PACKAGER} ${SHARDLANDS_WEB_SITE}/shardlands.data
    --preload ${_stage}/root@/ --js-output=${SHARDLANDS_WEB_SITE}/shardlands.data.js --no-node
  WORKING_DIRECTORY ${_stage}
  DEPENDS ${_stage}/.staged
  COMMENT "Packing the browser build's data"
  VERBATIM)

# the page: our HTML, script, manifest and icons
file(GLOB _page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
set(_page_outputs)
foreach(file ${_page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${SHARDLANDS_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${SHARDLANDS_WEB_SITE}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND _page_outputs ${SHARDLANDS_WEB_SITE}/${name})
endforeach()
# the icons the desktop build drew (tools/art), for the manifest
foreach(size 256 512)
  set(icon ${SHARDLANDS_WEB_SITE}/icon-${size}.png)
  set(drawn ${SHARDLANDS_WEB_GENERATED}/../art/icons/hicolor/${size}x${size}/apps/shardlands.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${drawn} ${icon}
    DEPENDS ${drawn} VERBATIM)
  list(APPEND _page_outputs ${icon})
endforeach()
add_custom_target(shardlands_site ALL DEPENDS ${SHARDLANDS_WEB_SITE}/shardlands.data ${_page_outputs})
add_dependencies(shardlands shardlands_site)
