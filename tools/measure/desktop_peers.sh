#!/usr/bin/env bash
# Measures the game beside the two desktop mahjong-solitaire games a Linux player would pick
# instead (KMahjongg, GNOME Mahjongg), the same way and in one sitting, runs interleaved, on a
# private Xvfb with no GPU:
#   start   ms from launch to the first visible window, and how many windows were mapped on the way
#   rss3/9  peak RSS (VmHWM) 3 s and 9 s after launch, MiB
#   peak    peak RSS over the whole run as /usr/bin/time -v reports it, MiB
#   idle    CPU of the process from 5 s to 15 s after launch, % of one core
#   wakes   times a second its threads went to sleep and woke again (voluntary context switches of
#           every thread) over the same ten seconds: what keeps a phone's processor from resting
# The game is measured on its launcher, on its level map (the consent switch and PLAY clicked in
# the window) and on a 144-tile board (--level 533), each with the music switched off in its
# settings, and on the board once more with the music on; both peers open on a 144-tile board of
# their own. The boards are a player's everyday board, the rule's tip of the first round already
# seen; the first round ever, with the tip's pointer pulsing over a free pair, is measured too
# (game-board-first). A bare SDL window loading the game's libraries shows the floor.
# Each peer runs with a throwaway home, so nothing of the player's is read or written.
#
# usage: tools/measure/desktop_peers.sh [GAME_BINARY] [ROUNDS]
#   GAME_BINARY  default build/release/mahjong (build it with a Release configuration first)
#   needs: Xvfb, xdotool, /usr/bin/time, dbus-daemon (packages xvfb, xdotool, time, dbus), and for
#   the peers the packages kmahjongg and gnome-mahjongg; a peer that is not installed is left out.
set -euo pipefail
cd "$(dirname "$0")/../.."
GAME=${1:-build/release/mahjong}
ROUNDS=${2:-3}
BOARD_LEVEL=533

for tool in Xvfb xdotool /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "desktop_peers: $tool is missing" >&2; exit 1; }
done
[ -x "$GAME" ] || { echo "desktop_peers: no game binary at $GAME" >&2; exit 1; }
GAME=$(realpath "$GAME")

WORK=$(mktemp -d /tmp/desktop_peers.XXXXXX)
XVFB_PID=
DBUS_PID=
cleanup() {
    [ -n "$DBUS_PID" ] && kill "$DBUS_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number.
DISPLAY_NUM=90
while [ -e /tmp/.X11-unix/X$DISPLAY_NUM ] || [ -e /tmp/.X$DISPLAY_NUM-lock ]; do DISPLAY_NUM=$((DISPLAY_NUM + 1)); done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
# A private session bus, as a desktop has (KMahjongg will not start without one).
if command -v dbus-daemon >/dev/null; then
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
    DBUS_PID=$(echo "$bus" | tail -1)
fi

now_ms() { date +%s%3N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# thread_wakes PID: "TID COUNT" for every thread of the process, its voluntary context switches.
thread_wakes() {
    local t
    for t in /proc/"$1"/task/*; do
        awk -v tid="${t##*/}" '/^voluntary_ctxt_switches/ {print tid, $2}' "$t/status" 2>/dev/null
    done
}
# sample_wakes PID FILE SECONDS: appends the threads' counts to FILE four times a second, so that a
# thread that ends (the sound output closing) or begins in the window is counted for its share.
sample_wakes() {
    local end=$(($(now_ms) + $3 * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        echo "sample" >>"$2"
        thread_wakes "$1" >>"$2"
        sleep 0.25
    done
}
# wakes_of FILE: the switches of every thread seen, from the first sample (or its birth) to its last.
wakes_of() {
    awk '/^sample/ {n++; next} {if (!($1 in first)) first[$1] = (n == 1 ? $2 : 0); last[$1] = $2}
        END {for (t in last) sum += last[t] - first[t]; print sum + 0}' "$1"
}
# game_data DIR MUSIC [TIP]: a fresh data folder for the game with its music switch set (0 off,
# 1 on), as the settings switch stores it, and the first round's rule tip marked seen unless TIP
# is 0.
game_data() {
    mkdir -p "$1"
    local seen=""
    [ "${3:-1}" = 0 ] || seen='pref set int RuleTipSeen 1\n'
    printf "pref set int music_enabled %s\\n${seen}quit\\n" "$2" | "$GAME" --headless --data-dir "$1" >/dev/null 2>&1
}
# Turns the consent switch on and presses PLAY in the game's window (540 x 960 points: half the
# 1080 x 1920 canvas), which opens the level map.
open_map() {
    local wid
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] || return 0
    xdotool mousemove --window "$wid" 120 785 click 1
    sleep 0.3
    xdotool mousemove --window "$wid" 270 675 click 1
}
hwm_mib() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo "-"; }

# run NAME COMMAND...: one measured run; appends "NAME start windows rss3 rss9 peak idle" to results.
run() {
    local name=$1; shift
    local home="$WORK/home-$name-$RANDOM"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    local timing="$WORK/time-$name.txt"
    local t0
    t0=$(now_ms)
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=dummy \
        /usr/bin/time -v -o "$timing" "$@" >"$WORK/out-$name.log" 2>&1 &
    local timer=$! pid=
    for _ in $(seq 400); do
        pid=$(pgrep -P "$timer" | head -1 || true)
        [ -n "$pid" ] && break
        sleep 0.005
    done
    [ -n "$pid" ] || { echo "desktop_peers: $name did not start" >&2; return; }
    # Polls the visible windows until one shows: start-up time, and every window seen on the way.
    local start=- seen=""
    for _ in $(seq 2000); do
        local ids
        ids=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
        if [ -n "$ids" ]; then
            start=$(($(now_ms) - t0))
            seen="$ids"
            break
        fi
        sleep 0.005
    done
    local rss3 rss9 c5 c15 samples="$WORK/wakes-$name-$RANDOM"
    sleep_until() { local left=$(($1 - ($(now_ms) - t0))); [ $left -gt 0 ] && sleep "$(awk -v l=$left 'BEGIN{print l/1000}')"; true; }
    if [ "$name" = game-map ]; then sleep_until 1200; open_map "$pid"; fi
    # Windows mapped later during start-up (a second window replacing the first) count too.
    sleep_until 1500
    seen=$(printf '%s\n%s\n' "$seen" "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)" | grep -v '^$' | sort -u)
    sleep_until 3000; rss3=$(hwm_mib "$pid")
    sleep_until 5000; c5=$(ticks "$pid"); sample_wakes "$pid" "$samples" 10 &
    sleep_until 9000; rss9=$(hwm_mib "$pid")
    sleep_until 15000; c15=$(ticks "$pid"); wait $!
    local hz
    hz=$(getconf CLK_TCK)
    local idle
    idle=$(awk -v a="$c5" -v b="$c15" -v hz="$hz" 'BEGIN{printf "%.1f", (b - a) / hz / 10 * 100}')
    kill -TERM "$pid" 2>/dev/null || true
    wait "$timer" 2>/dev/null || true
    [ "${name#game}" != "$name" ] && cat "$WORK/out-$name.log" >>"$WORK/out-$name-all.log"
    local peak
    peak=$(awk -F: '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$timing")
    echo "$name $start $(echo "$seen" | grep -c . || true) $rss3 $rss9 $peak $idle $(($(wakes_of "$samples") / 10))" >>"$WORK/results"
}

PROGRAMS=(game-launcher game-map game-board game-board-music game-board-first)
# The floor under the game: a bare SDL window (tools/measure/bare_window.c) linked with every
# shared library the game itself needs, so that it loads what the game loads and nothing more.
BARE=
if command -v cc >/dev/null && pkg-config --exists sdl2; then
    needed=$(readelf -d "$GAME" | sed -n 's/.*Shared library: \[\(.*\)\]/-l:\1/p' | grep -v 'ld-linux' | tr '\n' ' ')
    # shellcheck disable=SC2086
    if cc -O2 -o "$WORK/bare-window" tools/measure/bare_window.c $(pkg-config --cflags --libs sdl2) \
        -Wl,--no-as-needed $needed 2>"$WORK/bare-window.log"; then
        BARE="$WORK/bare-window"
        PROGRAMS+=(bare-window)
    else
        echo "desktop_peers: the bare window did not build (see $WORK/bare-window.log); left out" >&2
    fi
fi
command -v kmahjongg >/dev/null || [ -x /usr/games/kmahjongg ] && PROGRAMS+=(kmahjongg)
command -v gnome-mahjongg >/dev/null || [ -x /usr/games/gnome-mahjongg ] && PROGRAMS+=(gnome-mahjongg)
export PATH="$PATH:/usr/games"

for round in $(seq "$ROUNDS"); do
    for p in "${PROGRAMS[@]}"; do
        echo "round $round: $p" >&2
        case $p in
            game-launcher) game_data "$WORK/game-data-$round-l" 0 && run "$p" "$GAME" --data-dir "$WORK/game-data-$round-l" ;;
            game-map) game_data "$WORK/game-data-$round-m" 0 && run "$p" "$GAME" --data-dir "$WORK/game-data-$round-m" ;;
            game-board) game_data "$WORK/game-data-$round-b" 0 &&
                run "$p" "$GAME" --data-dir "$WORK/game-data-$round-b" --level "$BOARD_LEVEL" ;;
            game-board-music) game_data "$WORK/game-data-$round-bm" 1 &&
                run "$p" "$GAME" --data-dir "$WORK/game-data-$round-bm" --level "$BOARD_LEVEL" ;;
            game-board-first) game_data "$WORK/game-data-$round-bf" 0 0 &&
                run "$p" "$GAME" --data-dir "$WORK/game-data-$round-bf" --level "$BOARD_LEVEL" ;;
            kmahjongg) run "$p" kmahjongg ;;
            gnome-mahjongg) run "$p" gnome-mahjongg ;;
            bare-window) run "$p" "$BARE" ;;
        esac
    done
done

echo "Medians of $ROUNDS interleaved rounds on Xvfb, no GPU, $(date -u +%Y-%m-%dT%H:%MZ)"
printf '%-16s %9s %8s %9s %9s %9s %9s %9s\n' program start_ms windows rss3_MiB rss9_MiB peak_MiB idle_% wakes/s
median() { # column: the middle value of that column for one program
    awk -v p="$1" -v c="$2" '$1 == p {print $c}' "$WORK/results" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}
for p in "${PROGRAMS[@]}"; do
    printf '%-16s %9s %8s %9s %9s %9s %9s %9s\n' "$p" "$(median "$p" 2)" "$(median "$p" 3)" "$(median "$p" 4)" \
        "$(median "$p" 5)" "$(median "$p" 6)" "$(median "$p" 7)" "$(median "$p" 8)"
done
echo "Every run:"
cat "$WORK/results"
echo "The game's own log of its first frame:"
grep -h "First frame presented" "$WORK"/out-game-*-all.log 2>/dev/null | sed 's/^/  /' || true
