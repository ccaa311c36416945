#!/usr/bin/python3
"""Takes a screenshot of every screen and popup of the real game in six languages and lays them
out on one contact sheet per window size, so the whole look can be checked at a glance.

    tools/art/make_contact_sheet.py [--game build/debug/bin/shardlands] [--out DIR]
                                    [--sizes 1080x1920,540x960] [--langs En,Kr,Jp,Th,Ru,De]
                                    [--jobs 4] [--only NAME,...] [--resume]

writes DIR/contact-1080x1920.png and DIR/contact-540x960.png (rows: languages, columns: screens,
each cell labelled) and keeps every full-size shot in DIR/shots/SIZE/LANG/NAME.png. The game runs
under Xvfb with Mesa's software renderer (xvfb-run, from Debian's xvfb and xauth), driven by its
own script commands, each scene in a fresh data folder, several at once (each renderer on two
threads, so the runs share the machine instead of fighting over it). --resume keeps the shots a
run already took and takes only the missing ones. Uses Debian's Python with
python3-pil for the sheet (scripts/install-deps.sh installs both).
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def player(stages=3, coin=120, gift="now-2h", land=1, extra=None):
    """A later run of a player who finished the tutorial and solved the first `stages` stages."""
    record = {"userInfo": {"coin": coin}, "tutorial": {"state": "End"}, "attendanceEvent": {"receiveTime": gift},
              "playStage": {"curLandId": land, "openLands": {str(i): {"id": i} for i in range(1, land + 1)},
                            "stages": {str(i): {"id": i, "pc": 30, "pt": 8, "st": 3} for i in range(1, stages + 1)}}}
    if extra:
        record.update(extra)
    return "player " + json.dumps(record, separators=(",", ":"))


# Through the start screen into the land (two taps in the middle of the window: {cx} {cy}).
ENTER = ["wait 1", "tapxy {cx} {cy}", "wait 1", "tapxy {cx} {cy}", "wait 8"]
LOBBY = "/UIRoot/UILobby/Main/TopBar/"
MENU = "/UIRoot/UISideMenu/Panel/"

# Each scene: (name, extra arguments, script lines). "shot NAME" takes a screenshot called NAME;
# the order of the names is the order of the sheet's columns.
SCENES = [
    ("start", [], [
        "wait 1.2", "shot start_assembling", "wait 6.6", "shot start",
        "tapxy {cx} {cy}", "wait 1", "tapxy {cx} {cy}", "wait 8.5", "shot tutorial_turn",
        "solve-stage", "wait 8", "shot tutorial_solved",
        "tap /UIRoot/UIGame/TutorialGame/NextButton", "wait 3.5", "shot tutorial_tilt"]),
    ("menus", [], [player()] + ENTER + [
        "shot lobby",
        "tap " + LOBBY + "SideMenuButton", "wait 1", "shot side_menu",
        "tap " + MENU + "LandButton", "wait 3", "shot land_browser",
        "tap /UIRoot/UIMyLands/CloseButton", "wait 1.5",
        "tap " + LOBBY + "SideMenuButton", "wait 1", "tap " + MENU + "CardButton", "wait 1.5", "shot cards",
        "back", "wait 1.5",
        "tap " + LOBBY + "SideMenuButton", "wait 1", "tap " + MENU + "BgmButton", "wait 1.5", "shot music",
        "back", "wait 1.5",
        "tap " + LOBBY + "SideMenuButton", "wait 1", "tap " + MENU + "MoreGamesButton", "wait 1.5", "shot more_games",
        "back", "wait 1.5",
        "tap " + LOBBY + "ZoomButton", "wait 2", "shot zoom",
        "tap /UIRoot/UILobbyZoom/ScreenShotButton", "wait 3", "shot share"]),
    ("play", [], [player()] + ENTER + [
        "tap Stage/3", "wait 4", "drag {cx} {q1} {cx2} {q2} 0.6", "wait 1.5", "shot play",
        "tap /UIRoot/UIGame/HintButton", "wait 1.5", "shot hint",
        "solve-stage", "wait 6", "shot result"]),
    ("gift", [], [player(gift="now-25h")] + ENTER + ["wait 1", "shot daily_gift"]),
    ("deco", [], [player()] + ENTER + [
        "wait 1", "drag {cx} {q1} {cx} {q3} 0.4", "wait 1.5", "tap Stage/4", "wait 4", "solve-stage", "wait 6",
        "tap /UIRoot/UIGame/ResultRoot/ResultAdQuitButton", "wait 8", "shot decoration"]),
    ("loading", [], [player(stages=12, coin=0)] + ENTER + [
        "wait 1", "drag {cx} {q1} {cx} {q3} 0.4", "wait 1.5", "tap Stage/13", "wait 4", "solve-stage", "wait 6",
        "tap /UIRoot/UIGame/ResultRoot/ResultAdQuitButton", "wait 11", "tap /UIRoot/UILobby/DecoSkipButton",
        "wait 4", "shot land_change"]),
    # The popup gallery opens each popup and toast in turn over a sample screen (see UIPopupGallery).
    ("popups", ["--demo", "popups"], [
        "wait 1.9", "shot popup_two_buttons", "wait 3.5", "shot popup_one_button", "wait 3.5", "shot popup_free_coins",
        "wait 3.5", "shot popup_gift", "wait 3.5", "shot popup_next_gift", "wait 2.9", "shot toast",
        "wait 1.5", "shot top_toast", "wait 2.2", "shot indicator", "wait 3.5", "shot coin_flight",
        "wait 3.5", "shot story_toast"]),
]


def shot_names(scene):
    return [line.split()[1] for line in scene[2] if line.startswith("shot ")]


def run_scene(game, scene, size, lang, out_dir, work_root):
    name, args, lines = scene
    w, h = map(int, size.split("x"))
    work = tempfile.mkdtemp(prefix=f"{name}-{lang}-", dir=work_root)
    os.makedirs(out_dir, exist_ok=True)
    fill = {"cx": w // 2, "cy": h // 2, "cx2": w * 11 // 18, "q1": h * 5 // 16, "q2": h * 5 // 12, "q3": h * 15 // 32}
    script = []
    for line in lines:
        for key, value in fill.items():
            line = line.replace("{" + key + "}", str(value))
        if line.startswith("shot "):
            line = "screenshot " + os.path.join(out_dir, line.split()[1] + ".png")
        script.append(line)
    script.append("quit")
    script_path = os.path.join(work, "script.txt")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write("\n".join(script) + "\n")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", game, "--size", size, "--lang", lang,
           "--data-dir", os.path.join(work, "data"), "--script", script_path] + args
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("LP_NUM_THREADS", "2")
    with open(os.path.join(work, "game.log"), "w") as log:
        proc = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT, env=env, timeout=600)
    missing = [n for n in shot_names(scene) if not os.path.exists(os.path.join(out_dir, n + ".png"))]
    if proc.returncode != 0 or missing:
        with open(os.path.join(work, "game.log")) as log:
            tail = log.read()[-1500:]
        return f"{name} {size} {lang}: exit {proc.returncode}, missing {missing}\n{tail}"
    shutil.rmtree(work, ignore_errors=True)
    return None


def make_sheet(size, langs, names, shots_dir, path):
    w, h = map(int, size.split("x"))
    cell_w = 270
    cell_h = cell_w * h // w
    label_h, gap, left = 34, 10, 70
    font = ImageFont.truetype(LABEL_FONT, 18) if os.path.exists(LABEL_FONT) else ImageFont.load_default()
    big = ImageFont.truetype(LABEL_FONT, 26) if os.path.exists(LABEL_FONT) else font
    sheet = Image.new("RGB", (left + len(names) * (cell_w + gap) + gap, label_h + len(langs) * (cell_h + gap) + gap), "#20242e")
    draw = ImageDraw.Draw(sheet)
    for c, name in enumerate(names):
        draw.text((left + gap + c * (cell_w + gap), 8), name, fill="#f0f0f0", font=font)
    for r, lang in enumerate(langs):
        y = label_h + gap + r * (cell_h + gap)
        draw.text((14, y + cell_h // 2 - 14), lang, fill="#f0f0f0", font=big)
        for c, name in enumerate(names):
            x = left + gap + c * (cell_w + gap)
            p = os.path.join(shots_dir, lang, name + ".png")
            if os.path.exists(p):
                with Image.open(p) as im:
                    sheet.paste(im.convert("RGB").resize((cell_w, cell_h), Image.LANCZOS), (x, y))
            else:
                draw.rectangle((x, y, x + cell_w, y + cell_h), outline="#ff4040", width=3)
                draw.text((x + 10, y + 10), "missing", fill="#ff4040", font=font)
    sheet.save(path, optimize=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "debug", "bin", "shardlands"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "contact-sheets"))
    ap.add_argument("--sizes", default="1080x1920,540x960")
    ap.add_argument("--langs", default="En,Kr,Jp,Th,Ru,De")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="", help="scene names to retake (the others' shots are kept)")
    ap.add_argument("--resume", action="store_true", help="skip runs whose shots are all there")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        sys.exit(f"make_contact_sheet: no game at {a.game} (build it first)")
    if not shutil.which("xvfb-run"):
        sys.exit("make_contact_sheet: xvfb-run is missing (scripts/install-deps.sh installs it)")
    sizes, langs = a.sizes.split(","), a.langs.split(",")
    only = set(filter(None, a.only.split(",")))
    scenes = [s for s in SCENES if not only or s[0] in only]
    names = [n for s in SCENES for n in shot_names(s)]
    os.makedirs(a.out, exist_ok=True)
    work_root = tempfile.mkdtemp(prefix="contact-sheet-")
    def done(scene, size, lang):
        return all(os.path.exists(os.path.join(a.out, "shots", size, lang, n + ".png")) for n in shot_names(scene))
    jobs = [(s, size, lang) for size in sizes for lang in langs for s in scenes if not (a.resume and done(s, size, lang))]
    failures = []
    print(f"make_contact_sheet: {len(jobs)} game runs, {a.jobs} at a time", flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(run_scene, a.game, s, size, lang, os.path.join(a.out, "shots", size, lang), work_root):
                   (s[0], size, lang) for s, size, lang in jobs}
        for done, f in enumerate(concurrent.futures.as_completed(futures), 1):
            try:
                err = f.result()
            except Exception as e:  # a run that hung or could not start: the sheet shows the gap
                err = f"{futures[f]}: {e}"
            scene, size, lang = futures[f]
            print(f"  [{done}/{len(jobs)}] {scene} {size} {lang}: {'FAILED' if err else 'ok'}", flush=True)
            if err:
                failures.append(err)
    for size in sizes:
        path = os.path.join(a.out, f"contact-{size}.png")
        make_sheet(size, langs, names, os.path.join(a.out, "shots", size), path)
        print(f"make_contact_sheet: {path}")
    if failures:
        print("make_contact_sheet: some runs failed (their logs are kept under " + work_root + "):\n" + "\n".join(failures))
        return 1
    shutil.rmtree(work_root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
