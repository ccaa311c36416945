#!/usr/bin/env python3
"""A new player plays the whole game through the real binary, headless: the start screen, the
tutorial, then every stage of every land in use with `solve-stage`, leaving results, skipping the
decoration presentations, taking gifts, paying the stages' prices and following the bird from each
land's last stage through the loading view into the next land. The run must end in the last land
with every stage of the game solved, after the ending (UIEnding) has been shown and has given the
lobby back, having gone through the lands in table order, with no error line and exit status 0.

usage: whole_game.py --game BINARY --work DIR --tables content/tables [--max-steps N]
"""
import argparse
import json
import os
import shutil
import sys

from game_pipe import Game
from kill_loop import next_action

TO_LOBBY = ["wait 1", "tapxy 540 960", "wait 1", "tapxy 540 960", "wait 8"]


def solved(state):
    return {int(k) for k, v in state["user"]["stages"].items() if v.get("star", 0) > 0}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--max-steps", type=int, default=8000)
    args = parser.parse_args()

    with open(os.path.join(args.tables, "Land.json")) as f:
        lands = [land["id"] for land in json.load(f) if land.get("isUse")]
    with open(os.path.join(args.tables, "Stage.json")) as f:
        stages = [s["id"] for s in json.load(f) if s["landId"] in lands]

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    data = os.path.join(args.work, "data")
    g = Game(args.game, data, log_file=os.path.join(args.work, "game.log"))
    g.send(*TO_LOBBY)
    failures = []
    lands_seen = []
    ending_seen = False
    s = g.state()
    for step in range(args.max_steps):
        land = s["user"]["curLandId"]
        if not lands_seen or lands_seen[-1] != land:
            lands_seen.append(land)
            print(f"step {step}: land {land}, {len(solved(s))} of {len(stages)} stages solved", flush=True)
        ending_seen = ending_seen or s["views"]["front"] == "UIEnding"
        lobby = s.get("lobby") or {}
        done = (solved(s) >= set(stages) and s["app"]["state"] == "Lobby" and s["views"]["front"] == "UILobby"
                and lobby.get("active") and not lobby.get("isDecoCinematic"))
        if done:
            break
        g.send(next_action(s), "wait 1")
        s = g.state()
    else:
        failures.append(f"not finished after {args.max_steps} steps: {len(solved(s))} of {len(stages)} stages solved, "
                        f"land {s['user']['curLandId']}")

    if lands_seen != lands:
        failures.append(f"the lands came in the order {lands_seen}, not {lands}")
    missing = sorted(set(stages) - solved(s))
    if missing:
        failures.append(f"stages left unsolved: {missing}")
    saved = s["user"]["saved"] or {}
    if s["user"]["curLandId"] != lands[-1] or saved.get("curLandId") != lands[-1]:
        failures.append(f"the player ends on land {s['user']['curLandId']} (saved {saved.get('curLandId')}), not {lands[-1]}")
    if not ending_seen:
        toasts = [t.get("message", "") for t in s["views"].get("toasts", [])]
        failures.append(f"the ending was not shown after the last stage (last toasts {toasts[-3:]})")
    if s["user"]["coin"] < 0:
        failures.append(f"the player ends with {s['user']['coin']} coins")
    if s.get("errors"):
        failures.append(f"error lines: {s['errors'][:5]}")
    code, log = g.finish()
    if code != 0:
        failures.append(f"the game exited with status {code}: {log[-800:]}")
    print(f"lands {lands_seen}, {len(solved(s))} stages solved, {s['user']['coin']} coins at the end", flush=True)
    for f in failures:
        print("FAIL: " + f, flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
