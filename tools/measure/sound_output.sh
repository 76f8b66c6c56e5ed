#!/usr/bin/env bash
# What the game actually sends to the sound card: runs it in a window on a private Xvfb with SDL's
# disk audio driver, which writes the mixed output (44.1 kHz, stereo, 16-bit) to a file, then
# reports that output: how long, when the first sound came, how much of it is sound, its level
# (RMS and peak), runs of clipped samples and the largest step between neighbouring samples.
#
# usage: tools/measure/sound_output.sh [GAME_BINARY] [SECONDS] [GAME_ARGS...]
#   GAME_BINARY  default build/release/mahjong; SECONDS default 8; GAME_ARGS default --level 1
#   (a round: its music and the effects of dealing). KEEP=FILE keeps the raw output there.
#   needs: Xvfb, python3. Exits 1 when the output is silent.
set -euo pipefail
cd "$(dirname "$0")/../.."
GAME=${1:-build/release/mahjong}
SECONDS_RUN=${2:-8}
shift $(($# > 2 ? 2 : $#))
ARGS=("$@")
[ ${#ARGS[@]} -eq 0 ] && ARGS=(--level 1)

command -v Xvfb >/dev/null || { echo "sound_output: Xvfb is missing" >&2; exit 1; }
[ -x "$GAME" ] || { echo "sound_output: no game binary at $GAME" >&2; exit 1; }

WORK=$(mktemp -d /tmp/sound_output.XXXXXX)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

DISPLAY_NUM=
for n in $(seq 40 60); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY_NUM=$n; break; }
done
[ -n "$DISPLAY_NUM" ] || { echo "sound_output: no free display between :40 and :60" >&2; exit 1; }
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1

DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw" \
    "$GAME" --data-dir "$WORK/data" "${ARGS[@]}" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
sleep "$SECONDS_RUN"
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
[ -n "${KEEP:-}" ] && cp "$WORK/out.raw" "$KEEP"

python3 - "$WORK/out.raw" <<'PY'
import math, struct, sys
raw = open(sys.argv[1], "rb").read()
n = len(raw) // 2
s = struct.unpack("<%dh" % n, raw[: n * 2])
if not s:
    print("no output written"); sys.exit(1)
first = next((i for i, v in enumerate(s) if v), None)
rms = math.sqrt(sum(v * v for v in s) / n)
runs = 0
for side in (0, 1):
    run = 0
    for v in s[side::2]:
        run = run + 1 if v >= 32767 or v <= -32768 else 0
        runs += run == 3
step = max(abs(s[i] - s[i - 2]) for i in range(2, n)) if n > 2 else 0
print(f"{n / 2 / 44100:.2f} s written, first sound at "
      + (f"{first / 2 / 44100:.2f} s" if first is not None else "never")
      + f", {100 * sum(1 for v in s if v) / n:.1f} % not silent, RMS {20 * math.log10(max(rms, 1) / 32768):.1f} dBFS,"
      f" peak {max(abs(v) for v in s)}, {runs} clipped runs, largest step {step}")
sys.exit(0 if first is not None else 1)
PY
