# shardlands_warnings(target): our own code builds clean at -Wall -Wextra -Wshadow; with
# SHARDLANDS_WERROR (scripts/test.sh turns it on for the debug build) any warning fails the build.
function(shardlands_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  if(SHARDLANDS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# shardlands_link_game(target): links the game and engine libraries whole, so that component types
# registered from static initialisers (SHARDLANDS_REGISTER_COMPONENT) are never dropped by the linker.
function(shardlands_link_game target)
  target_link_libraries(${target} PRIVATE
    "-Wl,--whole-archive" "$<TARGET_FILE:shardlands_game>" "$<TARGET_FILE:shardlands_engine>" "-Wl,--no-whole-archive"
    shardlands_game)
  add_dependencies(${target} shardlands_game shardlands_engine)
endfunction()
