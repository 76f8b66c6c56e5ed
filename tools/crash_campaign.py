#!/usr/bin/env python3
"""Plays the level campaign headless and kills the game with SIGKILL at random moments.

Each round starts the game on one data folder (kept across rounds, so the campaign goes on where
the last round left it), plays campaign levels from the frontier through the driver (`level N`,
tapping free pairs, waiting for the win pop-up), and is killed after a random delay. After each
kill the preferences database must pass `PRAGMA integrity_check`, and every win whose pop-up the
script saw open must be in the stored progress: the level's "USER_DATA" record won (star 1, a clear
time), the frontier "next_level" past it and "level_stars_N" at least 1.

Usage: tools/crash_campaign.py [--rounds 200] [--binary build/debug/mahjong] [--seed 1]
                               [--max-delay SECONDS] [--data-dir DIR] [--keep]
Prints one line per round and a summary; exits 1 when any check failed.
"""
import argparse
import json
import os
import random
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

CLOCK = "2026-12-23T10:00:00"
WIN_POPUP = "MainCanvas/Popups/WinPopup"
MAX_LEVEL = 600  # the highest level `level N` starts


class Killed(Exception):
    """The game went away (the kill landed) while the script talked to it."""


class Game:
    def __init__(self, binary, data_dir, seed):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--seed", str(seed), "--clock", CLOCK],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.buffer = b""

    def ask(self, line, timeout=60.0):
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Killed()
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no answer to '%s' within %.0f s" % (line, timeout))
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise Killed()
            self.buffer += chunk
        answer, self.buffer = self.buffer.split(b"\n", 1)
        try:
            return json.loads(answer)
        except ValueError:
            return {"ok": False, "error": "unreadable answer: %r" % answer[:200]}

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass

    def reap(self):
        self.kill()
        self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except OSError:
                pass


def free_pair(board):
    seen = {}
    for tile in board.get("tiles", []):
        if not tile.get("onBoard") or not tile.get("free"):
            continue
        face = tile["face"]
        if face in seen:
            return seen[face], tile
        seen[face] = tile
    return None


def tap(game, tile):
    return game.ask("tapxy %f %f" % (tile["x"], tile["y"]))


def on_board(board):
    return sum(1 for t in board.get("tiles", []) if t.get("onBoard"))


def play(game, shown, wins=0):
    """Wins levels from the frontier until the game is killed (or `wins` levels are won); adds
    each win seen on screen to `shown`."""
    won = 0
    while not wins or won < wins:
        frontier = game.ask("pref get next_level")
        level = max(1, int(frontier.get("value", 1) or 1)) if frontier.get("exists") else 1
        if level > MAX_LEVEL:  # the campaign is through: replay the levels already won
            level = 1 + won % MAX_LEVEL
        started = game.ask("level %d" % level)
        if not started.get("ok"):
            raise RuntimeError("level %d refused: %s" % (level, started))
        game.ask("wait 1.2")
        board = game.ask("board")
        for _ in range(400):
            if on_board(board) == 0:
                break
            pair = free_pair(board)
            if pair is None:  # the automatic shuffle is under way
                game.ask("wait 1")
            else:
                tap(game, pair[0])
                tap(game, pair[1])
                game.ask("step 2")
            board = game.ask("board")
        for _ in range(40):
            found = game.ask("find " + WIN_POPUP)
            if found.get("exists") and found.get("active") and found.get("visible"):
                shown.add(level)
                won += 1
                break
            game.ask("step 6")
        else:
            raise RuntimeError("level %d: no win pop-up after the board was cleared" % level)
        game.ask("press WinPopup.onButtonHomeClick")
        game.ask("wait 1")


def read_prefs(data_dir, scratch):
    """Integrity check and the stored preferences, from a copy of the database as the kill left it."""
    copy = os.path.join(scratch, "check")
    shutil.rmtree(copy, ignore_errors=True)
    os.makedirs(copy)
    for suffix in ("", "-wal", "-journal"):
        source = os.path.join(data_dir, "prefs.db" + suffix)
        if os.path.exists(source):
            shutil.copy2(source, os.path.join(copy, "prefs.db" + suffix))
    path = os.path.join(copy, "prefs.db")
    if not os.path.exists(path):
        return "no database", {}
    db = sqlite3.connect(path)
    try:
        integrity = "; ".join(row[0] for row in db.execute("PRAGMA integrity_check"))
        prefs = {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()
    return integrity, prefs


def missing_wins(prefs, shown):
    """The wins shown on screen that the stored progress does not hold, each with what is missing."""
    groups = [g.split("-") for g in str(prefs.get("USER_DATA", "")).split("+")[1:]]
    frontier = int(prefs.get("next_level", 0) or 0)
    missing = []
    for level in sorted(shown):
        faults = []
        record = groups[level - 1] if level - 1 < len(groups) else None
        if not record or len(record) < 3 or record[1] != "1" or record[2] in ("", "0"):
            faults.append("USER_DATA record %s" % ("-".join(record) if record else "absent"))
        if frontier <= level:
            faults.append("next_level %d" % frontier)
        if int(prefs.get("level_stars_%d" % level, 0) or 0) < 1:
            faults.append("level_stars_%d %s" % (level, prefs.get("level_stars_%d" % level)))
        if faults:
            missing.append("level %d: %s" % (level, ", ".join(faults)))
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--binary", default="build/debug/mahjong")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=0.0,
                        help="longest time before a kill, in seconds (default: measured from one level)")
    parser.add_argument("--data-dir", default="")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    scratch = tempfile.mkdtemp(prefix="mahjong-crash-")
    data_dir = args.data_dir or os.path.join(scratch, "data")
    os.makedirs(data_dir, exist_ok=True)

    max_delay = args.max_delay
    if max_delay <= 0:
        # One level played without a kill, on a folder of its own, sets the scale of the delays:
        # kills fall anywhere from start-up to the second level's round.
        game = Game(args.binary, os.path.join(scratch, "probe"), args.seed)
        started = time.monotonic()
        try:
            play(game, set(), wins=1)
        finally:
            game.reap()
        max_delay = 2.0 * (time.monotonic() - started)
        print("one level takes %.1f s; kills fall within %.1f s of the start" % (max_delay / 2, max_delay), flush=True)

    shown = set()
    failures = 0
    kills_during_play = 0
    started_all = time.monotonic()
    for round_no in range(1, args.rounds + 1):
        delay = rng.uniform(0.05, max_delay)
        game = Game(args.binary, data_dir, args.seed + round_no)
        timer = threading.Timer(delay, game.kill)
        timer.start()
        before = len(shown)
        error = ""
        try:
            play(game, shown)
        except Killed:
            kills_during_play += 1
        except RuntimeError as e:
            error = str(e)
        finally:
            timer.cancel()
            game.reap()
        integrity, prefs = read_prefs(data_dir, scratch)
        missing = missing_wins(prefs, shown)
        ok = integrity == "ok" and not missing and not error
        failures += 0 if ok else 1
        print("round %3d: killed after %.2f s, %d new win(s) shown, %d in all, frontier %s, integrity %s%s%s" % (
            round_no, delay, len(shown) - before, len(shown), prefs.get("next_level", "-"), integrity,
            "; MISSING " + "; ".join(missing) if missing else "", "; ERROR " + error if error else ""),
            flush=True)
    elapsed = time.monotonic() - started_all
    print("crash campaign: %d rounds in %.0f s, %d kills landed while playing, %d wins shown, %d failed round(s)" % (
        args.rounds, elapsed, kills_during_play, len(shown), failures))
    if not args.keep and not args.data_dir:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print("data folder: %s" % data_dir)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
