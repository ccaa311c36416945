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
