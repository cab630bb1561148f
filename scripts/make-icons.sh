#!/usr/bin/env bash
# Renders the programs' icons (packaging/icons/NAME.svg, drawn by hand) to the PNG sizes of the
# hicolor theme, packaging/icons/SIZE/NAME.png; run it after changing an SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
command -v rsvg-convert > /dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for name in plotanza glyphora; do
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert -w "$size" -h "$size" "$name.svg" -o "$size/$name.png"
  done
done
