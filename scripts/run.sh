#!/usr/bin/env bash
# Installs what is missing, builds the programs (plotanza, glyphora, install), and runs plotanza
# on its example graph: in a window when a
# display is present, otherwise rendered headless to build/example.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja > /dev/null
cmake --build build --target plotanza glyphora plotanza_install_program
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/plotanza examples/damped.pnz
fi
out=build/example.png
build/bin/plotanza --export "$out" --dpi 96 examples/damped.pnz
echo "No display: the example graph is rendered to $(pwd)/$out"
