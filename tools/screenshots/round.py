#!/usr/bin/env python3
"""Pictures of a round and what comes around it, for docs/: the first round with its rule, the exit
question, the win panel after the board is cleared pair by pair, the map and the start pop-up with a
life spent, and the refill pop-up with none left. Drives the game headless through the driver, one
command and one answer at a time, since the pairs to tap are read from the board.
Usage: round.py GAME OUT_DIR SUFFIX -- GAME_OPTIONS...
Prints the pictures it took, one a line."""
import json
import subprocess
import sys


class Game:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        answer = json.loads(self.process.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{line}: {answer.get('error')}")
        return answer

    def quit(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.process.wait(timeout=30)


def clear_board(game):
    """Matches free pairs until the board is empty (a shuffle deals new free pairs when none is left)."""
    for _ in range(200):
        tiles = [t for t in game.send("board")["tiles"] if t["onBoard"]]
        if not tiles:
            return
        free = {}
        for t in tiles:
            if t["free"]:
                free.setdefault(t["face"], []).append(t)
        pair = next((p for p in free.values() if len(p) >= 2), None)
        if pair is None:
            game.send("wait 1")
            continue
        for t in pair[:2]:
            game.send(f"tapxy {t['x']} {t['y']}")
            game.send("wait 0.1")
        game.send("wait 0.6")
    raise RuntimeError("the board did not clear")


def level_button(game, level):
    for b in game.send("map")["buttons"]:
        if b["level"] == level:
            return b
    raise RuntimeError(f"the map shows no button of level {level}")


def main():
    split = sys.argv.index("--")
    game_path, out, suffix = sys.argv[1:split]
    game = Game([game_path, "--headless"] + sys.argv[split + 1:])
    pictures = []

    def shot(name):
        path = f"{out}/{name}{suffix}.png"
        game.send(f"screenshot {path}")
        pictures.append(path)

    game.send("level 1")
    game.send("wait 1.5")
    shot("board")
    game.send("back")
    game.send("wait 1")
    shot("exit-popup")
    game.send("press ExitGamePopup.OnResumeClick")
    game.send("wait 1")
    clear_board(game)
    game.send("wait 3")
    shot("win")
    game.send("press WinPopup.onButtonHomeClick")
    game.send("wait 2")
    # Leaving the next round spends a life: the map and the start pop-up show the wait for it.
    game.send("level 2")
    game.send("wait 1.5")
    game.send("back")
    game.send("wait 1")
    game.send("press ExitGamePopup.OnExitClick")
    game.send("wait 2")
    shot("map-lives")
    button = level_button(game, 2)
    game.send(f"tapxy {button['x']} {button['y']}")
    game.send("wait 1.5")
    shot("start-popup-lives")
    game.send("press StartGamePopup.OnCloseButtonPressed")
    game.send("wait 1")
    game.send("pref set int num_lives 0")
    game.send(f"tapxy {button['x']} {button['y']}")
    game.send("wait 1.5")
    shot("buy-lives")
    game.quit()
    print("\n".join(pictures))


if __name__ == "__main__":
    main()
