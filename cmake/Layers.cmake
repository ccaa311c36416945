# shardlands_include_root(target folder): `target` includes its own files as "<folder>/...", and so
# does whatever links it, through an include root in the build tree that holds nothing but a link
# to that one folder. The repository root is no include path, so a library sees only its own
# folder and the folders of the libraries it links: an engine file that includes "src/..." or
# "platform/..." does not build (tests/layers checks that it does not).
function(shardlands_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# shardlands_floor(target FOLDERS folder... LINKS library...): one floor of the game, a static
# library built from the given folders of src/. Its include root
# (build/<preset>/include-roots/<target>/src/) holds links to those folders only, so the floor sees
# "src/<its folders>/..." and, through what it links, the folders of the floors below it; a header
# of a floor above does not build ("No such file"). The floors are listed, lowest first, in
# src/CMakeLists.txt.
function(shardlands_floor target)
  cmake_parse_arguments(FLOOR "" "" "FOLDERS;LINKS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root}/src)
  set(sources)
  foreach(folder ${FLOOR_FOLDERS})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "floor ${target}: src/${folder} is no folder")
    endif()
    if(NOT IS_SYMLINK ${root}/src/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/src/${folder} SYMBOLIC)
    endif()
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${FLOOR_LINKS})
  if(COMMAND shardlands_build_settings)
    shardlands_build_settings(${target})
  endif()
  shardlands_warnings(${target})
endfunction()
