#!/usr/bin/env bash
# Installs what is missing, builds, and renders plotanza's example graph headless to
# build/example.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja > /dev/null
cmake --build build --target plotanza
out=build/example.png
build/bin/plotanza --export "$out" --dpi 96 examples/damped.pnz
echo "The example graph is rendered to $(pwd)/$out"
