#!/usr/bin/python3
"""What a player downloads before the browser build's first screen: each file of build/web/site
as served and compressed with brotli (what a web server sends to a browser that accepts it), the
total against the goal, what comes later (site/later/: each music track, fetched the first time it
plays), and what the data pack holds by folder.

usage: bench/web_size.py [SITE]      (default build/web/site; scripts/web.sh builds it)
"""
import os
import subprocess
import sys

GOAL = 8 * 1000 * 1000            # bytes, brotli, before the first screen
FIRST_SCREEN = ["index.html", "shell.js", "shardlands.js", "shardlands.wasm", "shardlands.data.js",
                "shardlands.data", "manifest.webmanifest", "icon-256.png"]


def brotli_size(path):
    out = subprocess.run(["brotli", "-c", "-q", "9", path], check=True, capture_output=True).stdout
    return len(out)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
    if not os.path.isfile(os.path.join(site, "shardlands.wasm")):
        sys.exit(f"web_size: {site} has no build (bash scripts/web.sh)")
    total_raw = total_br = 0
    print(f"{'file':28} {'bytes':>12} {'brotli':>12}")
    for name in FIRST_SCREEN:
        path = os.path.join(site, name)
        raw, br = os.path.getsize(path), brotli_size(path)
        total_raw += raw
        total_br += br
        print(f"{name:28} {raw:12,} {br:12,}")
    print(f"{'before the first screen':28} {total_raw:12,} {total_br:12,}  (goal {GOAL:,}: "
          f"{'within' if total_br <= GOAL else 'over'})")
    later = os.path.join(site, "later")
    later_raw = later_br = count = 0
    for root, _dirs, files in os.walk(later):
        for f in files:
            path = os.path.join(root, f)
            later_raw += os.path.getsize(path)
            later_br += brotli_size(path)
            count += 1
    print(f"{'later, when first played':28} {later_raw:12,} {later_br:12,}  ({count} files in later/)")
    stage = os.path.join(os.path.dirname(os.path.abspath(site)), "stage", "root")
    if os.path.isdir(stage):
        print("\nthe data pack by folder (bytes before compression):")
        sizes = {}
        for root, _dirs, files in os.walk(stage):
            rel = os.path.relpath(root, stage).split(os.sep)
            key = "/".join(rel[:3]) if rel[0] != "." else "."
            for f in files:
                sizes[key] = sizes.get(key, 0) + os.path.getsize(os.path.join(root, f))
        for key, size in sorted(sizes.items(), key=lambda kv: -kv[1]):
            print(f"  {key:40} {size:12,}")


if __name__ == "__main__":
    main()
