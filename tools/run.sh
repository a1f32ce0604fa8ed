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
exec "$program" "$@"
