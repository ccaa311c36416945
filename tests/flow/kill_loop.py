#!/usr/bin/env python3
"""Kills a playing game with SIGKILL at random moments, over and over, on one data folder, and
checks after every restart that the save loads and is never behind the last save seen before the
kill: no fewer stars, no earlier land. The player plays on by themselves: solving stages, leaving
results, skipping presentations, taking gifts and moving through the lands.

usage: kill_loop.py --game BINARY --work DIR [--rounds N] [--seed S]
"""
import argparse
import os
import random
import shutil
import sys
import time

from game_pipe import Game

PLAYER = ('player {"userInfo":{"coin":100000},"tutorial":{"state":"End"},"playStage":{"curLandId":1,'
          '"openLands":{"1":{"id":1}},"stages":{' +
          ",".join(f'"{i}":{{"id":{i},"pc":30,"pt":8,"st":3}}' for i in range(1, 11)) + "}}}")
TO_LOBBY = ["wait 1", "tapxy 540 960", "wait 1", "tapxy 540 960", "wait 8"]


def stars(stages):
    return sum(s.get("star", s.get("st", 0)) for s in stages.values())


def next_action(s):
    """One command that moves the player on from this state, or a wait."""
    active = set(s["objects"])
    for path in sorted(active):
        if "/Popups/" in path and path.endswith("/Panel/OkButton"):
            return "tap " + path
    for path in ["/UIRoot/UILobby/DecoSkipButton", "/UIRoot/UIGame/ResultRoot/ResultAdQuitButton",
                 "/UIRoot/UIGame/ResultRoot/ResultBottomButtons/NextButton", "/UIRoot/UIGame/TutorialGame/NextButton",
                 "/UIRoot/UIEnding/Tap"]:
        if path in active:
            return "tap " + path
    game = s.get("game")
    if s["app"]["state"] == "Game" and game and game.get("state") == "Play":
        return "solve-stage"
    lobby = s.get("lobby")
    if (s["app"]["state"] == "Lobby" and s["views"]["front"] == "UILobby" and lobby and lobby["active"]
            and not lobby["isDecoCinematic"]):
        solved = {int(k) for k, v in s["user"]["stages"].items() if v["star"] > 0}
        for row in lobby["rows"]:
            for stage in row:
                if stage not in solved:
                    centre = lobby["centreRow"] or []
                    if stage in centre or not centre:
                        return f"tap Stage/{stage}"
                    # Scroll the list towards the stage's row.
                    later = lobby["rows"].index(row) > lobby["rows"].index(centre) if centre in lobby["rows"] else True
                    return "drag 540 700 540 1000 0.3" if later else "drag 540 1000 540 700 0.3"
    return "wait 1"


def play_round(game, data, round_no, rng, last_saved, lands_seen, failures):
    """One start, a while of play, and the kill. The save seen just before the kill, or None."""
    g = Game(game, data)
    if round_no == 0:
        g.send(PLAYER)
    g.send(*TO_LOBBY)
    s = g.state()
    user = s["user"]
    if user["saved"] in (None, "unreadable"):
        failures.append(f"round {round_no}: the save after the restart is {user['saved']!r}")
        g.kill()
        return None
    if last_saved is not None:
        if stars(user["stages"]) < last_saved["stars"]:
            failures.append(f"round {round_no}: {stars(user['stages'])} stars after the restart, {last_saved['stars']} saved before")
        if user["curLandId"] < last_saved["curLandId"]:
            failures.append(f"round {round_no}: land {user['curLandId']} after the restart, {last_saved['curLandId']} saved before")
    lands_seen.add(user["curLandId"])
    # Play a while, then kill the game in the middle of whatever it is doing.
    for _ in range(rng.randint(1, 12)):
        action = next_action(s)
        g.send(action, f"wait {rng.choice([0.5, 1, 2, 4])}")
        s = g.state()
    saved = s["user"]["saved"]
    if saved in (None, "unreadable"):
        failures.append(f"round {round_no}: the save while playing is {saved!r}")
        g.kill()
        return None
    g.send(next_action(s), f"wait {rng.choice([0.2, 1, 3, 6])}")
    time.sleep(rng.uniform(0.0, 0.6))
    g.kill()
    print(f"round {round_no}: land {saved['curLandId']}, {saved['stars']} stars saved, killed", flush=True)
    return {"stars": saved["stars"], "curLandId": saved["curLandId"]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--rounds", type=int, default=int(os.environ.get("SHARDLANDS_KILL_ROUNDS", "40")))
    ap.add_argument("--seed", type=int, default=int(os.environ.get("SHARDLANDS_KILL_SEED", "19")))
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    data = os.path.join(a.work, "data")
    os.makedirs(data)
    rng = random.Random(a.seed)
    last_saved = None          # the save as seen just before the kill
    lands_seen = set()
    failures = []
    for round_no in range(a.rounds):
        try:
            ok = play_round(a.game, data, round_no, rng, last_saved, lands_seen, failures)
        except RuntimeError as e:
            failures.append(f"round {round_no}: {e}")
            break
        if ok is None:
            break
        last_saved = ok
    print(f"lands played: {sorted(lands_seen)}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
