#!/usr/bin/env bash
# Checks a built Debian package (scripts/check-package.sh plotanza_VERSION_amd64.deb): lintian
# without errors; its desktop entries, AppStream metainfo, MIME types, manual pages and bash
# completion through their validators; and its programs run from the unpacked package: the
# version, a thumbnail of an example graph, an export of it.
set -euo pipefail
package=$1
fail() { echo "check-package: $*" >&2; exit 1; }

lintian --fail-on error "$package" 2> >(grep -v 'running with root privileges' >&2)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
usr=$root/usr

desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
# update-mime-database refuses a malformed package; the magic rule must find a graph by content.
cp -r "$usr/share/mime" "$root/mime"
XDG_DATA_DIRS=$root update-mime-database "$root/mime"
grep -q 'application/x-plotanza-graph' "$root/mime/magic" || fail "no magic rule for graphs"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
for completion in "$usr"/share/bash-completion/completions/*; do bash -n "$completion"; done
[ ! -e "$usr/bin/install" ] || fail "the installer is on the PATH"

# The programs as installed, on a copy of an example; their settings in a folder of their own.
work=$root/work
mkdir "$work"
cp "$usr"/share/doc/plotanza/examples/ex2.pnz "$usr"/share/doc/plotanza/examples/v*.dat "$work"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
version=$("$usr/bin/plotanza" --version)
[ "$version" = "plotanza $(dpkg-deb -f "$package" Version)" ] || fail "plotanza --version says $version"
(cd "$work" && "$usr/bin/plotanza" --thumbnail ex2.pnz thumb.png 256 && "$usr/bin/plotanza" --export page.svg ex2.pnz)
file "$work/thumb.png" | grep -q 'PNG image data, 256 x' || fail "no thumbnail: $(file "$work/thumb.png")"
grep -q '<svg' "$work/page.svg" || fail "no exported page"
echo "check-package: $package passes"
