#!/usr/bin/env bash
# Remakes the example data files and graphs in examples/ with the program itself.
#
# A graph stores the folder its data files were read from. The examples are made in a folder of
# their own, /tmp/plotanza-examples, that a clone or an installed copy does not have: opened
# there, a graph finds its data files next to itself (they are looked for beside the graph when
# the stored folder does not hold them), and the files never name the folder they were built in.
set -euo pipefail
cd "$(dirname "$0")/.."
plotanza=$(pwd)/build/bin/plotanza
[ -x "$plotanza" ] || { echo "build the program first (scripts/test.sh)" >&2; exit 1; }

work=/tmp/plotanza-examples
# mkdir, not mkdir -p: a folder that is there already may belong to someone else.
mkdir "$work" || { echo "$work exists: remove it, then run this again" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
cd "$work"
# The default settings, whatever the person's own PLOTANZA.INI holds.
export XDG_CONFIG_HOME="$work/config"

# A damped oscillation: time, displacement and its envelope, with a title and a units line.
awk 'BEGIN {
  print "Damped oscillator"; print "t (s), x (mm), envelope (mm)";
  for (i = 0; i <= 200; i++) { t = i * 0.05; e = 10 * exp(-t / 3);
    printf "%.2f, %.6f, %.6f\n", t, e * cos(2 * t), e } }' > damped.dat

"$plotanza" --export damped.pnz damped.dat

# The same data with a polynomial fit, and with the envelope as error bars.
"$plotanza" --fit polynomial:9 --use-x --log - --export damped-fit.pnz damped.dat
"$plotanza" --error-bars 3 --export damped-errors.pnz damped.dat

# The examples the installer ships: measurements with a quadratic fit (ex1), and the paths of a
# projectile thrown at 45 degrees with 20, 40 and 60 m/s (ex2).
awk 'BEGIN {
  print "Test data"; print "x, y";
  for (i = 0; i <= 40; i++) { x = i * 0.25;
    printf "%.2f, %.4f\n", x, 2 + 0.5 * x + 0.1 * x * x + 0.3 * sin(i * 12.9898) } }' > test.dat
# (Title lines hold no digits: the reader would take them for a data row.)
for v in 20:twenty 40:forty 60:sixty; do
  awk -v v="${v%%:*}" -v words="${v##*:}" 'BEGIN {
    print "Projectile thrown at " words " metres per second"; print "x (m), height (m)";
    range = v * v / 9.81;
    for (i = 0; i <= 50; i++) { x = range * i / 50;
      printf "%.3f, %.4f\n", x, x - 9.81 * x * x / (v * v) } }' > "v${v%%:*}.dat"
done
"$plotanza" --fit polynomial:2 --use-x --log - --export ex1.pnz test.dat
"$plotanza" --export ex2.pnz v20.dat v40.dat v60.dat

# The README's log-log example: the volume of a cube whose edge grows by 1 cm/s.
awk 'BEGIN {
  print "Growing cube"; print "t (s), V (cubic centimetres)";
  for (i = 1; i <= 20; i++) printf "%d, %d\n", i, i ^ 3 }' > cube.dat

cd - > /dev/null
cp "$work"/*.dat "$work"/*.pnz examples/
