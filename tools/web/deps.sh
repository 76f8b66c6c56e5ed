#!/usr/bin/env bash
# Builds the C libraries the browser build links (zlib, libpng, FreeType, SDL2, SDL2_ttf, SQLite and
# libmd's MD5) for wasm with emscripten, from Debian's source packages of the versions pinned in
# versions.txt, and prints the folder holding them (include/ and lib/).
#
# The result is cached under the user's cache folder keyed by the pinned versions, this script and the
# compiler's version, so a second run costs nothing. Debian's sources are fetched through apt-get with
# our own sources and lists folder: the machine's apt setup is read, never changed.
#
# Usage: tools/web/deps.sh [--print-key]   (MAHJONG_JOBS sets the compile jobs)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
JOBS=${MAHJONG_JOBS:-$(nproc 2>/dev/null || echo 2)}
CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-web

# fmt and nlohmann-json are headers only: the desktop's own copies serve the browser build too.
HEADER_PACKAGES=(libfmt-dev nlohmann-json3-dev)
EMCC_VERSION=$(emcc --version | head -1)
HEADER_VERSIONS=$(dpkg-query -W -f='${Package} ${Version}\n' "${HEADER_PACKAGES[@]}")
KEY=$( (cat "$HERE/versions.txt" "$HERE/deps.sh"; echo "$EMCC_VERSION"; echo "$HEADER_VERSIONS") | sha256sum | cut -c1-16)
PREFIX=$CACHE_ROOT/deps-$KEY
if [ "${1:-}" = --print-key ]; then
  echo "$KEY"
  exit 0
fi
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$CACHE_ROOT/work-$KEY
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/lists/partial" "$WORK/archives/partial" "$WORK/src" "$PREFIX/include" "$PREFIX/lib"
log() { echo "web deps: $*" >&2; }

# Our sources are the machine's own Debian archives with their source packages: each deb entry of
# its apt setup turned into a deb-src one, in a file of ours.
mkdir -p "$WORK/sources.d"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$WORK/sources.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$WORK/sources.d/main.list"
fi
touch "$WORK/sources.list"
APT_OPTS=(-o "Dir::Etc::SourceList=$WORK/sources.list" -o "Dir::Etc::SourceParts=$WORK/sources.d"
  -o "Dir::State::Lists=$WORK/lists" -o "Dir::Cache=$WORK" -o APT::Sandbox::User=root -q)
log "reading Debian's source lists"
apt-get "${APT_OPTS[@]}" update >&2

# A pinned version that a security update has since replaced is no longer served: take the newest
# revision of the same upstream version then, and say so (the cache key still names the pin).
pick_version() { # package pinned
  local pkg=$1 pin=$2 avail upstream
  avail=$(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
  if grep -qxF "$pin" <<<"$avail"; then
    echo "$pin"
    return
  fi
  upstream=${pin%-*}
  local alt
  alt=$(grep -F "$upstream-" <<<"$avail" | sort -V | tail -1 || true)
  if [ -z "$alt" ]; then
    log "no source of $pkg $upstream is served; update tools/web/versions.txt"
    exit 1
  fi
  log "$pkg $pin is no longer served; using $alt"
  echo "$alt"
}

specs=()
while read -r pkg ver; do
  case "$pkg" in '' | '#'*) continue ;; esac
  specs+=("$pkg=$(pick_version "$pkg" "$ver")")
done <"$HERE/versions.txt"

log "fetching ${specs[*]}"
(cd "$WORK/src" && apt-get "${APT_OPTS[@]}" source --download-only "${specs[@]}" >&2)
for dsc in "$WORK"/src/*.dsc; do
  (cd "$WORK/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
done
srcdir() { find "$WORK/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

CFLAGS_WEB=(-O2)

# Compiles the given C files into lib$1.a with the given flags.
archive() { # name flags... -- files...
  local name=$1 flags=() f objs=()
  shift
  while [ "$1" != -- ]; do
    flags+=("$1")
    shift
  done
  shift
  mkdir -p "$WORK/obj/$name"
  for f in "$@"; do
    objs+=("$WORK/obj/$name/$(basename "${f%.c}").o")
  done
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c 'emcc "$@" -c "$0" -o "'"$WORK/obj/$name"'/$(basename "$0" .c).o"' {} \
    "${CFLAGS_WEB[@]}" "${flags[@]}"
  emar rcs "$PREFIX/lib/lib$name.a" "${objs[@]}"
}

log "zlib"
Z=$(srcdir zlib)
archive z -DHAVE_UNISTD_H -I"$Z" -- "$Z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$Z"/zlib.h "$Z"/zconf.h "$PREFIX/include/"

log "libpng"
P=$(srcdir libpng1.6)
cp "$P/scripts/pnglibconf.h.prebuilt" "$P/pnglibconf.h"
archive png -I"$P" -I"$PREFIX/include" -DPNG_ARM_NEON_OPT=0 -- \
  "$P"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$P"/png.h "$P"/pngconf.h "$P"/pnglibconf.h "$PREFIX/include/"

log "libmd (MD5)"
M=$(srcdir libmd)
mkdir -p "$WORK/md-conf"
printf '#define HAVE_SYS_TYPES_H 1\n#define HAVE_UNISTD_H 1\n' >"$WORK/md-conf/config.h"
archive md -I"$WORK/md-conf" -I"$M/include" -- "$M/src/md5.c"
cp "$M/include/md5.h" "$PREFIX/include/"

log "SQLite (amalgamation made with the host's tclsh)"
S=$(srcdir sqlite3)
mkdir -p "$WORK/sqlite-host"
(cd "$WORK/sqlite-host" && "$S/configure" --disable-tcl >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null)
archive sqlite3 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_COLUMN_METADATA \
  -- "$WORK/sqlite-host/sqlite3.c"
cp "$WORK/sqlite-host/sqlite3.h" "$PREFIX/include/"

log "FreeType"
F=$(srcdir freetype)
emcmake cmake -S "$F" -B "$WORK/ft-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" >/dev/null
cmake --build "$WORK/ft-build" -j "$JOBS" >/dev/null
cmake --install "$WORK/ft-build" >/dev/null

log "SDL2 (its configure step takes minutes)"
D=$(srcdir libsdl2)
emcmake cmake -S "$D" -B "$WORK/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
cmake --build "$WORK/sdl-build" -j "$JOBS" >/dev/null
cmake --install "$WORK/sdl-build" >/dev/null

log "SDL2_ttf"
T=$(srcdir libsdl2-ttf)
archive SDL2_ttf -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -- "$T/SDL_ttf.c"
cp "$T/SDL_ttf.h" "$PREFIX/include/SDL2/"

cp -r /usr/include/fmt /usr/include/nlohmann "$PREFIX/include/"

printf '%s\n' "${specs[@]}" "$HEADER_VERSIONS" >"$PREFIX/versions"
touch "$PREFIX/.complete"
rm -rf "$WORK"
log "done: $PREFIX"
echo "$PREFIX"
