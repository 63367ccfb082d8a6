#!/usr/bin/env python3
"""Writes the desktop entry and the AppStream metainfo of the game (packaging/) with their translations, taken from
the game's own catalogues (content/locale/<code>.json, keyed by the English text), so a desktop shows the same words
as the game. Run from the repository root after changing a catalogue:  python3 tools/make_desktop_files.py
--check only compares (the test suite runs it) and fails when a file is out of date.
"""
import json
import pathlib
import sys
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
APP_ID = "io.tendrils.Tendrils"
LOCALE = ROOT / "content" / "locale"
DESKTOP = ROOT / "packaging" / f"{APP_ID}.desktop"
METAINFO = ROOT / "packaging" / f"{APP_ID}.metainfo.xml.in"

GENERIC_NAME = "Arcade game"
SUMMARY = "Steer a many-legged creature through a town; its legs hunt on their own"
LANGUAGES = ["fr", "es", "de", "pt_BR", "it"]
HOMEPAGE = "https://tendrils.io/"
BUGS = "https://tendrils.io/bugs"

# The screenshots the package build makes with the game's own --screenshot (debian/rules), published beside the
# homepage under the same names.
SCREENSHOTS = [
    ("start-en.png", "The start screen: the creature in the town and the three upgrade cards"),
    ("start-fr.png", "The start screen in French"),
]

RELEASES = [
    ("@PROJECT_VERSION@", "2027-01-02",
     ["The first packaged release: the town and its crowd, the boss fight, upgrades between levels and the settings "
      "panel.",
      "The game speaks English, French, Spanish, German, Brazilian Portuguese and Italian, chosen from the "
      "system's language."]),
]


def catalogues():
    return {code: json.loads((LOCALE / f"{code}.json").read_text(encoding="utf-8")) for code in LANGUAGES}


def translated(key, cats):
    return [(code, cats[code][key]) for code in LANGUAGES if cats[code].get(key) and cats[code][key] != key]


def desktop(cats):
    lines = ["[Desktop Entry]", "Type=Application", "Name=Tendrils", f"GenericName={GENERIC_NAME}"]
    lines += [f"GenericName[{code}]={text}" for code, text in translated(GENERIC_NAME, cats)]
    lines.append(f"Comment={SUMMARY}")
    lines += [f"Comment[{code}]={text}" for code, text in translated(SUMMARY, cats)]
    lines += ["Exec=tendrils", f"Icon={APP_ID}", "Terminal=false", "Categories=Game;ArcadeGame;",
              "Keywords=arcade;creature;tentacles;boss;", "StartupNotify=true", f"StartupWMClass={APP_ID}"]
    return "\n".join(lines) + "\n"


def metainfo(cats):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/make_desktop_files.py from the game's catalogues; edit that script. -->",
           '<component type="desktop-application">',
           f"  <id>{APP_ID}</id>",
           "  <metadata_license>CC0-1.0</metadata_license>",
           "  <project_license>LicenseRef-proprietary</project_license>",
           "  <name>Tendrils</name>",
           f"  <summary>{escape(SUMMARY)}</summary>"]
    out += [f'  <summary xml:lang="{code}">{escape(text)}</summary>' for code, text in translated(SUMMARY, cats)]
    # The validator of this distribution (AppStream 0.16) knows the developer by <developer_name>; the newer
    # <developer> block is reported as an unknown tag.
    out += ["  <developer_name>The Tendrils developers</developer_name>",
            "  <description>",
            "    <p>",
            "      Drag to steer a purple alien creature through a small town. Its tentacle legs step over the ground by",
            "      themselves and strike the humans within reach whenever its alien power is high enough. Every kill adds a",
            "      weapon to the loot and a coin to the purse. When the countdown runs out, the town gives way to a boss arena",
            "      and the gathered weapons fly at the boss.",
            "    </p>",
            "    <p>Buy a longer countdown, a faster creature and a stronger attack between levels; progress is kept.</p>",
            "  </description>",
            f'  <launchable type="desktop-id">{APP_ID}.desktop</launchable>',
            f'  <url type="homepage">{HOMEPAGE}</url>',
            f'  <url type="bugtracker">{BUGS}</url>',
            "  <categories>",
            "    <category>Game</category>",
            "    <category>ArcadeGame</category>",
            "  </categories>",
            "  <supports>",
            "    <control>pointing</control>",
            "    <control>touch</control>",
            "    <control>keyboard</control>",
            "    <control>gamepad</control>",
            "  </supports>",
            "  <screenshots>"]
    for index, (name, caption) in enumerate(SCREENSHOTS):
        kind = ' type="default"' if index == 0 else ""
        out += [f"    <screenshot{kind}>",
                f"      <caption>{escape(caption)}</caption>",
                f'      <image type="source" width="440" height="960">{HOMEPAGE}screenshots/{name}</image>',
                "    </screenshot>"]
    out += ["  </screenshots>",
            '  <content_rating type="oars-1.1">',
            # Humans are struck and carried off by the legs, and kills leave red splats on the ground.
            '    <content_attribute id="violence-cartoon">moderate</content_attribute>',
            '    <content_attribute id="violence-bloodshed">mild</content_attribute>',
            "  </content_rating>",
            "  <provides>",
            "    <binary>tendrils</binary>",
            "  </provides>",
            "  <releases>"]
    for version, date, notes in RELEASES:
        out += [f'    <release version="{version}" date="{date}">',
                "      <description>"]
        out += [f"        <p>{escape(note)}</p>" for note in notes]
        out += ["      </description>", "    </release>"]
    out += ["  </releases>", "</component>"]
    return "\n".join(out) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    cats = catalogues()
    stale = []
    for path, text in ((DESKTOP, desktop(cats)), (METAINFO, metainfo(cats))):
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.relative_to(ROOT))
        else:
            path.write_text(text, encoding="utf-8")
            print(f"make_desktop_files: wrote {path.relative_to(ROOT)}")
    if stale:
        print("make_desktop_files: out of date (run python3 tools/make_desktop_files.py): " +
              ", ".join(str(p) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
