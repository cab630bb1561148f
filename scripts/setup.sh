#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need. Packages already
# installed are skipped, so a second run installs nothing and needs no root.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev  # Boost.Math: the quantiles of the fit statistics
  gretl-data    # the NIST StRD reference sets the fit tests read where it installs them
  libgsl-dev    # GSL: the independent solver the least-squares tests compare with
  libx11-dev fontconfig fonts-liberation2 fonts-wine locales
)
# "scripts/setup.sh package": also what builds and checks the Debian package (scripts/package.sh).
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev lintian desktop-file-utils appstream shared-mime-info man-db bash-completion)
fi
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
