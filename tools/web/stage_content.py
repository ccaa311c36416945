#!/usr/bin/python3
"""Puts together what the browser build packs into its data file, in a folder laid out as the
page's file system will be:

  res/generated/   the resources a desktop build generated (tables, pictures, art)
  res/content/     content/resources as it stands (layouts, scenes, models, sounds, music)
  res/icu/         ICU's data cut down to what line breaking reads
  usr/share/fonts/ the fonts of Fonts/fonts.json, at the paths it names, cut down to the
                   characters the game's texts use
  res/later.json   what is left out of the data file and fetched when the game first asks for
                   it (the music: a track is only needed once it plays), with those files put in
                   the site's folder beside the page (--later-out, as later/<path>)

Every step says what it did; a missing input is an error with its name.

usage: stage_content.py --generated DIR --content DIR --strings FILE --tables DIR --icu-data FILE
                        --out DIR --later-out DIR [--whole-fonts]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

# What line breaking opens in ICU's data: the break rules, the bundle that names them, and the
# dictionary of the one language of the game that needs one (Thai). The bundle names the other
# languages' dictionaries too; those are left out on purpose (--ignore-deps).
ICU_ITEMS_PREFIXES = ("brkitr/line",)
ICU_ITEMS = ("brkitr/root.res", "brkitr/res_index.res", "brkitr/ja.res", "brkitr/thaidict.dict", "uemoji.icu")


def fail(message):
    print(f"stage_content: {message}", file=sys.stderr)
    sys.exit(1)


def copy_tree(source, target):
    """Hard links where the disk allows (the packer only reads), else copies."""
    if not os.path.isdir(source):
        fail(f"{source} is not a folder")
    count = 0
    for root, _dirs, files in os.walk(source):
        rel = os.path.relpath(root, source)
        os.makedirs(os.path.join(target, rel), exist_ok=True)
        for name in files:
            src = os.path.join(root, name)
            dst = os.path.join(target, rel, name)
            if os.path.exists(dst):
                os.remove(dst)
            try:
                os.link(src, dst)
            except OSError:
                shutil.copy2(src, dst)
            count += 1
    return count


def text_characters(strings_file, extra_folders):
    """Every character of every language's text, and of the content's own JSON (names, labels),
    with printable ASCII and Latin-1 always (the player types names and addresses)."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    chars |= set("\u2026\u2013\u2014\u2018\u2019\u201C\u201D\u00B7\u2022\u00D7")
    with open(strings_file, encoding="utf-8") as f:
        for row in json.load(f):
            for value in row.values():
                if isinstance(value, str):
                    chars |= set(value)
    for folder in extra_folders:
        for root, _dirs, files in os.walk(folder):
            for name in files:
                if name.endswith(".json"):
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        chars |= set(f.read())
    return {c for c in chars if c.isprintable() or c == " "}


def used_fonts(manifest):
    """(file, face) for the first existing file of every entry, as the game picks them."""
    with open(manifest, encoding="utf-8") as f:
        fonts = json.load(f)["fonts"]
    picked = {}
    for name, entry in fonts.items():
        found = next((p for p in entry["files"] if os.path.exists(p)), None)
        if not found:
            fail(f"none of the files of font {name} exist: {entry['files']} (scripts/install-deps.sh installs them)")
        picked.setdefault(found, set()).add(int(entry.get("face", 0)))
    return picked


def subset_font(source, faces, target, chars):
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont

    options = subset.Options()
    options.layout_features = ["*"]      # shaping (Thai marks, CJK forms) keeps every feature
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False              # the game draws at many sizes from outlines
    text = "".join(sorted(chars))
    if source.lower().endswith(".ttc"):
        collection = TTCollection(source)
        # The faces the game opens keep their index; faces after the last one used are dropped.
        kept = collection.fonts[: max(faces) + 1]
        for index, font in enumerate(kept):
            sub = subset.Subsetter(options)
            sub.populate(text=text if index in faces else " ")
            sub.subset(font)
        collection.fonts = kept
        collection.save(target)
    else:
        font = TTFont(source)
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        font.save(target)


def stage_fonts(manifest, out, chars, whole):
    total_in = total_out = 0
    for source, faces in sorted(used_fonts(manifest).items()):
        target = os.path.join(out, source.lstrip("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if whole:
            shutil.copy2(source, target)
        else:
            subset_font(source, faces, target, chars)
        total_in += os.path.getsize(source)
        total_out += os.path.getsize(target)
        print(f"stage_content: font {source} (faces {sorted(faces)}): "
              f"{os.path.getsize(source) // 1024} KiB -> {os.path.getsize(target) // 1024} KiB")
    print(f"stage_content: fonts {total_in // 1024} KiB -> {total_out // 1024} KiB for {len(chars)} characters")


def stage_icu(icu_data, out):
    if not os.path.isfile(icu_data):
        fail(f"ICU's data {icu_data} is missing (scripts/web-libs.sh puts it there)")
    icupkg = shutil.which("icupkg") or "/usr/sbin/icupkg"
    if not os.path.exists(icupkg):
        fail("icupkg is missing (Debian's icu-devtools)")
    listed = subprocess.run([icupkg, "-l", icu_data], check=True, capture_output=True, text=True).stdout.split()
    items = [i for i in listed if i in ICU_ITEMS or i.startswith(ICU_ITEMS_PREFIXES)]
    missing = [i for i in ICU_ITEMS if i not in listed]
    if missing:
        fail(f"ICU's data lacks {missing}")
    work = os.path.join(out, "..", "icu-work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "items.txt"), "w") as f:
        f.write("\n".join(items) + "\n")
    name = os.path.basename(icu_data)               # icudt72l.dat: the name ICU looks for
    subprocess.run([icupkg, "-x", os.path.join(work, "items.txt"), "-d", work, icu_data], check=True)
    target_dir = os.path.join(out, "res", "icu")
    os.makedirs(target_dir, exist_ok=True)
    target = os.path.join(target_dir, name)
    if os.path.exists(target):
        os.remove(target)
    subprocess.run([icupkg, "--ignore-deps", "-a", os.path.join(work, "items.txt"), "-s", work, "new", target], check=True)
    shutil.rmtree(work, ignore_errors=True)
    print(f"stage_content: ICU data {os.path.getsize(icu_data) // 1024} KiB -> "
          f"{os.path.getsize(target) // 1024} KiB ({len(items)} items)")


# Folders of the content (under res/content) that the first screen does not need: left out of the
# data file, each file fetched from the site the first time the game reads it.
LATER_FOLDERS = ("Music",)


def stage_later(out, later_out):
    """Moves the LATER_FOLDERS out of the staged tree into later_out/<path in the page> and lists
    them in res/later.json: the page's path, the address relative to the page, the size."""
    if os.path.isdir(later_out):
        shutil.rmtree(later_out)
    listing = []
    for folder in LATER_FOLDERS:
        source = os.path.join(out, "res", "content", folder)
        if not os.path.isdir(source):
            fail(f"{source} is missing: the content has no {folder} folder")
        for root, _dirs, files in os.walk(source):
            for name in sorted(files):
                staged = os.path.join(root, name)
                rel = os.path.relpath(staged, out).replace(os.sep, "/")
                target = os.path.join(later_out, rel)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.move(staged, target)
                listing.append({"file": "/" + rel, "address": "later/" + rel, "bytes": os.path.getsize(target)})
        shutil.rmtree(source)
    with open(os.path.join(out, "res", "later.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=1)
        f.write("\n")
    total = sum(e["bytes"] for e in listing)
    print(f"stage_content: {len(listing)} files ({total // 1024} KiB) come later, from {later_out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--generated", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--strings", required=True)
    parser.add_argument("--tables", required=True, help="the tables' sources (stage and land names)")
    parser.add_argument("--icu-data", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--later-out", required=True, help="the site's folder for what is fetched later")
    parser.add_argument("--whole-fonts", action="store_true", help="copy the fonts whole (quicker, far larger)")
    args = parser.parse_args()

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    n = copy_tree(args.generated, os.path.join(args.out, "res", "generated"))
    print(f"stage_content: {n} generated files from {args.generated}")
    n = copy_tree(args.content, os.path.join(args.out, "res", "content"))
    print(f"stage_content: {n} content files from {args.content}")
    chars = text_characters(args.strings, [args.tables, os.path.join(args.content, "Layouts")])
    stage_fonts(os.path.join(args.content, "Fonts", "fonts.json"), args.out, chars, args.whole_fonts)
    stage_icu(args.icu_data, args.out)
    stage_later(args.out, args.later_out)


if __name__ == "__main__":
    main()
