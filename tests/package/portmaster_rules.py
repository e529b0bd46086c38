#!/usr/bin/env python3
"""PortMaster's packaging rules, as its port repository's release tools apply
them, held against the port in both forms that tools/make-port makes:
  portmaster_rules.py submission ports/PORT   the folder for the repository
  portmaster_rules.py zip PORT.zip            the zip that PortMaster installs
Prints "ok: RULE" or "FAILED: RULE" for each rule; exits 1 if any failed.
"""
import json
import re
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

GENRES = {"action", "adventure", "arcade", "casino/card", "fps", "platformer", "puzzle", "racing", "rhythm", "rpg",
          "simulation", "sports", "strategy", "visual novel", "other"}
ARCHES = {"aarch64", "armhf", "x86_64"}
# port.json in format version 4: each field and the types it may take.
ROOT_FIELDS = {"version": int, "name": str, "items": list, "items_opt": (list, type(None)), "attr": dict}
ATTR_FIELDS = {"title": str, "porter": list, "desc": str, "inst": str, "genres": list, "image": dict, "rtr": bool,
               "exp": bool, "runtime": list, "reqs": list, "arch": list, "min_glibc": str}
# The repository refuses files larger than this.
LARGEST_FILE = 90 * 1024 * 1024

failures = 0


def check(what, passed):
    global failures
    print(("ok: " if passed else "FAILED: ") + what)
    failures += 0 if passed else 1


def clean_name(text):
    """A name as the release tools clean it; a port's names must already be clean."""
    kept = re.sub(r"[^a-zA-Z0-9 _\-\.]+", "", text.strip().lower())
    return re.sub(r"[ \.]+", ".", kept)


def item_is_safe(item):
    return isinstance(item, str) and item != "" and not item.startswith(("/", "../")) and "/../" not in item


def check_port_json(path, name, items):
    """port.json's fields and types, its name and its items against the files."""
    try:
        info = json.loads(path.read_text())
    except (OSError, ValueError) as error:
        check(f"port.json is JSON ({error})", False)
        return None
    check("port.json is a JSON object", isinstance(info, dict))
    if not isinstance(info, dict):
        return None
    def typed(value, kinds):
        return isinstance(value, kinds) and (kinds is bool or not isinstance(value, bool))

    attr = info.get("attr") if isinstance(info.get("attr"), dict) else {}
    wrong = [f for f, kinds in ROOT_FIELDS.items() if f not in info or not typed(info[f], kinds)]
    wrong += ["attr." + f for f, kinds in ATTR_FIELDS.items() if f not in attr or not typed(attr[f], kinds)]
    check(f"port.json has every field of format 4, each of its type (wrong or missing: {wrong})", not wrong)
    check("port.json is format version 4", info.get("version") == 4)
    check(f"port.json names the zip {name}", info.get("name") == name)
    check("port.json's items are safe relative names", all(item_is_safe(i) for i in info.get("items") or [None]))
    check(f"port.json's items are the port's script and folder ({sorted(items)})",
          sorted(info.get("items") or []) == sorted(items))
    check("port.json has a title", bool(attr.get("title")))
    check("port.json names its porters as text", all(isinstance(p, str) and p for p in attr.get("porter") or [None]))
    check("port.json's genres are PortMaster's", all(g in GENRES for g in attr.get("genres") or [None]))
    check("port.json's architectures are PortMaster's", all(a in ARCHES for a in attr.get("arch") or [None]))
    check("port.json's min_glibc is a version", re.fullmatch(r"\d+\.\d+", str(attr.get("min_glibc"))) is not None)
    check("a ready-to-run port says so in its instructions", not attr.get("rtr") or attr.get("inst") == "Ready to run.")
    return info


def check_port(top, port, readme, script_mode_ok):
    """The rules both forms share: top holds the script and the folder port;
    the README at readme (relative to top)."""
    dirs = sorted(p.name + "/" for p in top.iterdir() if p.is_dir())
    scripts = sorted(p.name for p in top.iterdir() if p.is_file() and p.name.endswith(".sh"))
    check(f"the port's folder {port} has a clean name", clean_name(port) == port and re.match(r"[a-z0-9]", port))
    check(f"the port's folder is {port}/ alone ({dirs})", dirs == [port + "/"])
    check(f"one script, named with a capital and .sh ({scripts})",
          len(scripts) == 1 and re.fullmatch(r"[A-Z][A-Za-z0-9 ._-]*\.sh", scripts[0]) is not None)
    check("the script is executable", script_mode_ok)
    folder = top / port
    check("no script inside the port's folder", not any(folder.rglob("*.sh")))
    check(f"the README is there ({readme})", (top / readme).is_file())
    screenshot = folder / "screenshot.png" if not (top / "screenshot.png").exists() else top / "screenshot.png"
    data = screenshot.read_bytes() if screenshot.is_file() else b""
    width = int.from_bytes(data[16:20], "big") if data[:8] == b"\x89PNG\r\n\x1a\n" else 0
    height = int.from_bytes(data[20:24], "big") if width else 0
    check(f"the screenshot is a PNG of at least 640x480 ({width}x{height})", width >= 640 and height >= 480)
    gameinfo = top / "gameinfo.xml" if (top / "gameinfo.xml").exists() else folder / "gameinfo.xml"
    try:
        game = ElementTree.parse(gameinfo).getroot().find("game")
    except (OSError, ElementTree.ParseError):
        game = None
    check("gameinfo.xml is a gameList with a game", game is not None)
    if game is not None and scripts:
        check("gameinfo.xml starts the script", game.findtext("path") == "./" + scripts[0])
        check("gameinfo.xml names the game", bool(game.findtext("name")))
        check("gameinfo.xml's image is the screenshot in the port's folder",
              game.findtext("image") == f"./{port}/screenshot.png")
    licences = [p for p in (folder / "licenses").glob("*") if p.is_file() and p.stat().st_size > 0]
    check(f"the port's folder holds its licences in licenses/ ({len(licences) > 0})", len(licences) > 0)
    large = [str(p) for p in top.rglob("*") if p.is_file() and p.stat().st_size > LARGEST_FILE]
    check(f"no file over 90 MiB ({large})", not large)
    return scripts + dirs


def main(form, path):
    path = Path(path)
    if form == "submission":
        port = path.name
        files = {p.name for p in path.iterdir()}
        check("the folder holds the script, port.json, README.md, screenshot.png, gameinfo.xml and the port's "
              f"folder, nothing else ({sorted(files)})",
              files == {"Riverstep.sh", "port.json", "README.md", "screenshot.png", "gameinfo.xml", port})
        items = check_port(path, port, "README.md", all(p.stat().st_mode & 0o111 for p in path.glob("*.sh")))
        check_port_json(path / "port.json", port + ".zip", items)
    elif form == "zip":
        port = path.name[:-len(".zip")] if path.name.endswith(".zip") else path.name
        with tempfile.TemporaryDirectory() as work, zipfile.ZipFile(path) as archive:
            top_entries = {name.split("/")[0] + ("/" if "/" in name else "") for name in archive.namelist()}
            executable = all((info.external_attr >> 16) & 0o111 for info in archive.infolist()
                             if "/" not in info.filename and info.filename.endswith(".sh"))
            archive.extractall(work)
            top = Path(work)
            folder = top / port
            for name in ("port.json", "screenshot.png", "gameinfo.xml"):
                check(f"the zip holds {port}/{name}", (folder / name).is_file())
            items = check_port(top, port, f"{port}/{port}.md", executable)
            info = check_port_json(folder / "port.json", path.name, items)
            if info:
                check(f"the zip holds at its top the items of port.json and nothing else ({sorted(top_entries)})",
                      sorted(top_entries) == sorted(info.get("items") or []))
    else:
        sys.exit(__doc__)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
