#!/usr/bin/env bash
# Times plotanza --thumbnail, the whole process as a file manager runs it, on a graph of 1e6
# points (goal: under 0.5 s): bench/thumbnail.sh [PLOTANZA] (default build/bin/plotanza).
# Needs hyperfine (apt-get install hyperfine).
set -euo pipefail
plotanza=$(realpath "${1:-$(dirname "$0")/../build/bin/plotanza}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config
awk 'BEGIN { print "x, y"; for (i = 0; i < 1000000; i++) printf "%d, %.6f\n", i, 100 * sin(i * 1e-4) + i * 1e-4 }' > big.dat
"$plotanza" --export big.pnz big.dat
hyperfine --warmup 2 --runs 20 -N "$plotanza --thumbnail big.pnz big.png 256"
