#!/usr/bin/env python3
"""The content checks find what they are for: each case plants one fault in a copy of the content
and the content plan, runs the check on the copy and expects it to fail naming the row or file.

Usage: content_checks_catch.py SOURCE_DIR. Exit 0 when every planted fault was named."""
import json, os, shutil, subprocess, sys, tempfile

source = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))


def replace_in(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def edit_json(path, change):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    change(data)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)


def stage(data, stage_id):
    return next(r for r in data if r["id"] == stage_id)


def rename_first_deco(scene):
    land = scene["objects"][0]
    ground = next(c for c in land["children"] if c["name"] == "Ground")
    decos = next(c for c in ground["children"] if c["name"] == "Decos")
    decos["children"][0]["name"] = "oak"


T, P, S, L = "content/tables/", "docs/content-plan.md", "content/resources/Scenes/", "content/resources/Layouts/"
cases = [
    # (check, what is planted, the texts the check must print)
    ("content_agrees", lambda r: edit_json(r + T + "Stage.json", lambda d: stage(d, 4).update(resource="oak")),
     ["stage 4: the content plan says 'tree', the table's resource 'oak'",
      "land 1 (Land_Meadow): the scene's decorations ['tree'"]),
    ("content_agrees", lambda r: replace_in(r + P, "| 7 | 1 | dog | ScriptPrince | Classic | 1f436 |\n", ""),
     ["stage 7: in the table but not in the content plan"]),
    ("content_agrees", lambda r: replace_in(r + P, "| 139 | 8 | dizzy | Normal | SilhouetteDrift |", "| 139 | 8 | dizzy | Normal | Classic |"),
     ["stage 139: the content plan says 'Classic', the table's kind 'SilhouetteDrift'"]),
    ("content_agrees", lambda r: replace_in(r + P, "| 8 | Land_Bay     | 3008 |", "| 8 | Land_Bay     | 3009 |"),
     ["land 8: the content plan says '3009', the table's landName '3008'"]),
    ("content_agrees", lambda r: edit_json(r + S + "Land_Meadow.json", rename_first_deco),
     ["land 1 (Land_Meadow): the scene's decorations ['oak'"]),
    ("generators_reproduce", lambda r: replace_in(r + S + "Land_Bay.json", '"name": "Ground"', '"name": "Grounds"'),
     ["resources/Scenes/Land_Bay.json: the generators now write it differently"]),
    ("generators_reproduce", lambda r: os.remove(r + L + "UICredits.json"),
     ["resources/Layouts/UICredits.json: written by a generator but not committed"]),
    ("generators_reproduce", lambda r: replace_in(r + S + "make_land_grove.py", '{"generator": GENERATOR,', '{"generator": "by hand",'),
     ["resources/Scenes/Land_Grove.json: written by content/resources/Scenes/make_land_grove.py but names 'by hand'"]),
]

failures = []
with tempfile.TemporaryDirectory(prefix="content-checks-") as tmp:
    for i, (check, plant, expected) in enumerate(cases):
        root = os.path.join(tmp, str(i)) + "/"
        shutil.copytree(os.path.join(source, "content"), root + "content")
        os.makedirs(root + "docs")
        shutil.copy(os.path.join(source, P), root + P)
        plant(root)
        run = subprocess.run([sys.executable, os.path.join(here, check + ".py"), root], capture_output=True, text=True)
        if run.returncode == 0:
            failures.append(f"case {i} ({check}): the planted fault passed")
        for text in expected:
            if text not in run.stdout:
                failures.append(f"case {i} ({check}): {text!r} not in what it printed:\n{run.stdout}{run.stderr}")
        shutil.rmtree(root)
for f in failures:
    print(f)
print(f"{len(cases)} planted faults, {len(failures)} missed")
sys.exit(1 if failures else 0)
