#!/usr/bin/env bash
# Creates or brings up to date the database beside a built main program, as an installation
# does: the update program runs from the program's folder with the scripts it has not run yet.
#   tools/base-programa.sh UPDATER PROGRAM_FOLDER
# What ran is listed beside the database (name and checksum), so a later start runs nothing and
# starts at once; a new or changed script runs once. The updater deletes each script it ran:
# the main program carries its own copies for a database removed later.
set -euo pipefail
cd "$(dirname "$0")/.."
atualizador=$(realpath "$1")
mkdir -p "$2"
progdir=$(cd "$2" && pwd)
platform=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then platform=offscreen; fi
base="$progdir/Base/TessalyNFe.fdb"
aplicados="$progdir/Base/scripts-aplicados.txt"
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
if [ ${#novos[@]} -gt 0 ]; then
  cmp -s "$atualizador" "$progdir/script" || cp "$atualizador" "$progdir/script"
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
