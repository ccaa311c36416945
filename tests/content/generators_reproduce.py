#!/usr/bin/env python3
"""Runs every content generator again (content/**/make_*.py) on a copy of content/ and
names each committed file that the generators would now write differently, or not at all, and
each JSON file a generator writes that does not name that generator in its "generator" member.

Usage: generators_reproduce.py SOURCE_DIR. Exit 0 when every generated file is as committed."""
import filecmp, json, os, shutil, subprocess, sys, tempfile

source = os.path.abspath(sys.argv[1])
content = os.path.join(source, "content")
failures = []
with tempfile.TemporaryDirectory(prefix="generators-") as tmp:
    copy = os.path.join(tmp, "content")
    shutil.copytree(content, copy)
    generators = sorted(
        os.path.relpath(os.path.join(d, f), copy)
        for d, _, files in os.walk(copy) for f in files if f.startswith("make_") and f.endswith(".py"))
    before = {}
    for d, _, files in os.walk(copy):
        for f in files:
            p = os.path.join(d, f)
            before[p] = os.stat(p).st_mtime_ns
    written_by = {}
    for g in generators:
        run = subprocess.run([sys.executable, os.path.join(copy, g)], cwd=tmp, capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{g} failed ({run.returncode}): {run.stderr.strip()[-400:]}")
        for d, _, files in os.walk(copy):
            for f in files:
                p = os.path.join(d, f)
                if p not in written_by and (p not in before or os.stat(p).st_mtime_ns != before[p]):
                    written_by[p] = "content/" + g
    for d, _, files in os.walk(copy):
        for f in files:
            p = os.path.join(d, f)
            rel = os.path.relpath(p, copy)
            if "__pycache__" in rel:
                continue
            if p in written_by and p.endswith(".json"):
                with open(p, encoding="utf-8") as fh:
                    named = json.load(fh).get("generator")
                if named != written_by[p]:
                    failures.append(f"{rel}: written by {written_by[p]} but names {named!r} as its generator")
            if p not in before:
                failures.append(f"{rel}: written by a generator but not committed")
            elif os.stat(p).st_mtime_ns != before[p] and not filecmp.cmp(p, os.path.join(content, rel), shallow=False):
                failures.append(f"{rel}: the generators now write it differently from the committed file")
for f in failures:
    print(f)
print(f"{len(generators)} generators run, {len(failures)} differences")
sys.exit(1 if failures else 0)
