#!/usr/bin/env bash
# Builds the .deb and checks it: its dependencies name the runtime packages, apt can install
# it here, and the game unpacked into a scratch root races headless from there.
# Usage: packaging/check-deb.sh   (the package is left in build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/release
cmake --preset release >/dev/null
cmake --build "$BUILD" -j2
(cd "$BUILD" && cpack --config CPackConfig.cmake >/dev/null)
DEB=$(ls -t "$BUILD"/lineracer_*.deb | head -1)
echo "package: $DEB"

depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libbullet3 libsqlite3-0 libfreetype6 fonts-wqy-microhei; do
  [[ "$depends" == *"$p"* ]] || { echo "missing dependency: $p" >&2; exit 1; }
done
apt-get install --simulate "$(realpath "$DEB")" >/dev/null || { echo "apt cannot install $DEB" >&2; exit 1; }

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
dpkg -x "$DEB" "$ROOT"
cd "$ROOT"
env -u LINERACER_ASSETS XDG_DATA_HOME="$ROOT/user/data" XDG_CONFIG_HOME="$ROOT/user/config" \
  ./usr/bin/lineracer --headless --race 0 --autoplay --seed 1 2>"$ROOT/log" | tee "$ROOT/out"
grep -q "Assets in $ROOT/usr/share/lineracer" "$ROOT/log" || { cat "$ROOT/log" >&2; echo "assets not taken from the package" >&2; exit 1; }
grep -Eq "^race 0 qualifier: (won|lost)" "$ROOT/out"
./usr/bin/lineracer --version
echo "ok: $DEB installs and races from $ROOT"
