#!/usr/bin/env python3
"""Zips the Windows program folder: zip_program.py <program dir> <zip>.

The folder holds skinclock.exe and skins/; it goes into the zip as skinclock/.
The exe goes in without its symbols and debug information (a tenth of its
size), when MinGW-w64's strip is at hand.
Python's zipfile marks every non-ASCII name as UTF-8 (flag bit 11); the zip
is read back and checked for that, so a zip whose Chinese names an unzip tool
would garble is never left behind.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

TOP = "skinclock"
UTF8_NAME_FLAG = 0x800


def program_files(program_dir):
    exe = os.path.join(program_dir, "skinclock.exe")
    skins = os.path.join(program_dir, "skins")
    if not os.path.isfile(exe) or not os.path.isdir(skins):
        sys.exit(f"zip_program: {program_dir} lacks skinclock.exe or skins/")
    yield exe, f"{TOP}/skinclock.exe"
    for folder, dirs, files in os.walk(skins):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            yield path, f"{TOP}/" + os.path.relpath(path, program_dir).replace(os.sep, "/")


def stripped(exe, scratch):
    strip = shutil.which("x86_64-w64-mingw32-strip")
    if not strip:
        return exe
    out = os.path.join(scratch, "skinclock.exe")
    subprocess.run([strip, "-o", out, exe], check=True)
    shutil.copystat(exe, out)
    return out


def main():
    program_dir, zip_path = sys.argv[1], sys.argv[2]
    entries = list(program_files(program_dir))
    partial = zip_path + ".part"
    with tempfile.TemporaryDirectory() as scratch, \
            zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path, name in entries:
            if name.endswith("/skinclock.exe"):
                path = stripped(path, scratch)
            archive.write(path, name)
    with zipfile.ZipFile(partial) as archive:
        infos = archive.infolist()
        if [i.filename for i in infos] != [name for _, name in entries]:
            sys.exit("zip_program: the zip does not hold the folder's files")
        for info in infos:
            if not info.filename.isascii() and not info.flag_bits & UTF8_NAME_FLAG:
                sys.exit(f"zip_program: {info.filename} is not marked UTF-8")
        if archive.testzip() is not None:
            sys.exit("zip_program: the zip does not read back")
    os.replace(partial, zip_path)
    print(f"{zip_path}: {len(entries)} files")


if __name__ == "__main__":
    main()
