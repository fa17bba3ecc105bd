# The libraries of the web build: the static wasm libraries that scripts/web/wasm-deps.sh built
# into PICNIC_WASM_PREFIX, and Debian's header-only JSON, under the imported names of
# the native build. The .a files are linked by path: emcc takes -lSDL2_mixer for its own port
# and tries to download it. GL ES 2 and EGL are emscripten's own (WebGL).
if(NOT PICNIC_WASM_PREFIX OR NOT EXISTS ${PICNIC_WASM_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "PICNIC_WASM_PREFIX must name the wasm libraries (scripts/web/wasm-deps.sh prints it)")
endif()
set(W ${PICNIC_WASM_PREFIX})

function(picnic_wasm_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
                        INTERFACE_LINK_LIBRARIES "${ARG_LIBS}" INTERFACE_COMPILE_OPTIONS "${ARG_OPTIONS}")
endfunction()

# include/SDL2 comes first: emcc's own include folder has SDL 1's headers.
picnic_wasm_library(PkgConfig::SDL2 INCLUDE ${W}/include/SDL2 ${W}/include LIBS ${W}/lib/libSDL2.a)
picnic_wasm_library(PkgConfig::SDL2_MIXER INCLUDE ${W}/include/SDL2 LIBS ${W}/lib/libSDL2_mixer.a PkgConfig::SDL2)
picnic_wasm_library(PkgConfig::PNG INCLUDE ${W}/include LIBS ${W}/lib/libpng16.a ${W}/lib/libz.a)
picnic_wasm_library(PkgConfig::ZLIB INCLUDE ${W}/include LIBS ${W}/lib/libz.a)
picnic_wasm_library(PkgConfig::PUGIXML INCLUDE ${W}/include LIBS ${W}/lib/libpugixml.a)
picnic_wasm_library(PkgConfig::GLES2)
picnic_wasm_library(PkgConfig::EGL)

# The header-only JSON library: only its own folder, never the whole of /usr/include (its C
# library headers are not emscripten's). Without exceptions (below) its errors abort; the scene
# dump only builds JSON and writes it with bad UTF-8 replaced, which does not fail.
set(HEADERS ${CMAKE_BINARY_DIR}/header-only)
if(NOT EXISTS /usr/include/nlohmann)
  message(FATAL_ERROR "/usr/include/nlohmann is missing (nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${HEADERS}/nlohmann SYMBOLIC)
picnic_wasm_library(nlohmann_json::nlohmann_json INCLUDE ${HEADERS})

# Code for a phone's first visit, measured with bench/web_page.py and cold loads in turns
# (picnic.wasm brotli-compressed, without C++ exceptions, with link-time optimisation and
# emmalloc): -O2 476 KB, -O3 478, -Os 459, -Oz 455. Before the first frame a browser runs the
# program from its quick first compile, where the inlined code of -O2 runs the launch about
# 20 ms sooner than -Oz's (231 against 255 ms to the first frame, 20 loads each); the frame
# rates are the same (the GPU's drawing sets them). So -O2, with LTO, and no C++ exceptions at
# all: -fno-exceptions, so that a throw or a try does not even compile. With them, a call that
# might throw pays for a way to unwind through it, through a JavaScript wrapper. emmalloc, the
# small allocator, is chosen in web/CMakeLists.txt.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-flto -fno-exceptions)
add_link_options(-flto)
