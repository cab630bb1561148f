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

# The examples the installer ships: measurements with a quadratic fit (ex1), and the paths of a
# projectile thrown at 45 degrees with 20, 40 and 60 m/s (ex2).
awk 'BEGIN {
  print "Test data"; print "x, y";
  for (i = 0; i <= 40; i++) { x = i * 0.25;
    printf "%.2f, %.4f\n", x, 2 + 0.5 * x + 0.1 * x * x + 0.3 * sin(i * 12.9898) } }' > examples/test.dat
# (Title lines hold no digits: the reader would take them for a data row.)
for v in 20:twenty 40:forty 60:sixty; do
  awk -v v="${v%%:*}" -v words="${v##*:}" 'BEGIN {
    print "Projectile thrown at " words " metres per second"; print "x (m), height (m)";
    range = v * v / 9.81;
    for (i = 0; i <= 50; i++) { x = range * i / 50;
      printf "%.3f, %.4f\n", x, x - 9.81 * x * x / (v * v) } }' > "examples/v${v%%:*}.dat"
done
"$plotanza" --fit polynomial:2 --use-x --log - --export examples/ex1.pnz examples/test.dat
"$plotanza" --export examples/ex2.pnz examples/v20.dat examples/v40.dat examples/v60.dat
