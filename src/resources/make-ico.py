#!/usr/bin/env python3
"""Renders the icon drawing into orbilo2.ico for the Windows executable (needs librsvg2-bin).

Each size is stored as a PNG inside the .ico, which Windows reads since Vista.
"""
import pathlib
import struct
import subprocess
import tempfile

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
HERE = pathlib.Path(__file__).resolve().parent


def render(size: int, folder: pathlib.Path) -> bytes:
    out = folder / f"{size}.png"
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size),
                    str(HERE / "orbilo2.svg"), "-o", str(out)], check=True)
    return out.read_bytes()


def main() -> None:
    with tempfile.TemporaryDirectory() as folder:
        images = [render(size, pathlib.Path(folder)) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, png in zip(SIZES, images):
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    (HERE / "orbilo2.ico").write_bytes(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
