#!/usr/bin/env bash
# The C++ sources laid out by clang-format-14 with the root .clang-format.
#   tools/formato.sh           formats every source file in place
#   tools/formato.sh --check   lists the files that differ and fails when there is any
# The sources are every *.cpp and *.h under the source folders (nothing there is third-party or
# generated: generated files live in the build folders).
set -euo pipefail
cd "$(dirname "$0")/.."

formatador=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatador" >/dev/null; then
  echo "$formatador não encontrado (tools/install-deps.sh instala)" >&2
  exit 1
fi

pastas=()
for p in app bench cte dfe framework fuzz nfe nfse platform programs; do
  [ -d "$p" ] && pastas+=("$p")
done
mapfile -d '' arquivos < <(find "${pastas[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path '*/build/*' -print0 | sort -z)

case "${1:-}" in
  "")
    printf '%s\0' "${arquivos[@]}" | xargs -0 -n 40 -P "$(nproc)" "$formatador" -i
    ;;
  --check)
    # clang-format names each file that differs in its diagnostics
    diferentes=$({ printf '%s\0' "${arquivos[@]}" |
      xargs -0 -n 40 -P "$(nproc)" "$formatador" --dry-run -Werror 2>&1 || true; } |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
    if [ -n "$diferentes" ]; then
      echo "Arquivos fora do formato (tools/formato.sh os formata):"
      echo "$diferentes"
      exit 1
    fi
    ;;
  *)
    echo "uso: tools/formato.sh [--check]" >&2
    exit 2
    ;;
esac
