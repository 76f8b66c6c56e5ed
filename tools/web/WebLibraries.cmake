# Targets of the browser build's libraries under the names the desktop's find modules give them, so
# the game's folder libraries link the same way on both. MAHJONG_WEB_DEPS is the folder
# tools/web/deps.sh prints (include/ and lib/ of the wasm builds of Debian's sources).
if(NOT MAHJONG_WEB_DEPS OR NOT EXISTS ${MAHJONG_WEB_DEPS}/.complete)
  message(FATAL_ERROR "MAHJONG_WEB_DEPS must name the folder tools/web/deps.sh built")
endif()

# Emscripten's clang 14 and libc++ keep the coroutine names in std::experimental.
set(MAHJONG_WEB_COMPAT ${CMAKE_CURRENT_LIST_DIR}/compat)
# Exceptions are caught as on the desktop (guarded callbacks, parse failures).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The software frames' blending runs four pixels at a time, as on the desktop: its SSE2 code is
# turned into WebAssembly's SIMD, which every browser that runs the game on a phone has. Copies
# and fills of our own code are WebAssembly's bulk memory instructions (every browser with SIMD
# has them) rather than calls out to the page's script for each row of a picture.
add_compile_options(-msimd128 -msse2 -mbulk-memory)
add_link_options(-msimd128 -mbulk-memory)

function(mahjong_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${MAHJONG_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} SYSTEM INTERFACE ${MAHJONG_WEB_DEPS}/include ${MAHJONG_WEB_DEPS}/include/SDL2
                             ${MAHJONG_WEB_DEPS}/include/freetype2)
endfunction()

mahjong_web_library(Threads::Threads)
target_include_directories(Threads::Threads SYSTEM INTERFACE ${MAHJONG_WEB_COMPAT})
mahjong_web_library(SQLite::SQLite3 sqlite3)
mahjong_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
mahjong_web_library(nlohmann_json::nlohmann_json)
mahjong_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2 png z)
mahjong_web_library(PkgConfig::PNG png z)
mahjong_web_library(PkgConfig::FONTCONFIG)
mahjong_web_library(PkgConfig::HTTPLIB)
mahjong_web_library(OpenSSL::SSL)
mahjong_web_library(WebLibs::md md)
set(MAHJONG_MD5_LIBRARY WebLibs::md)
