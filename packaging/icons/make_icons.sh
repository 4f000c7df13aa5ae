#!/usr/bin/env bash
# Draws the PNG sizes of the hicolor theme from vextor.svg (needs rsvg-convert, Debian package
# librsvg2-bin). Sizes are multiples of the icon's eight cells, so every cell stays sharp.
# Run after changing the SVG and commit what it writes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" vextor.svg -o "${size}x${size}/vextor.png"
done
