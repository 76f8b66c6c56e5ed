# Writes OUT/sw.js from TEMPLATE with @BUILD@ replaced by a hash of the build's files, so that the
# service worker changes, and replaces the files it keeps, exactly when the build does.
set(hashes "")
foreach(file mahjong.js mahjong.wasm mahjong.data index.html mahjong-page.js manifest.webmanifest)
  file(SHA256 ${OUT}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
