#!/usr/bin/env python3
"""Checks that what is written in more than one place says the same everywhere, and names the row
that differs: the stage and land tables (content/tables), the content plan's lists of lands and
stages (docs/content-plan.md: a land's scene, text keys and use; a stage's land, picture, condition
and kind of play), and each land scene's decorations
(the children of the object its LandController names as "decoRoot": one per Deco stage of the land,
named after the stage's resource, in table order).

Usage: content_agrees.py SOURCE_DIR. Exit 0 when they all agree."""
import json, os, re, sys

source = os.path.abspath(sys.argv[1])
problems = []


def table(name):
    with open(os.path.join(source, "content", "tables", name + ".json")) as f:
        return json.load(f)


def plan_rows(heading):
    """The rows of the first table under the plan's heading, as lists of cell texts."""
    with open(os.path.join(source, "docs", "content-plan.md")) as f:
        lines = f.read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("## ") and l[3:].startswith(heading))
    rows, seen = [], False
    for l in lines[start + 1:]:
        if l.startswith("## "):
            break
        if l.startswith("|"):
            seen = True
            cells = [c.strip() for c in l.strip().strip("|").split("|")]
            if cells[0].isdigit():
                rows.append(cells)
        elif seen and rows:
            break
    return rows


def compare(kind, plan, tab, fields):
    """plan: rows of the plan; tab: the table's records; fields: (plan column, table member, how the
    plan writes the member's value)."""
    by_id = {str(r["id"]): r for r in tab}
    plan_ids = [row[0] for row in plan]
    for row in plan:
        rec = by_id.get(row[0])
        if rec is None:
            problems.append(f"content-plan {kind} {row[0]}: not in the {kind} table")
            continue
        for column, member, written in fields:
            if row[column] != written(rec):
                problems.append(f"{kind} {row[0]}: the content plan says {row[column]!r}, the table's {member} {written(rec)!r}")
    for rec in tab:
        if str(rec["id"]) not in plan_ids:
            problems.append(f"{kind} {rec['id']}: in the table but not in the content plan")


lands, stages = table("Land"), table("Stage")


def as_text(member):
    return lambda rec: str(rec[member])


compare("land", plan_rows("Lands"), lands, [(1, "resource", as_text("resource")), (2, "landName", as_text("landName")),
                                           (3, "landDesc", as_text("landDesc")),
                                           (4, "isUse", lambda rec: "yes" if rec["isUse"] else "no")])
compare("stage", plan_rows("Stages"), stages, [(1, "landId", as_text("landId")), (2, "resource", as_text("resource")),
                                              (3, "stageCondition", as_text("stageCondition")),
                                              (4, "kind", lambda rec: rec.get("kind", "Classic"))])




def find(obj, path):
    """The object at "/A/B/C" below the scene's roots."""
    parts = [p for p in path.split("/") if p]
    level = obj
    for p in parts:
        level = next((c for c in level if c.get("name") == p), None)
        if level is None:
            return None
        if p != parts[-1]:
            level = level.get("children", [])
    return level


def deco_root(scene):
    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "LandController" and "decoRoot" in c:
                return c["decoRoot"]
        for ch in o.get("children", []):
            r = walk(ch)
            if r:
                return r
        return None
    for o in scene["objects"]:
        r = walk(o)
        if r:
            return r
    return None


for land in lands:
    path = os.path.join(source, "content", "resources", "Scenes", land["resource"] + ".json")
    if not os.path.exists(path):
        if land.get("isUse"):
            problems.append(f"land {land['id']}: no scene {land['resource']}")
        continue
    with open(path) as f:
        scene = json.load(f)
    ref = deco_root(scene)
    holder = find(scene["objects"], ref.lstrip("@")) if ref else None
    if holder is None:
        problems.append(f"land {land['id']} ({land['resource']}): no decoration holder")
        continue
    in_scene = [c.get("name") for c in holder.get("children", [])]
    in_table = [s["resource"] for s in stages if s["landId"] == land["id"] and s["stageCondition"] == "Deco"]
    if in_scene != in_table:
        problems.append(f"land {land['id']} ({land['resource']}): the scene's decorations {in_scene} "
                        f"are not the Deco stages' resources {in_table}")

for p in problems:
    print(p)
print(f"{len(lands)} lands and {len(stages)} stages compared, {len(problems)} differences")
sys.exit(1 if problems else 0)
