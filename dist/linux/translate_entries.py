#!/usr/bin/env python3
"""Adds the game's own translations to the desktop entry and the AppStream metainfo.

    translate_entries.py STRINGS.json DESKTOP_IN DESKTOP_OUT METAINFO_IN METAINFO_OUT

The name stays "Shardlands" in every language (it is the game's name); the generic name, the
summary and the keywords come from the localisation table (keys 2432, 2430 and 2431), one entry per
language the game speaks, under the locale code desktops use.
"""
import json
import sys
from xml.sax.saxutils import escape

# The game's language columns and the locale codes of desktop entries and AppStream.
LOCALES = {"Kr": "ko", "Jp": "ja", "Cn": "zh_CN", "Tw": "zh_TW", "Vn": "vi", "Th": "th", "Ru": "ru",
           "Id": "id", "It": "it", "Pt": "pt", "Tr": "tr", "Hi": "hi", "De": "de", "My": "ms", "Es": "es",
           "Fr": "fr"}
GENERIC_NAME, SUMMARY, KEYWORDS = 2432, 2430, 2431


def main():
    strings, desktop_in, desktop_out, meta_in, meta_out = sys.argv[1:6]
    with open(strings, encoding="utf-8") as f:
        rows = {row["Idx"]: row for row in json.load(f)}
    for key in (GENERIC_NAME, SUMMARY, KEYWORDS):
        missing = [lang for lang in ["En", *LOCALES] if not rows.get(key, {}).get(lang)]
        if missing:
            sys.exit(f"translate_entries: text {key} has no {', '.join(missing)}")

    # The desktop entry: the English lines as they stand, each followed by its translations.
    lines = []
    with open(desktop_in, encoding="utf-8") as f:
        for line in f.read().splitlines():
            lines.append(line)
            field = line.split("=", 1)[0]
            key = {"GenericName": GENERIC_NAME, "Comment": SUMMARY, "Keywords": KEYWORDS}.get(field)
            if key is None:
                continue
            for lang, locale in LOCALES.items():
                value = rows[key][lang]
                if field == "Keywords" and not value.endswith(";"):
                    value += ";"
                lines.append(f"{field}[{locale}]={value}")
    with open(desktop_out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    # The metainfo: translated summaries after the English one, translated keywords in a block.
    with open(meta_in, encoding="utf-8") as f:
        meta = f.read()
    summary_en = f"  <summary>{escape(rows[SUMMARY]['En'])}</summary>\n"
    if summary_en not in meta:
        sys.exit("translate_entries: the metainfo's summary is not text 2430's English")
    summaries = "".join(f'  <summary xml:lang="{locale}">{escape(rows[SUMMARY][lang])}</summary>\n'
                        for lang, locale in LOCALES.items())
    keywords = "  <keywords>\n"
    for lang, locale in [("En", None), *LOCALES.items()]:
        attr = f' xml:lang="{locale}"' if locale else ""
        for word in filter(None, rows[KEYWORDS][lang].split(";")):
            keywords += f"    <keyword{attr}>{escape(word)}</keyword>\n"
    keywords += "  </keywords>\n"
    meta = meta.replace(summary_en, summary_en + summaries, 1)
    meta = meta.replace("  <launchable", keywords + "  <launchable", 1)
    with open(meta_out, "w", encoding="utf-8") as f:
        f.write(meta)


if __name__ == "__main__":
    main()
