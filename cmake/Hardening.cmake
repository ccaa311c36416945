# Debian's hardening flags, as dpkg-buildflags gives them (with hardening=+all): a stack protector,
# format checks, _FORTIFY_SOURCE, and a read-only relocation table bound at start (Debian's compiler
# makes position-independent executables by default). The release build, the one the package is
# made from, takes all of them; the debug and sanitizer builds only the linker's (_FORTIFY_SOURCE
# needs optimisation and does not go with AddressSanitizer).
if(EMSCRIPTEN)
  return()   # a page is no ELF program: the browser's sandbox is its protection
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the build has no Debian hardening flags")
  return()
endif()
function(shardlands_buildflag name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
shardlands_buildflag(CPPFLAGS HARDENING_CPPFLAGS)
shardlands_buildflag(CXXFLAGS HARDENING_CXXFLAGS)
shardlands_buildflag(LDFLAGS HARDENING_LDFLAGS)
# -g and -O2 come from the build type; the path map is for reproducible builds, not hardening, and
# would change the source paths the tests find their files by.
list(FILTER HARDENING_CXXFLAGS EXCLUDE REGEX "^-g$|^-O[0-9s]$|^-ffile-prefix-map=")
add_link_options(${HARDENING_LDFLAGS})
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(${HARDENING_CPPFLAGS} ${HARDENING_CXXFLAGS})
endif()
