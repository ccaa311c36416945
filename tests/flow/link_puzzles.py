#!/usr/bin/env python3
"""A puzzle sent as a link, on the desktop: the picture tool makes the link of a picture, the game
opens it from its command line after the start screen, shows the maker's time to beat (and a new
player the tutorial's first hint), solves by real drags, and offers to keep it in My pictures and
to play the game's own lands. The Share button of My pictures makes the very same link of the same
file; a link on a coarser grid (a big puzzle) still solves; damaged links and a newer version are
told in the player's language, and an argument that is no link is refused before anything runs."""
import argparse
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_pipe import Game  # noqa: E402

SUNSET = ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300"><defs><linearGradient id="g" x1="0" y1="0" '
          'x2="0" y2="1"><stop offset="0" stop-color="#ff7b54"/><stop offset="1" stop-color="#3b2c85"/></linearGradient>'
          '</defs><rect width="400" height="300" fill="url(#g)"/><circle cx="200" cy="190" r="70" fill="#ffd56b"/>'
          '<polygon points="0,300 130,170 260,300" fill="#2b2350"/><polygon points="150,300 300,150 400,260 400,300" '
          'fill="#1e1840"/></svg>')
START = ["wait 1", "tapxy 540 960", "wait 1", "tapxy 540 960", "wait 10"]
POPUP = "/UIRoot/UICommon/Popups/UIBasicPopup/Panel/"
ONE_BUTTON = "/UIRoot/UICommon/Popups/UIBasicOneButtonPopup"
PLAYER = ('player {"userInfo":{"coin":100},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},'
          '"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3}}}}')


def make_link(tool, picture, *extra):
    p = subprocess.run([tool, "--link", picture, *extra], capture_output=True, text=True, timeout=600)
    if p.returncode != 0:
        raise RuntimeError(f"shardlands-picture --link {picture}: exit {p.returncode}: {p.stderr[-400:]}")
    return p.stdout.strip(), p.stderr.strip()


class Run:
    """One run of the game on a data folder, opened with `args` after the usual ones."""

    def __init__(self, game, work, name, args, fresh=True):
        self.data = os.path.join(work, name)
        if fresh:
            shutil.rmtree(self.data, ignore_errors=True)
        self.g = Game(game, self.data, extra=args, log_file=os.path.join(work, name + ".log"))

    def state(self, *lines):
        if lines:
            self.g.send(*lines)
        return self.g.state()

    def end(self, errors, label):
        code, log = self.g.finish()
        if code != 0:
            errors.append(f"{label}: exit {code}: {log[-400:]}")
        return log


def check(errors, label, condition, what):
    if not condition:
        errors.append(f"{label}: {what}")


def new_player_keeps_it(game, work, link):
    errors, label = [], "new player"
    r = Run(game, work, "new_player", [link])
    s = r.state(*START)
    g = s.get("game") or {}
    check(errors, label, s["views"]["front"] == "UIGame" and g.get("link"), f"not playing the link: {s['views']} {g.get('link')}")
    if errors:
        r.g.kill()
        return errors
    check(errors, label, g["link"]["name"] == "sunset" and g["link"]["pieces"] > 100, f"the puzzle: {g['link']}")
    check(errors, label, g["link"]["timeToBeat"] == "Time to beat: 00'42''", f"time to beat: {g['link']['timeToBeat']!r}")
    check(errors, label, "message" in g["tutorial"] and "leftSwipe" in g["tutorial"], f"no first hint: {g['tutorial']}")
    check(errors, label, g["stageId"] == 0, f"a stage is played instead: {g['stageId']}")
    s = r.state("solve", "wait 8")
    check(errors, label, s["views"]["front"] == "UIBasicPopup" and s["game"]["link"]["offered"], f"no offer: {s['views']}")
    s = r.state(f"tap {POPUP}OkButton", "wait 4")
    mp = s["myPictures"]
    check(errors, label, "sunset.svg" in mp["files"] and ".models/sunset.svg.gltf" in mp["files"], f"not kept: {mp['files']}")
    check(errors, label, mp["records"].get("sunset.svg", {}).get("star") == 3, f"no best time kept: {mp['records']}")
    # A new player goes on to the tutorial's first stage.
    g = s.get("game") or {}
    check(errors, label, s["views"]["front"] == "UIGame" and g.get("stageId") == 1 and g.get("link") is None,
          f"not on to the first stage: {s['views']} stage {g.get('stageId')}")
    # The kept puzzle is one of the player's pictures, ready as it came (not made again from its drawing).
    s = r.state("open UIMyPictures", "wait 1", "wait-pictures", "wait 1.5")
    check(errors, label, s["myPictures"]["shown"] == ["sunset.svg"] and not s["myPictures"]["busy"], f"list: {s['myPictures']}")
    r.end(errors, label)
    return errors


def open_as_player(game, work, name, link):
    """A player past the tutorial opens the link: the run, its state after the start, the game's part."""
    r = Run(game, work, name, [link])
    s = r.state(PLAYER, *START)
    return r, s, s.get("game") or {}


def player_plays_the_lands(game, work, link):
    errors, label = [], "player"
    r, s, g = open_as_player(game, work, "player", link)
    check(errors, label, g.get("link") and g["tutorial"] == [], f"link or hint: {g.get('link')} {g.get('tutorial')}")
    s = r.state("solve", "wait 8", f"tap {POPUP}CancelButton", "wait 3")
    check(errors, label, s["views"]["front"] == "UILobby" and "UIGame" not in s["views"]["open"], f"not in the lobby: {s['views']}")
    check(errors, label, s["myPictures"]["files"] == [], f"kept anyway: {s['myPictures']['files']}")
    r.end(errors, label)
    return errors


def share_button_makes_the_same_link(game, work, tool_link):
    """The Share button of My pictures gives the link the picture tool gives for the same file."""
    errors, label = [], "share"
    data = os.path.join(work, "share")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(os.path.join(data, "MyPictures"))
    with open(os.path.join(data, "MyPictures", "sunset.svg"), "w") as f:
        f.write(SUNSET)
    r = Run(game, work, "share", [], fresh=False)
    s = r.state(PLAYER, *START, "tap UIRoot/UILobby/Main/TopBar/SideMenuButton", "wait 0.5",
                "tap UIRoot/UISideMenu/Panel/MyPicturesButton", "wait 1", "wait-pictures", "wait 1.5",
                "tap UIRoot/UIMyPictures/List/Viewport/Content/Picture1/ShareButton", "wait 0.5")
    links = s["myPictures"]["links"]
    check(errors, label, links == [tool_link], f"the button's link is not the tool's: {[l[:80] for l in links]} / {tool_link[:80]}")
    check(errors, label, "The link to sunset is copied. Send it to a friend!" in json.dumps(s, ensure_ascii=False),
          "no toast saying the link was copied")
    r.end(errors, label)
    return errors


def big_link_solves(game, work, link):
    errors, label = [], "big puzzle"
    r, s, g = open_as_player(game, work, "big", link)
    check(errors, label, g.get("link") and g["link"]["pieces"] > 1500, f"not the big puzzle: {g.get('link')}")
    s = r.state("solve", "wait 8")
    check(errors, label, s["game"]["state"] == "Complete" and s["game"]["link"]["offered"], f"not solved: {s['game']['state']}")
    r.end(errors, label)
    return errors


def bad_links_are_told(game, work, link):
    errors = []
    cut = link[: len(link) - 9]
    newer = link.replace("#p1.", "#p2.")
    for label, bad, text in [("cut short", cut, "This puzzle link is damaged or cut short. Ask for the link again."),
                             ("newer", newer, "This puzzle was made with a newer version of Shardlands. Update the game to play it.")]:
        r, s, _ = open_as_player(game, work, "bad_" + label.replace(" ", "_"), bad)
        shown = json.dumps(s, ensure_ascii=False)
        check(errors, label, s["views"]["front"] == "UIBasicOneButtonPopup" and text in shown,
              f"no message: front {s['views']['front']}")
        s = r.state(f"tap {ONE_BUTTON}/Panel/OkButton", "wait 2")
        check(errors, label, s["views"]["front"] == "UILobby", f"not in the lobby after the message: {s['views']}")
        r.end(errors, label)
    # Not a link at all: refused before anything runs.
    p = subprocess.run([game, "--headless", "--script", "-", "not-a-link"], input="quit\n", capture_output=True, text=True, timeout=30)
    check(errors, "no link", p.returncode == 2 and 'unexpected argument "not-a-link"' in p.stderr, f"exit {p.returncode}: {p.stderr[-200:]}")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--big-link", required=True, help="a stored link of a puzzle too big for the finest grid")
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    picture = os.path.join(a.work, "sunset.svg")
    with open(picture, "w") as f:
        f.write(SUNSET)
    link, report = make_link(a.tool, picture, "--best", "42")
    plain, _ = make_link(a.tool, picture)
    print(report)
    errors = []
    if len(link) > 16384 or "#p1." not in link:
        errors.append(f"the tool's link: {len(link)} characters, {link[:80]}")
    with open(a.big_link) as f:
        big = f.read().strip()
    for step in (lambda: new_player_keeps_it(a.game, a.work, link), lambda: player_plays_the_lands(a.game, a.work, link),
                 lambda: share_button_makes_the_same_link(a.game, a.work, plain), lambda: big_link_solves(a.game, a.work, big),
                 lambda: bad_links_are_told(a.game, a.work, link)):
        errors += step()
    for e in errors:
        print("FAIL:", e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
