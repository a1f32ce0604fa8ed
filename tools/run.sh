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

# The official schemas go where the configuration looks for them by default: the "Schemas"
# folder beside the program. Only what changed is copied.
mkdir -p "$progdir/Schemas"
cp -R -u Schemas/. "$progdir/Schemas/"

# The database beside the program is created or brought up to date as an installation does:
# the update program runs from the program's folder with the scripts it has not run yet. What
# ran is listed beside the database (name and checksum), so a later start runs nothing and
# starts at once; a new or changed script runs once.
base="$progdir/Base/TessalyNFe.fdb"
# absolute: the checksum run below reads it from inside Script/
aplicados="$PWD/$progdir/Base/scripts-aplicados.txt"
[ -f "$base" ] || rm -f "$aplicados"
rm -rf "$progdir/Script"
mkdir -p "$progdir/Script"
# one checksum run and one comparison for all scripts (a process per script made the start slow)
novos=()
while read -r linha; do
  novos+=("$linha")
  cp "Script/${linha%% *}" "$progdir/Script/"
done < <(cd Script && sha256sum -- *.sql | awk '{ print $2 " " $1 }' |
  { if [ -f "$aplicados" ]; then grep -vxF -f "$aplicados" || true; else cat; fi; })
platform=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then platform=offscreen; fi
if [ ${#novos[@]} -gt 0 ]; then
  cmp -s "$build/programs/script/script" "$progdir/script" ||
    cp "$build/programs/script/script" "$progdir/script"
  status=0
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-$platform}" "$progdir/script" || status=$?
  # the updater deletes each script it ran
  mkdir -p "$progdir/Base"
  for linha in "${novos[@]}"; do
    [ -e "$progdir/Script/${linha%% *}" ] || echo "$linha" >>"$aplicados"
  done
  if [ "$status" -ne 0 ]; then
    echo "The database structure could not be brought up to date (see the messages above)."
    exit 1
  fi
fi
# Without a display Qt aborts with a message about its platform plugin; say what is missing.
if [ -n "$platform" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display (DISPLAY is not set): the program is built and the database is ready;"
  echo "start it from a desktop session with: $program"
  exit 1
fi
exec "$program" "$@"
