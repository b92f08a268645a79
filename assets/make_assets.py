#!/usr/bin/python3
"""Draws every picture the clock carries and writes it beside this script.

    /usr/bin/python3 assets/make_assets.py [--preview DIR]

Needs only Pillow (Debian's python3-pil) and fontconfig. The written files
are kept in the source tree, so building the program needs neither. After
writing, every file is read back and checked; a failed check stops the run
with the file's name. --preview writes PNG sheets for a look at the results
(keep them out of the tree).
"""
import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True   # keep the source tree clean

from artwork import build, checks, preview, skins  # noqa: E402

HERE = Path(__file__).resolve().parent


def write(path: Path, data: bytes) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--preview", type=Path, help="directory for preview PNGs")
    args = parser.parse_args()

    carried = build.design_set()
    checks.check_design_set(carried)
    for c in carried:
        write(HERE / c.name, c.data)
    checks.check_written(HERE, carried)
    files = {c.name: c.data for c in carried}

    skin_sets = skins.all_skins(files)
    for skin, pictures in skin_sets.items():
        directory = HERE / "skins" / skin
        for name, data in pictures.items():
            write(directory / name, data)
        checks.check_skin(directory, pictures)

    for c in carried:
        print(f"{c.name:18} {len(c.data):7,} bytes")
    for skin in skin_sets:
        print(f"skins/{skin}/")

    if args.preview:
        ordered = {skin: tuple(p[n] for n in skins.SKIN_FILES) for skin, p in skin_sets.items()}
        for path in preview.write_all(args.preview, files, ordered):
            print("preview:", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
