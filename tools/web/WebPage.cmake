# The browser build's page: mahjong.js and mahjong.wasm, the packed resources in mahjong.data (the
# packed assets, the pictures and sounds MAHJONG_HOST_GEN_DIR holds from a desktop build, and a
# font cut down to the game's characters), and our own page, manifest and service worker, all in
# MAHJONG_WEB_OUT.
if(NOT MAHJONG_HOST_GEN_DIR OR NOT EXISTS ${MAHJONG_HOST_GEN_DIR}/.stamps)
  message(FATAL_ERROR "MAHJONG_HOST_GEN_DIR must name the gen/ folder of a desktop build")
endif()
if(NOT MAHJONG_WEB_OUT)
  set(MAHJONG_WEB_OUT ${CMAKE_BINARY_DIR}/page)
endif()
set(MAHJONG_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/app/web/page)

# The engine's browser platform: the thread pool's stand-in, fetch, the store, and the canvas and
# its loop on the SDL backend. It fills in the engine's own HTTP and thread-pool interfaces, whose
# desktop sources this build leaves out.
file(GLOB ENGINE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/*.cpp)
add_library(mahjong_engine_web STATIC ${ENGINE_WEB_SOURCES})
mahjong_include_root(mahjong_engine_web engine/web)
target_compile_options(mahjong_engine_web PRIVATE ${MAHJONG_WARNINGS})
target_link_libraries(mahjong_engine_web PUBLIC mahjong_engine_sdl)
target_link_libraries(mahjong_app PUBLIC mahjong_engine_web)

# The font (WenQuanYi Micro Hei with only the characters the game's texts use) and the sounds are
# made in one folder packed over the assets.
find_program(MAHJONG_PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(MAHJONG_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/webassets)
set(MAHJONG_WEB_FONT ${MAHJONG_WEB_FONT_DIR}/Fonts/Sans.ttf)
file(GLOB_RECURSE MAHJONG_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json
     ${CMAKE_SOURCE_DIR}/assets/*.txt ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${MAHJONG_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MAHJONG_WEB_FONT_DIR}/Fonts
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/font_chars.py ${CMAKE_BINARY_DIR}/font_chars.txt
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
  COMMAND ${MAHJONG_PYFTSUBSET} /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=0
          --text-file=${CMAKE_BINARY_DIR}/font_chars.txt --output-file=${MAHJONG_WEB_FONT} --layout-features=*
  DEPENDS ${MAHJONG_TEXT_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/font_chars.py
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(mahjong_web_font DEPENDS ${MAHJONG_WEB_FONT})

# The sounds: mono 22050 Hz IMA ADPCM, an eighth of the desktop's bytes to download.
set(MAHJONG_WEB_SOUNDS ${MAHJONG_WEB_FONT_DIR}/Sounds)
file(GLOB MAHJONG_HOST_SOUNDS CONFIGURE_DEPENDS ${MAHJONG_HOST_GEN_DIR}/Sounds/*.wav)
add_custom_command(
  OUTPUT ${MAHJONG_WEB_SOUNDS}/.done
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/web_sounds.py ${MAHJONG_HOST_GEN_DIR}/Sounds ${MAHJONG_WEB_SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${MAHJONG_WEB_SOUNDS}/.done
  DEPENDS ${MAHJONG_HOST_SOUNDS} ${CMAKE_CURRENT_LIST_DIR}/web_sounds.py
  COMMENT "Packing the sounds for the browser"
  VERBATIM)
add_custom_target(mahjong_web_sounds DEPENDS ${MAHJONG_WEB_SOUNDS}/.done)

# What the desktop build generated, folder by folder, but its sounds.
set(MAHJONG_WEB_PRELOADS)
file(GLOB MAHJONG_HOST_GEN_FOLDERS LIST_DIRECTORIES true ${MAHJONG_HOST_GEN_DIR}/*)
foreach(folder ${MAHJONG_HOST_GEN_FOLDERS})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT name STREQUAL "Sounds")
    list(APPEND MAHJONG_WEB_PRELOADS "SHELL:--preload-file ${folder}@/assets/${name}")
  endif()
endforeach()

add_executable(mahjong src/app/web/main.cpp)
target_compile_options(mahjong PRIVATE ${MAHJONG_WARNINGS})
target_link_libraries(mahjong PRIVATE mahjong_app)
add_dependencies(mahjong mahjong_web_font mahjong_web_sounds)
set_target_properties(mahjong PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MAHJONG_WEB_OUT})
file(GLOB_RECURSE MAHJONG_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${MAHJONG_HOST_GEN_DIR}/.stamps/*)
set_property(TARGET mahjong APPEND PROPERTY LINK_DEPENDS ${MAHJONG_PACKED} ${MAHJONG_WEB_FONT}
                                                    ${MAHJONG_WEB_SOUNDS}/.done)
target_link_options(mahjong PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall']"
  # SDL's browser audio calls these page functions of emscripten's (a file: the shell would
  # read their "$" names as its own).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/page_functions.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${MAHJONG_WEB_PRELOADS}
  "SHELL:--preload-file ${MAHJONG_WEB_FONT_DIR}@/assets"
  "--exclude-file=*/.stamps"
  "--exclude-file=*/.done")

# Our page, its script, the manifest with the game's icons, and the service worker stamped with the
# build's content so that a new build replaces the kept one.
set(MAHJONG_WEB_PAGE_FILES)
foreach(file index.html mahjong-page.js manifest.webmanifest)
  add_custom_command(
    OUTPUT ${MAHJONG_WEB_OUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${MAHJONG_WEB_PAGE}/${file} ${MAHJONG_WEB_OUT}/${file}
    DEPENDS ${MAHJONG_WEB_PAGE}/${file}
    VERBATIM)
  list(APPEND MAHJONG_WEB_PAGE_FILES ${MAHJONG_WEB_OUT}/${file})
endforeach()
foreach(size 128 256 512)
  add_custom_command(
    OUTPUT ${MAHJONG_WEB_OUT}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${MAHJONG_HOST_GEN_DIR}/Icons/${size}.png ${MAHJONG_WEB_OUT}/icon-${size}.png
    DEPENDS ${MAHJONG_HOST_GEN_DIR}/Icons/${size}.png
    VERBATIM)
  list(APPEND MAHJONG_WEB_PAGE_FILES ${MAHJONG_WEB_OUT}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${MAHJONG_WEB_OUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DOUT=${MAHJONG_WEB_OUT} -DTEMPLATE=${MAHJONG_WEB_PAGE}/sw.js
          -P ${CMAKE_CURRENT_LIST_DIR}/StampServiceWorker.cmake
  DEPENDS ${MAHJONG_WEB_PAGE_FILES} $<TARGET_FILE:mahjong> ${MAHJONG_WEB_PAGE}/sw.js
          ${CMAKE_CURRENT_LIST_DIR}/StampServiceWorker.cmake
  VERBATIM)
# Gzip copies of the large files beside them, which the reference server hands out as they are.
set(MAHJONG_WEB_PACKED ${MAHJONG_WEB_OUT}/mahjong.js.gz ${MAHJONG_WEB_OUT}/mahjong.wasm.gz ${MAHJONG_WEB_OUT}/mahjong.data.gz)
add_custom_command(
  OUTPUT ${MAHJONG_WEB_PACKED}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/gzip_beside.py ${MAHJONG_WEB_OUT}/mahjong.js
          ${MAHJONG_WEB_OUT}/mahjong.wasm ${MAHJONG_WEB_OUT}/mahjong.data
  DEPENDS $<TARGET_FILE:mahjong> ${CMAKE_CURRENT_LIST_DIR}/gzip_beside.py
  COMMENT "Compressing the large files for the server"
  VERBATIM)
add_custom_target(mahjong_web_page ALL DEPENDS ${MAHJONG_WEB_OUT}/sw.js ${MAHJONG_WEB_PACKED})
add_dependencies(mahjong_web_page mahjong)
