#!/bin/sh
# Renders the icon drawing into the sizes the desktop's icon theme, the trays and the windows
# at any scale look for: installed as they are and built into the program, so that building
# and installing never need an SVG renderer (this needs librsvg2-bin).
set -e
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 96 128 256; do
    rsvg-convert -w "$size" -h "$size" ../../src/resources/orbilo2.svg -o "orbilo2-$size.png"
done
