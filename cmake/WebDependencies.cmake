# The browser build's dependencies (scripts/web.sh): SDL2, SDL2_ttf, SDL2_mixer, FreeType,
# HarfBuzz, ICU and libcrypto built for WebAssembly from Debian's sources into SHARDLANDS_WEB_PREFIX
# (found through its pkg-config files); the header-only libraries (GLM, nlohmann-json, stb,
# TinyGLTF) from the system's /usr/include, through a folder holding only them, so that no other
# system header is seen. GL is the browser's WebGL 2 (<GLES3/gl3.h>). The targets carry the
# desktop's names, so the engine's and the game's CMake files stay the same.
set(SHARDLANDS_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the WebAssembly libraries")
if(NOT SHARDLANDS_WEB_PREFIX OR NOT EXISTS ${SHARDLANDS_WEB_PREFIX}/lib)
  message(FATAL_ERROR "SHARDLANDS_WEB_PREFIX must name the libraries built by scripts/web-libs.sh (run scripts/web.sh)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${SHARDLANDS_WEB_PREFIX}/lib/pkgconfig:${SHARDLANDS_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

# header-only libraries: links to exactly these entries of /usr/include
set(_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(entry glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing (scripts/install-deps.sh installs it)")
  endif()
  if(NOT IS_SYMLINK ${_web_headers}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${_web_headers}/${entry} SYMBOLIC)
  endif()
endforeach()
function(_web_interface name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
  endif()
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
_web_interface(nlohmann_json::nlohmann_json ${_web_headers})
_web_interface(glm::glm ${_web_headers})
_web_interface(TinyGLTF::TinyGLTF ${_web_headers})
_web_interface(PkgConfig::STB ${_web_headers}/stb)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET GLOBAL SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET GLOBAL libcrypto)
add_library(OpenSSL::Crypto ALIAS PkgConfig::CRYPTO)
# Each library by its file: emcc reads "-lSDL2_mixer" as a request for its own downloading port
# (the pkg-config files name them with -l).
foreach(module SDL2 SDL2_TTF SDL2_MIXER ICU_UC CRYPTO)
  set(files)
  foreach(lib ${${module}_LIBRARIES})
    if(EXISTS ${SHARDLANDS_WEB_PREFIX}/lib/lib${lib}.a)
      list(APPEND files ${SHARDLANDS_WEB_PREFIX}/lib/lib${lib}.a)
    else()
      list(APPEND files ${lib})
    endif()
  endforeach()
  set_target_properties(PkgConfig::${module} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endforeach()

# Every target: wasm exceptions (a C++ throw must not abort), tail calls (chains of coroutine
# hand-offs would overflow the stack without them), and <coroutine> for libc++ 13.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
