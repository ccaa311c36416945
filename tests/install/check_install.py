#!/usr/bin/env python3
"""Checks the game as a player gets it: installed into a prefix, or packed as a .deb.

    check_install.py --build DIR --work DIR --version V --app-id ID --icon-sizes 16,24,... STEP

STEP is one of:
  prefix    cmake --install DIR --prefix WORK/prefix; every file where a desktop looks for it
  play      the installed binary: --version, then a headless script (--script FILE) from a folder
            far from the build, which must solve the first stage from the prefix's content only;
            with the content taken away it must stop with a clear message instead
  validate  desktop-file-validate and appstreamcli validate on the installed entry and metainfo
  deb       cpack -G DEB into WORK/deb; the package's files, and dependencies without -dev packages

Exits 77 (skipped) when a tool that a step needs is not installed.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

SKIP = 77


class Failure(Exception):
    pass


def run(cmd, **kw):
    proc = subprocess.run(cmd, capture_output=True, text=True, **kw)
    return proc


def need(tool):
    path = shutil.which(tool)
    if not path:
        print(f"SKIPPED: {tool} is not installed (scripts/install-deps.sh installs it)")
        sys.exit(SKIP)
    return path


def expected_files(a):
    """Paths relative to the prefix (or to / of the package, under usr/)."""
    files = [
        "games/shardlands", "bin/shardlands-data", "bin/shardlands-picture",
        "share/applications/shardlands.desktop",
        "share/man/man6/shardlands.6.gz", "share/man/man1/shardlands-data.1.gz", "share/man/man1/shardlands-picture.1.gz",
        "share/doc/shardlands/copyright", "share/doc/shardlands/changelog.gz",
        "share/icons/hicolor/scalable/apps/shardlands.svg",
        f"share/metainfo/{a.app_id}.metainfo.xml",
        "share/doc/shardlands/CREDITS",
        # packed tables, the rendered logo, and source assets of every kind
        "share/shardlands/resources/Table/Stage.txt",
        "share/shardlands/resources/Table/String.txt",
        "share/shardlands/resources/UI/logo.png",
        "share/shardlands/resources/UI/panel.png",
        "share/shardlands/resources/UI/icon_close.png",
        "share/shardlands/resources/Model2D/apple.gltf",
        "share/shardlands/resources/Fonts/fonts.json",
        "share/shardlands/resources/Sound/bank.json",
        "share/shardlands/resources/Scenes/Land_Meadow.json",
    ]
    files += [f"share/icons/hicolor/{s}x{s}/apps/shardlands.png" for s in a.icon_sizes.split(",")]
    return files


# Files that belong to the source tree only and must not be installed.
NOT_INSTALLED = ("share/shardlands/resources/Scenes/make_flow_content.py",
                 "share/shardlands/resources/Scenes/make_lands.py",
                 "share/shardlands/resources/Scenes/land_parts.py",
                 "share/shardlands/resources/Layouts/make_menu_layouts.py")


def prefix_dir(a):
    return os.path.join(a.work, "prefix")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def step_prefix(a):
    prefix = prefix_dir(a)
    shutil.rmtree(prefix, ignore_errors=True)
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    proc = run(["cmake", "--install", a.build, "--prefix", prefix], env=env)
    if proc.returncode != 0:
        raise Failure("cmake --install failed:\n" + proc.stdout + proc.stderr)
    missing = [f for f in expected_files(a) if not os.path.isfile(os.path.join(prefix, f))]
    if missing:
        raise Failure("not installed: " + ", ".join(missing))
    stray = [f for f in NOT_INSTALLED if os.path.exists(os.path.join(prefix, f))]
    if stray:
        raise Failure("installed but only for the source tree: " + ", ".join(stray))
    for f in ("games/shardlands", "bin/shardlands-data", "bin/shardlands-picture"):
        if not os.access(os.path.join(prefix, f), os.X_OK):
            raise Failure(f"{f} is not executable")
    for s in a.icon_sizes.split(","):
        size = png_size(os.path.join(prefix, f"share/icons/hicolor/{s}x{s}/apps/shardlands.png"))
        if size != (int(s), int(s)):
            raise Failure(f"the {s}x{s} icon is {size[0]}x{size[1]}")
    # The menu entry starts the installed binary by name and shows the installed icon.
    with open(os.path.join(prefix, "share/applications/shardlands.desktop"), encoding="utf-8") as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    if not os.path.isfile(os.path.join(prefix, "games", entry.get("Exec", "").split(" ")[0])):
        raise Failure(f"the menu entry runs {entry.get('Exec')!r}, which is not in games/")
    if entry.get("Icon") != "shardlands":
        raise Failure(f"the menu entry shows the icon {entry.get('Icon')!r}, the installed one is 'shardlands'")
    print(f"installed {len(expected_files(a))} expected files into {prefix}")


def game_env():
    env = dict(os.environ)
    # Nothing may point the game at other content than its own.
    env.pop("SHARDLANDS_RESOURCES", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def step_play(a):
    prefix = prefix_dir(a)
    game = os.path.join(prefix, "games", "shardlands")
    if not os.path.isfile(game):
        raise Failure(f"{game} is missing: install.prefix did not run")
    proc = run([game, "--version"], env=game_env(), timeout=30)
    if proc.returncode != 0 or proc.stdout.strip() != f"shardlands {a.version}":
        raise Failure(f"--version printed {proc.stdout!r} (exit {proc.returncode}), expected 'shardlands {a.version}'")

    run_dir = os.path.join(a.work, "play")
    shutil.rmtree(run_dir, ignore_errors=True)
    os.makedirs(run_dir)
    state_path = os.path.join(run_dir, "state.json")
    script_path = os.path.join(run_dir, "script.txt")
    with open(a.script, encoding="utf-8") as f:
        script = f.read().replace("STATE", state_path)
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    data_dir = os.path.join(run_dir, "data")
    # Run from the data folder and by the name on PATH, as a menu entry would start it.
    env = game_env()
    env["PATH"] = os.path.join(prefix, "games") + os.pathsep + env.get("PATH", "")
    proc = run(["shardlands", "--headless", "--data-dir", data_dir, "--script", script_path, "--lang", "En"],
               env=env, cwd=run_dir, timeout=240)
    if proc.returncode != 0:
        raise Failure(f"the installed game exited with {proc.returncode}:\n{proc.stdout}{proc.stderr}")
    with open(state_path, encoding="utf-8") as f:
        state = json.load(f)

    errors = []
    resources = os.path.realpath(os.path.join(prefix, "share", "shardlands", "resources"))
    roots = state.get("resources", {}).get("roots")
    if state.get("resources", {}).get("installed") is not True:
        errors.append(f"the game does not see itself as installed: {state.get('resources')}")
    if not roots or any(os.path.realpath(r) != resources for r in roots):
        errors.append(f"content roots {roots}, expected only {resources}")
    game_state = state.get("game", {})
    if game_state.get("stageId") != 1 or game_state.get("state") != "Complete":
        errors.append(f"game: stage {game_state.get('stageId')} in state {game_state.get('state')}, expected stage 1 Complete")
    star = state.get("user", {}).get("stages", {}).get("1", {}).get("star", 0)
    if star < 1:
        errors.append(f"stage 1 has {star} stars after solving it")
    # Saves and preferences go to the data folder, never under the prefix.
    if not os.path.isdir(os.path.join(data_dir, "persistent")):
        errors.append(f"nothing was saved under the data folder {data_dir}")
    if errors:
        raise Failure("\n".join(errors))

    # Without its content the installed game says so and stops; it must not find a build tree.
    moved = resources + ".away"
    os.rename(resources, moved)
    try:
        proc = run([game, "--headless", "--data-dir", data_dir, "--script", script_path], env=game_env(), timeout=60)
    finally:
        os.rename(moved, resources)
    if proc.returncode == 0 or "content is missing" not in proc.stderr:
        raise Failure(f"without share/shardlands/resources the game exited {proc.returncode}:\n{proc.stderr}")
    print(f"the installed game solved stage 1 with content from {resources} only")


def step_validate(a):
    desktop = need("desktop-file-validate")
    appstream = need("appstreamcli")
    prefix = prefix_dir(a)
    entry = os.path.join(prefix, "share/applications/shardlands.desktop")
    metainfo = os.path.join(prefix, f"share/metainfo/{a.app_id}.metainfo.xml")
    errors = []
    proc = run([desktop, entry])
    # desktop-file-validate prints hints with a zero exit: any output is a finding.
    if proc.returncode != 0 or proc.stdout.strip() or proc.stderr.strip():
        errors.append(f"desktop-file-validate {entry}:\n{proc.stdout}{proc.stderr}")
    # --no-net: the tests stay off the network (it would fetch the screenshot addresses).
    proc = run([appstream, "validate", "--no-net", "--pedantic", "--explain", metainfo])
    if proc.returncode != 0:
        errors.append(f"appstreamcli validate {metainfo}:\n{proc.stdout}{proc.stderr}")
    if errors:
        raise Failure("\n".join(errors))
    print(proc.stdout.strip())
    print("the desktop entry and the metainfo are valid")


def step_deb(a):
    need("dpkg-deb")
    need("dpkg-shlibdeps")
    out = os.path.join(a.work, "deb")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    proc = run(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(a.build, "CPackConfig.cmake")],
               cwd=a.build, timeout=280)
    if proc.returncode != 0:
        raise Failure("cpack failed:\n" + proc.stdout + proc.stderr)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1 or not debs[0].startswith(f"shardlands_{a.version}_"):
        raise Failure(f"expected one shardlands_{a.version}_<arch>.deb, found {debs}")
    deb = os.path.join(out, debs[0])

    listing = run(["dpkg-deb", "-c", deb]).stdout
    paths = {line.split()[-1].lstrip(".").lstrip("/") for line in listing.splitlines() if line.strip()}
    missing = [f for f in expected_files(a) if f"usr/{f}" not in paths]
    errors = []
    if missing:
        errors.append("not in the package: " + ", ".join(missing))

    fields = {}
    for key in ("Package", "Version", "Section", "Depends", "Recommends"):
        fields[key] = run(["dpkg-deb", "-f", deb, key]).stdout.strip()
    if fields["Package"] != "shardlands" or fields["Version"] != a.version:
        errors.append(f"package {fields['Package']} {fields['Version']}, expected shardlands {a.version}")
    depends = [d.strip().split()[0] for alt in fields["Depends"].split(",") for d in alt.split("|")]
    for wanted in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libepoxy0",
                   "libssl3", "libgl1", "libegl1", "fonts-noto-core", "fonts-noto-cjk"):
        if wanted not in depends:
            errors.append(f"Depends lacks {wanted}: {fields['Depends']}")
    dev = [d for d in depends if d.endswith("-dev")]
    if dev:
        errors.append(f"Depends names development packages: {dev}")
    # What a distribution would ask of the package: lintian finds no error and no warning.
    lintian = shutil.which("lintian")
    if lintian:
        proc = run([lintian, "--no-tag-display-limit", deb], timeout=280)
        findings = [line for line in proc.stdout.splitlines() if line.startswith(("E:", "W:"))]
        if findings or proc.returncode not in (0, 1):
            errors.append("lintian:\n  " + "\n  ".join(findings or [proc.stdout + proc.stderr]))
        print("lintian: " + (proc.stdout.strip() or "no findings"))
    else:
        errors.append("lintian is not installed (scripts/install-deps.sh installs it)")
    if errors:
        raise Failure("\n".join(errors))
    print(f"{deb}\nDepends: {fields['Depends']}\nRecommends: {fields['Recommends']}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--app-id", required=True)
    ap.add_argument("--icon-sizes", required=True)
    ap.add_argument("--script")
    ap.add_argument("step", choices=("prefix", "play", "validate", "deb"))
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    try:
        {"prefix": step_prefix, "play": step_play, "validate": step_validate, "deb": step_deb}[a.step](a)
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
