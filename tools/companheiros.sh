#!/usr/bin/env bash
# Puts the companion programs beside the main one, as an installation has them: Lumeport (the
# automatic e-mail of XML and DANFE, which the main program starts after an emission, a
# cancellation or a correction letter) and Pirelmo (the e-mail settings tester of the
# configuration screen). Only what changed is copied. A companion that was not built is
# reported: the main program still starts, without that companion's feature.
#   tools/companheiros.sh <build folder> <program folder>
set -euo pipefail
build=$1
destino=$2
faltam=()
for companheiro in lumeport/Lumeport pirelmo/Pirelmo; do
  nome=${companheiro#*/}
  origem="$build/programs/$companheiro"
  if [ ! -x "$origem" ]; then
    faltam+=("$nome")
    continue
  fi
  cmp -s "$origem" "$destino/$nome" || cp "$origem" "$destino/$nome"
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "Companion programs not built, missing beside the main program: ${faltam[*]}" >&2
  echo "(the automatic e-mail needs Lumeport; the e-mail test of the configuration, Pirelmo)" >&2
fi
