#!/usr/bin/env bash
# Pictures of the game's screens in English and in Chinese, for docs/ and the README gallery: the
# game runs headless against the reference server on a free loopback port, with a fresh data folder
# and a set clock per language, and the driver walks every screen (tour.txt) taking a screenshot of
# each, then plays a round (round.py), kept at half the reference canvas (540 x 960). English
# pictures are NAME.png, Chinese ones NAME-zh.png.
# Usage: tools/screenshots/screens.sh [BUILD_DIR] [OUT_DIR]   (defaults: build/debug, docs)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/debug}
out=$(realpath "${2:-docs}")
tour=tools/screenshots/tour.txt
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$build/server/mahjong-server" --port 0 --port-file "$work/port" --db "$work/server.db" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "screens: the reference server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
port=$(cat "$work/port")

failed=0
for pair in en_US: zh_CN:-zh; do
  locale=${pair%%:*} suffix=${pair#*:}
  sed "s|@OUT@|$out|g; s|@SUFFIX@|$suffix|g" "$tour" >"$work/tour$suffix.txt"
  LANGUAGE=$locale SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/mahjong" --data-dir "$work/data$suffix" \
    --server "http://127.0.0.1:$port" --clock 2026-12-28T10:00:00 --seed 7 --script "$work/tour$suffix.txt" \
    >"$work/answers$suffix.txt" 2>"$work/log$suffix.txt"
  # A step that failed leaves the pictures after it on another screen: say which.
  if grep -n '"ok":false' "$work/answers$suffix.txt" >&2; then failed=1; fi
  mapfile -t pictures < <(sed -n 's/.*"file":"\([^"]*\)".*/\1/p' "$work/answers$suffix.txt")
  # A round and the pop-ups around it, played from the board's answers (no server: no packet
  # comes over the win panel).
  LANGUAGE=$locale SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy python3 tools/screenshots/round.py "$build/mahjong" \
    "$out" "$suffix" -- --data-dir "$work/round$suffix" --clock 2026-12-28T10:00:00 --seed 7 \
    >"$work/round$suffix.txt" || failed=1
  mapfile -t -O ${#pictures[@]} pictures <"$work/round$suffix.txt"
  [ ${#pictures[@]} -gt 0 ] && python3 tools/screenshots/halve.py "${pictures[@]}"
  echo "screens: ${#pictures[@]} pictures for $locale in $out" >&2
done
exit $failed
