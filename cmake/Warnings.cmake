# shardlands_warnings(target): our own code builds clean at -Wall -Wextra -Wshadow; with
# SHARDLANDS_WERROR (scripts/test.sh turns it on) any warning fails the build.
function(shardlands_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  if(SHARDLANDS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    if(SHARDLANDS_SANITIZE)
      # GCC 12 with AddressSanitizer at -O2 warns of maybe-uninitialized members deep inside
      # libstdc++'s std::regex and std::function wherever we make a regex: the warning stays, as a
      # warning
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
  endif()
endfunction()

# shardlands_link_game(target): links the game's floors and the engine whole, so that component
# types registered from static initialisers (SHARDLANDS_REGISTER_COMPONENT) are never dropped by the
# linker.
set(SHARDLANDS_WHOLE_LIBRARIES shardlands_app shardlands_screens shardlands_services shardlands_model shardlands_engine)
function(shardlands_link_game target)
  set(archives)
  foreach(library ${SHARDLANDS_WHOLE_LIBRARIES})
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${archives} "-Wl,--no-whole-archive" shardlands_app)
  add_dependencies(${target} ${SHARDLANDS_WHOLE_LIBRARIES})
endfunction()
