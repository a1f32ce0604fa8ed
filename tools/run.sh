#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the main program on the embedded
# default database (Base/TessalyNFe.fdb beside the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

program="$build/programs/tessalynfe/TessalyNFe"
if [ ! -x "$program" ]; then
  echo "The main program TessalyNFe is not built yet: this checkout holds the document library only."
  exit 0
fi
# The database beside the main program is created or brought up to date first, as an
# installation does: the update program runs from the main program's folder with the scripts.
progdir="$(dirname "$program")"
cp "$build/programs/script/script" "$progdir/script"
rm -rf "$progdir/Script"
cp -r Script "$progdir/Script"
platform=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then platform=offscreen; fi
if ! QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-$platform}" "$progdir/script"; then
  echo "The database structure could not be brought up to date (see the messages above)."
  exit 1
fi
exec "$program" "$@"
