#!/bin/sh
# Renders the icon drawing into the PNG sizes the program uses (needs librsvg2-bin).
set -e
cd "$(dirname "$0")"
for size in 16 32 48; do
    rsvg-convert -w "$size" -h "$size" orbilo2.svg -o "orbilo2-$size.png"
done
