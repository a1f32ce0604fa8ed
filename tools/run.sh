#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the main program on the embedded
# default database (Base/TessalyNFe.fdb beside the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/release
# configured once; the build itself configures again when a CMake file changes
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)"

program="$build/programs/tessalynfe/TessalyNFe"
if [ ! -x "$program" ]; then
  echo "The main program TessalyNFe is not built yet: this checkout holds the document library only."
  exit 0
fi
progdir="$(dirname "$program")"

# The companion programs the main one starts go beside it (a missing one is reported).
bash tools/companheiros.sh "$build" "$progdir"

# The official schemas go where the configuration looks for them by default: the "Schemas"
# folder beside the program. Only what changed is copied.
mkdir -p "$progdir/Schemas"
cp -R -u Schemas/. "$progdir/Schemas/"

# The database beside the program is created or brought up to date as an installation does.
bash tools/base-programa.sh "$build/programs/script/script" "$progdir"
platform=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then platform=offscreen; fi
# Without a display Qt aborts with a message about its platform plugin; say what is missing.
if [ -n "$platform" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display (DISPLAY is not set): the program is built and the database is ready;"
  echo "start it from a desktop session with: $program"
  exit 1
fi
exec "$program" "$@"
