# shardlands_warnings(target): our own code builds clean at -Wall -Wextra.
function(shardlands_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(SHARDLANDS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
