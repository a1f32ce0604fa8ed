#!/usr/bin/env bash
# The repository stands on its own: no build file, script, program or test may read a folder
# beside it (material handed over in a neighbouring "shared" folder is copied in, never read).
#   tools/fora-do-repositorio.sh [folder]   lists such reads and fails when there is any
# This script is left out of the search: it names the pattern it looks for.
set -euo pipefail
raiz=${1:-$(dirname "$0")/..}
cd "$raiz"
achados=$(grep -rnI --exclude-dir=.git --exclude-dir=build -e '\.\./shared' . |
  grep -v '^\./tools/fora-do-repositorio\.sh:' || true)
if [ -n "$achados" ]; then
  echo "Paths outside the repository are used:"
  echo "$achados"
  exit 1
fi
