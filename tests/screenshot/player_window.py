#!/usr/bin/env python3
"""A player's start of the game: the real binary in a window under Xvfb, with no script, tapped
through the start screen with xdotool until the lobby shows, then closed as a desktop closes it.

A headless scripted run first writes a returning player's save (tutorial done) into a fresh data
folder. The windowed run must then:
  - install the desktop's services (its log says so), not the scriptable fakes;
  - reach the lobby ("app: the lobby" in its log) and end with status 0 on SIGTERM;
  - leave analytics as JSON lines in <data>/analytics.jsonl;
  - write nothing outside the data folder: HOME (with its XDG folders) stays empty, but for the
    GL driver's shader cache.
Exit status 77 when xdotool or xvfb-run is missing (scripts/install-deps.sh installs them).
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time

PLAYER = {"userInfo": {"coin": 75}, "tutorial": {"state": "End"}, "attendanceEvent": {"receiveTime": "now-2h"},
          "playStage": {"curLandId": 1, "openLands": {"1": {"id": 1}},
                        "stages": {str(i): {"id": i, "pc": 30, "pt": 8, "st": 3} for i in range(1, 6)}}}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def player_env(home):
    env = dict(os.environ)
    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR"):
        env.pop(key, None)
    env["HOME"] = home
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def inner(a):
    """Runs under xvfb-run: the game in its window, the taps, the close."""
    env = player_env(a.home)
    log_file = os.path.join(a.data, "shardlands.log")
    console = open(a.log, "w")
    game = subprocess.Popen([a.game, "--data-dir", a.data, "--lang", "En"], env=env, stdout=console, stderr=subprocess.STDOUT)
    window = []

    def log_text():
        try:
            with open(log_file, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def tap():
        # The middle of the game's window, as a player's click (XTEST through xdotool).
        if not window:
            found = subprocess.run(["xdotool", "search", "--name", "^Shardlands$"], capture_output=True, text=True, env=env)
            ids = found.stdout.split()
            if not ids:
                return
            window.append(ids[0])
        subprocess.run(["xdotool", "mousemove", "--window", window[0], "270", "480", "click", "1"], env=env, capture_output=True)

    def wait_for(text, seconds, tap_every=None):
        until = time.monotonic() + seconds
        next_tap = time.monotonic() + (tap_every or 0)
        while time.monotonic() < until:
            if text in log_text():
                return True
            if game.poll() is not None:
                return False
            time.sleep(0.2)
            if tap_every and time.monotonic() >= next_tap:
                tap()
                next_tap = time.monotonic() + tap_every
        return False

    reason = ""
    if not wait_for("app: the start screen", a.seconds):
        reason = "the start screen never showed"
    elif not wait_for("app: the lobby", a.seconds, tap_every=2.0):
        reason = "the lobby never showed after taps on the start screen"
    if game.poll() is None:
        time.sleep(1.0)   # a frame or two of the lobby
        game.send_signal(signal.SIGTERM)
    try:
        status = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        game.kill()
        status = game.wait()
        reason = reason or "the game did not end on SIGTERM"
    console.close()
    if not reason and status != 0:
        reason = "the game ended with status %d" % status
    if reason:
        print("FAIL: " + reason + " (see " + log_file + " and the console in " + a.log + ")")
        return 1
    return 0


def files_below(folder, skip):
    out = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(root, d) not in skip]
        out += [os.path.relpath(os.path.join(root, f), folder) for f in files]
    return sorted(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--seconds", type=float, default=90.0)
    ap.add_argument("--inner", action="store_true")
    ap.add_argument("--data")
    ap.add_argument("--home")
    ap.add_argument("--log")
    a = ap.parse_args()
    if a.inner:
        return inner(a)

    xvfb = shutil.which("xvfb-run")
    if not xvfb or not shutil.which("xdotool"):
        print("xvfb-run or xdotool is missing (scripts/install-deps.sh installs them)")
        return 77
    shutil.rmtree(a.work, ignore_errors=True)
    data, home, log = os.path.join(a.work, "data"), os.path.join(a.work, "home"), os.path.join(a.work, "console.txt")
    os.makedirs(data)
    os.makedirs(home)

    # The returning player's save, written by a scripted headless run.
    prep = os.path.join(a.work, "prep.txt")
    with open(prep, "w") as f:
        f.write("player " + json.dumps(PLAYER) + "\nwait 0.5\n")
    r = subprocess.run([a.game, "--headless", "--data-dir", data, "--script", prep], env=player_env(home),
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        fail("the save could not be prepared (status %d): %s" % (r.returncode, r.stdout + r.stderr))
    # What the scripted run left is not the player's run: only the save goes on.
    analytics = os.path.join(data, "analytics.jsonl")
    if os.path.exists(analytics):
        fail("a scripted run wrote the desktop's analytics file")
    before_home = files_below(home, set())

    r = subprocess.run([xvfb, "-a", "-s", "-screen 0 1080x1920x24", sys.executable, os.path.abspath(__file__), "--inner",
                        "--game", a.game, "--work", a.work, "--data", data, "--home", home, "--log", log,
                        "--seconds", str(a.seconds)], timeout=a.seconds * 3 + 120)
    if r.returncode != 0:
        return 1
    with open(os.path.join(data, "shardlands.log"), errors="replace") as f:
        text = f.read()
    for line in ("platform: the desktop's services", "app: the start screen", "app: loading the lobby", "app: the lobby"):
        if line not in text:
            fail("the game's log lacks %r (see %s)" % (line, os.path.join(data, "shardlands.log")))
    if "platform: the scriptable services" in text:
        fail("the player's window got the scriptable services")

    if not os.path.exists(analytics):
        fail("no analytics in the data folder")
    with open(analytics) as f:
        entries = [json.loads(line) for line in f if line.strip()]
    if not entries or any("at" not in e for e in entries):
        fail("the analytics file holds no dated entries: %r" % entries)

    shader_cache = {os.path.join(home, ".cache", "mesa_shader_cache")}
    written = [p for p in files_below(home, shader_cache) if p not in before_home]
    if written:
        fail("the game wrote outside its data folder: " + ", ".join(written))
    print("the player's window reached the lobby with the desktop's services; %d analytics entries" % len(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
