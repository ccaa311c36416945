#!/usr/bin/env python3
"""Runs the real game, headless, the way a careless or hostile player might: with bad command
lines, on a data folder it cannot use, twice on one folder, with every file write refused by a
file-size limit, killed during a land change; and the data tool on what it cannot read. Each case
checks the exit status, the message and, where the game runs, its state.

usage: hostile_runs.py --game BINARY --data-tool BINARY --work DIR [CASE...]
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import time

from game_pipe import Game

SAVE = os.path.join("persistent", "zzzz_False.txt")
SAVE_FAILED = "Your progress couldn't be saved. Check the free space on this device."


def run(game, args, timeout=60, stdin=None):
    try:
        return subprocess.run([game, *args], capture_output=True, text=True, timeout=timeout, input=stdin)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, "timeout", "", f"(still running after {timeout} s)")


FIRST_RUN_TO_FIRST_STAGE = ["wait 1", "tapxy 540 960", "wait 1", "tapxy 540 960", "wait 8.5"]


def unusable_data_folders(game, work):
    a_file = os.path.join(work, "a-file")
    with open(a_file, "w") as f:
        f.write("not a folder")
    errors = []
    for name, folder, message in [
        ("a file", a_file, "cannot be used: it is not a folder"),
        ("/dev/null", "/dev/null", "cannot be used: it is not a folder"),
        ("a folder under a file", os.path.join(a_file, "data"), "cannot be used: Not a directory"),
    ]:
        p = run(game, ["--headless", "--data-dir", folder, "--script", "/dev/null"])
        if p.returncode != 1 or message not in p.stderr or "shardlands: the data folder" not in p.stderr:
            errors.append(f"{name}: exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}")
    p = run(game, ["--headless", "--data-dir", "", "--script", "/dev/null"])
    if p.returncode != 2 or "--data-dir needs the path of a folder" not in p.stderr:
        errors.append(f'"": exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}')
    with open(a_file) as f:
        if f.read() != "not a folder":
            errors.append("the file named as the data folder was changed")
    return errors


def starts_again(game, data, what):
    """A game starts on the folder (no lock is left behind): no errors, or what went wrong."""
    p = run(game, ["--headless", "--data-dir", data, "--script", "/dev/null"])
    return [] if p.returncode == 0 else [f"{what}: exit {p.returncode}: {p.stderr[-300:]}"]


def second_game_on_one_folder(game, work):
    """A second game on a folder that a game runs on is refused, also when the first game's .lock
    file was deleted meanwhile; once the first one has ended, a game starts."""
    errors = []
    for name, meddle in [("as it is", lambda data: None),
                         ("with .lock deleted", lambda data: os.remove(os.path.join(data, ".lock")))]:
        data = os.path.join(work, name.replace(" ", "_"))
        first = Game(game, data, log_file=os.path.join(work, name.replace(" ", "_") + ".log"))
        first.state()   # the first game is running
        meddle(data)
        p = run(game, ["--headless", "--data-dir", data, "--script", "/dev/null"])
        if p.returncode != 1 or "another Shardlands is already running with the data folder" not in p.stderr:
            errors.append(f"second game ({name}): exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}")
        code, err = first.finish()
        if code != 0:
            errors.append(f"first game ({name}): exit {code}: {err[-300:]}")
        errors += starts_again(game, data, f"a game after the first one ended ({name})")
    return errors


def refused_writes(game, work):
    """Every write refused (a file-size limit of 0 bytes): the game plays on, says why in its
    errors, tells the player once, and saves again as soon as writes work."""
    data = os.path.join(work, "full")
    g = Game(game, data, preexec=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY)))
    errors = []
    g.send(*FIRST_RUN_TO_FIRST_STAGE, "solve-stage", "wait 8")
    s = g.state()
    failed = [e for e in s["errors"] if e.startswith("the game could not be saved: cannot write ")]
    if len(failed) < 2 or not all(e.endswith(": File too large") for e in failed):
        errors.append(f"errors after two refused saves: {s['errors']}")
    toasts = [t["message"] for t in s["views"]["toasts"]]
    if toasts.count(SAVE_FAILED) != 1:
        errors.append(f"toasts after two refused saves: {toasts}")
    if s["user"]["saved"] is not None:
        errors.append(f"a save file exists: {s['user']['saved']}")
    # Writes work again: the next save point (the next tutorial stage) writes the record.
    resource.prlimit(g.proc.pid, resource.RLIMIT_FSIZE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    g.send("tap /UIRoot/UIGame/TutorialGame/NextButton", "wait 3")
    s = g.state()
    saved = s["user"]["saved"] or {}
    if (saved.get("coin"), saved.get("curLandId")) != (s["user"]["coin"], 1):
        errors.append(f"after writes work again: saved {s['user']['saved']}, coins {s['user']['coin']}")
    toasts = [t["message"] for t in s["views"]["toasts"]]
    if toasts.count(SAVE_FAILED) != 1:
        errors.append(f"toasts at the end: {toasts}")
    code, err = g.finish()
    if code != 0:
        errors.append(f"exit {code}: {err[-500:]}")
    return errors


# A returning player with every stage of the first land but its last one solved.
LAST_STAGE_AHEAD = ('player {"userInfo":{"coin":0},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},'
                    '"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{' +
                    ",".join(f'"{i}":{{"id":{i},"pc":30,"pt":8,"st":3}}' for i in range(1, 13)) + "}}}")
TO_LOBBY = ["wait 1", "tapxy 540 960", "wait 1", "tapxy 540 960", "wait 8"]


def killed_during_land_change(game, work):
    """Killed while the bird comes for the prince after the first land's last stage: the next start
    opens the second land, as the end of the presentation would have."""
    data = os.path.join(work, "data")
    g = Game(game, data, log_file=os.path.join(work, "before.log"))
    g.send(LAST_STAGE_AHEAD, *TO_LOBBY, "wait 1", "drag 540 500 540 900 0.4", "wait 1.5", "tap Stage/13", "wait 4",
           "solve-stage", "wait 6", "tap /UIRoot/UIGame/ResultRoot/ResultAdQuitButton", "wait 4")
    s = g.state()
    errors = []
    if not s["lobby"]["isDecoCinematic"] or s["user"]["curLandId"] != 1:
        errors.append(f"not in the presentation when killed: lobby {s['lobby']}, user {s['user']}")
    g.kill()
    g = Game(game, data, log_file=os.path.join(work, "after.log"))
    g.send(*TO_LOBBY)
    s = g.state()
    if s["lobby"]["landId"] != 2 or s["land"]["scene"] != "Land_Seaside" or s["app"]["state"] != "Lobby":
        errors.append(f"after the restart: lobby land {s['lobby']['landId']}, scene {s['land']['scene']}, state {s['app']['state']}")
    if s["user"]["stages"].get("13", {}).get("star", 0) < 1:
        errors.append(f"the last stage's solve was lost: {s['user']['stages'].get('13')}")
    code, err = g.finish()
    if code != 0:
        errors.append(f"exit {code}: {err[-500:]}")
    return errors


def bad_command_lines(game, work, data_tool):
    """Each bad command line gets a clear message and exit status 2, before anything runs."""
    script = os.path.join(work, "quit.txt")
    with open(script, "w") as f:
        f.write("quit\n")
    data = os.path.join(work, "data")
    base = ["--data-dir", data]
    errors = []
    for args, message in [
        (["--headless", "--bogus", "--script", script], "unknown option --bogus"),
        (["--headless", "--script", script, "stray"], 'unexpected argument "stray"'),
        (["--headless"], "--headless needs --script FILE"),
        (["--headless", "--script", work], f"--script needs a file of commands, and {work} is a folder"),
        (["--headless", "--script", ""], "--script needs a file of commands"),
        (["--headless", "--script", script, "--demo", "ui", "--preview", "Model2D/fox"], "--demo and --preview cannot be used together"),
        (["--headless", "--script", script, "--edit-puzzle", "--edit-puzzle"], "--edit-puzzle is given twice"),
        (["--headless", "--script", script, "--size", "10x10"], "--size takes WIDTHxHEIGHT"),
        (["--headless", "--script", script, "--data-dir", os.path.join(work, "other")], "--data-dir is given twice"),
        (["--headless", "--script", script, "--script", script], "--script is given twice"),
        (["--headless", "--script", script, "--lang", "En", "--lang=De"], "--lang is given twice"),
    ]:
        p = run(game, base + args, timeout=20)
        if p.returncode != 2 or message not in p.stderr:
            errors.append(f"{args}: exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}")
    # Script lines with numbers that are no amount of time or place.
    for line, message in [
        ("wait inf", "wait takes a number of seconds"),
        ("wait nan", "wait takes a number of seconds"),
        ("wait 1e30", "wait takes a number of seconds"),
        ("frames 1e30", "frames takes a whole number"),
        ("drag 0 0 10 10 nan", "drag takes X1 Y1 X2 Y2 SECONDS"),
        ("tapxy nan 5", "tapxy takes X Y in pixels"),
        ("clock +1e30", "clock takes +HOURS or -HOURS"),
        ("tapxy 1e308 1e308", "tapxy takes X Y in pixels"),
        ("drag 0 0 1e308 0 1", "drag takes X1 Y1 X2 Y2 SECONDS"),
        ("cloud played 1e300", "cloud played takes SECONDS"),
        ("cloud played -5", "cloud played takes SECONDS"),
        (f"cloud slot-file {work}", "cloud slot-file takes a file of slots"),
        ("cloud slot-file /dev/full", "cloud slot-file takes a file of slots"),
        ("cloud slot-file /dev/zero", "cloud slot-file takes a file of slots"),
    ]:
        p = run(game, base + ["--headless", "--script", "-"], timeout=20, stdin=line + "\n")
        if p.returncode != 2 or f"line 1: {message}" not in p.stderr:
            errors.append(f"script {line!r}: exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}")
    # The data tool: what cannot be read or decrypted fails with a message.
    garbage = os.path.join(work, "garbage.txt")
    with open(garbage, "w") as f:
        f.write("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWY=")   # Base64 of 32 bytes, encrypted by nobody
    empty = os.path.join(work, "empty.txt")
    open(empty, "w").close()
    for args, message in [
        (["decrypt", work], "it is a folder"),
        (["encrypt", work], "it is a folder"),
        (["decrypt", garbage], "it does not decrypt to text"),
        (["decrypt", empty], "it is empty"),
        (["pack", work, os.path.join(work, "out")], "it is a folder"),
    ]:
        p = run(data_tool, args, timeout=20)
        if p.returncode != 1 or message not in p.stderr:
            errors.append(f"shardlands-data {args}: exit {p.returncode}, stderr {p.stderr.strip()[-300:]!r}")
    p = run(data_tool, ["encrypt", "-"], stdin='{"a":1}')
    q = run(data_tool, ["decrypt", "-"], stdin=p.stdout)
    if p.returncode != 0 or q.returncode != 0 or q.stdout != '{"a":1}':
        errors.append(f"round trip through the data tool: {p.returncode} {q.returncode} {q.stdout!r}")
    return errors


def files_that_never_answer(game, work):
    """The preferences and the save are FIFOs or devices (as a hung mount behaves): the game starts,
    says what it could not read, and quits at once; nothing waits for them."""
    errors = []
    for name, make in [("prefs.json as a FIFO", lambda d: os.mkfifo(os.path.join(d, "prefs.json"))),
                       ("prefs.json as /dev/zero", lambda d: os.symlink("/dev/zero", os.path.join(d, "prefs.json"))),
                       ("the save as a FIFO", lambda d: os.mkfifo(os.path.join(d, SAVE)))]:
        data = os.path.join(work, name.replace(" ", "_").replace("/", ""))
        os.makedirs(os.path.join(data, "persistent"))
        make(data)
        started = time.time()
        p = run(game, ["--headless", "--data-dir", data, "--script", "-"], timeout=30, stdin="wait 1\nquit\n")
        took = time.time() - started
        if p.returncode != 0 or took > 20:
            errors.append(f"{name}: exit {p.returncode} after {took:.1f} s: {p.stderr.strip()[-300:]!r}")
        elif "is not a regular file" not in p.stderr and "is not a regular file" not in open(os.path.join(data, "shardlands.log")).read():
            errors.append(f"{name}: nothing said about the file: {p.stderr.strip()[-300:]!r}")
    return errors


def damaged_save_falls_back(game, work):
    """One character of the save changed on the disk: the next start goes on from the save before
    it, says so, and keeps the damaged file aside; nothing starts over."""
    data = os.path.join(work, "data")
    g = Game(game, data, log_file=os.path.join(work, "before.log"))
    # Solving the last stage is a save point: the save before it is kept beside the new one.
    g.send(LAST_STAGE_AHEAD, *TO_LOBBY, "wait 1", "drag 540 500 540 900 0.4", "wait 1.5", "tap Stage/13", "wait 4",
           "solve-stage", "wait 6")
    g.state()
    g.finish()
    path = os.path.join(data, SAVE)
    with open(path) as f:
        text = f.read()
    mid = len(text) // 2
    with open(path, "w") as f:
        f.write(text[:mid] + ("A" if text[mid] != "A" else "B") + text[mid + 1:])
    g = Game(game, data, log_file=os.path.join(work, "after.log"))
    g.send(*TO_LOBBY)
    s = g.state()
    errors = []
    stages = s["user"]["stages"]
    if len([k for k, v in stages.items() if v.get("star", 0) > 0]) < 12:
        errors.append(f"the stages were lost: {stages}")
    toasts = [t["message"] for t in s["views"]["toasts"]]
    if not any("goes on from the save before it" in t for t in toasts):
        errors.append(f"the player was not told: toasts {toasts}")
    if not any(n.startswith("zzzz_False.txt.broken-") for n in os.listdir(os.path.join(data, "persistent"))):
        errors.append("the damaged save was not kept aside")
    code, err = g.finish()
    if code != 0:
        errors.append(f"exit {code}: {err[-500:]}")
    return errors


def write_noise_png(path, side):
    """An RGB PNG of random pixels, stored without compression (quick to write, slow to make a puzzle of)."""
    import struct
    import zlib

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + os.urandom(side * 3) for _ in range(side))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))


OPEN_MY_PICTURES = ["tap UIRoot/UILobby/Main/TopBar/SideMenuButton", "wait 0.5", "tap UIRoot/UISideMenu/Panel/MyPicturesButton"]


def quit_while_a_picture_is_made(game, work):
    """Quit while a large photo is being made into a puzzle: the game ends within 2 s, its save
    complete, and the next start is not refused as a second game."""
    data = os.path.join(work, "data")
    os.makedirs(os.path.join(data, "MyPictures"))
    write_noise_png(os.path.join(data, "MyPictures", "noise.png"), 3000)
    g = Game(game, data, log_file=os.path.join(work, "game.log"))
    g.send(LAST_STAGE_AHEAD, *TO_LOBBY, *OPEN_MY_PICTURES, "wait 0.2")
    s = g.state()
    errors = []
    if not (s.get("myPictures") or {}).get("busy"):
        errors.append(f"no picture was being made when the game quit: {s.get('myPictures')}")
    started = time.time()
    g.send("quit")
    try:
        code, err = g.finish(timeout=30)
    except subprocess.TimeoutExpired:
        g.kill()
        return errors + ["the game was still running 30 s after quit"]
    took = time.time() - started
    if took > 2.5:
        errors.append(f"quitting took {took:.1f} s")
    if code != 0:
        errors.append(f"exit {code}: {err[-300:]}")
    return errors + starts_again(game, data, "the next start")


def missing_fonts(game, work):
    """The fonts the manifest names are not on this machine (a removed Noto package): the game says
    which, and what to install, and stops instead of drawing blank texts."""
    fonts = os.path.join(work, "resources", "Fonts")
    os.makedirs(fonts)
    gone = "/nonexistent/noto/NotoSans-Regular.ttf"
    with open(os.path.join(fonts, "fonts.json"), "w") as f:
        f.write('{"fonts": {"NotoSans-Regular": {"files": ["%s"], "face": 0},'
                ' "NotoSansThai-Regular": {"files": ["/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"]}}}' % gone)
    env = dict(os.environ, SHARDLANDS_RESOURCES=os.path.join(work, "resources"))
    p = subprocess.run([game, "--headless", "--data-dir", os.path.join(work, "data"), "--lang", "De", "--script", "/dev/null"],
                       capture_output=True, text=True, timeout=60, env=env)
    errors = []
    if p.returncode != 1 or gone not in p.stderr or "fonts-noto-core" not in p.stderr or "Thai" in p.stderr:
        errors.append(f"missing fonts: exit {p.returncode}, stderr {p.stderr.strip()[-400:]!r}")
    return errors


CASES = [bad_command_lines, unusable_data_folders, second_game_on_one_folder, refused_writes, killed_during_land_change,
         files_that_never_answer, damaged_save_falls_back, quit_while_a_picture_is_made, missing_fonts]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--data-tool", required=True)
    ap.add_argument("cases", nargs="*")
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    failures = 0
    for case in CASES:
        if a.cases and case.__name__ not in a.cases:
            continue
        work = os.path.join(a.work, case.__name__)
        os.makedirs(work)
        started = time.time()
        errors = case(a.game, work, a.data_tool) if case is bad_command_lines else case(a.game, work)
        print(f"{case.__name__}: {'ok' if not errors else 'FAILED'} ({time.time() - started:.1f} s)")
        for e in errors:
            print("  " + e)
        failures += bool(errors)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
