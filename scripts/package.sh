#!/usr/bin/env bash
# Builds the Debian package plotanza_VERSION_amd64.deb and checks it (scripts/check-package.sh).
# Without an argument it makes a release build of the programs alone in build-package/; given a
# configured build folder (the test build, in CI) it packages that one. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
dir=${1:-build-package}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  # Debian's build flags with all its hardening: stack protector, fortified functions, read-only
  # relocations bound at start.
  flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTANZA_TESTS=OFF -DPLOTANZA_BENCHMARKS=OFF > /dev/null
fi
cmake --build "$dir" -j "${PLOTANZA_JOBS:-$(nproc)}"
rm -f "$dir"/plotanza_*.deb
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
package=$(ls "$dir"/plotanza_*_amd64.deb)
scripts/check-package.sh "$package"
echo "$(pwd)/$package"
