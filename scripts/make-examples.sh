#!/usr/bin/env bash
# Remakes the example data files and graphs in examples/ with the program itself.
set -euo pipefail
cd "$(dirname "$0")/.."
plotanza=build/bin/plotanza
[ -x "$plotanza" ] || { echo "build the program first (scripts/test.sh)" >&2; exit 1; }

# A damped oscillation: time, displacement and its envelope, with a title and a units line.
awk 'BEGIN {
  print "Damped oscillator"; print "t (s), x (mm), envelope (mm)";
  for (i = 0; i <= 200; i++) { t = i * 0.05; e = 10 * exp(-t / 3);
    printf "%.2f, %.6f, %.6f\n", t, e * cos(2 * t), e } }' > examples/damped.dat

"$plotanza" --export examples/damped.pnz examples/damped.dat

# The same data with a polynomial fit, and with the envelope as error bars.
"$plotanza" --fit polynomial:9 --use-x --log - --export examples/damped-fit.pnz examples/damped.dat
"$plotanza" --error-bars 3 --export examples/damped-errors.pnz examples/damped.dat
