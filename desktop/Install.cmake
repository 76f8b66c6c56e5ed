# `cmake --install` lays the game out as a Linux desktop expects:
#   bin/mahjong, bin/mahjong-server
#   share/mahjong/                    packed and generated resources (found by the installed game)
#   share/mahjong/server/             the reference server's documents
#   share/applications/, share/metainfo/, share/icons/hicolor/<n>x<n>/apps/
include(GNUInstallDirs)

set(MAHJONG_APP_ID com.tovrel.mahjong)
set(MAHJONG_VERSION 1.0.0)
set(MAHJONG_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/mahjong)

install(TARGETS mahjong RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MAHJONG_SHARE_DIR})
# Generated pictures and sounds; the icons go to the icon theme below, the stamps stay behind.
install(DIRECTORY ${MAHJONG_GEN_DIR}/ DESTINATION ${MAHJONG_SHARE_DIR} PATTERN ".stamps" EXCLUDE)

if(TARGET mahjong-server)
  install(TARGETS mahjong-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/data/ DESTINATION ${MAHJONG_SHARE_DIR}/server)
endif()

foreach(size 32 48 64 128 256 512)
  install(FILES ${MAHJONG_GEN_DIR}/Icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${MAHJONG_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${MAHJONG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${MAHJONG_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${MAHJONG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MAHJONG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
