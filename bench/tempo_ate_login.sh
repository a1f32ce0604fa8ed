#!/usr/bin/env bash
# Time to the login window on a second start: from the launch to the moment the window
# "Tessaly NF-e Login" exists on the screen, measured on a virtual X server of its own.
#   bash bench/tempo_ate_login.sh [starts]
# Needs the Release build and the first run made by tools/run.sh (database beside the program).
# Prints each start and the median in ms, for the program alone and for tools/run.sh (whose
# build step is then a no-op, so its figure also holds the dependency check and ninja).
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-7}
if [ -z "${TESSALY_BENCH_X:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" env TESSALY_BENCH_X=1 bash "$0" "$@"
fi
program=build/release/programs/tessalynfe/TessalyNFe
if [ ! -x "$program" ] || [ ! -f "$(dirname "$program")/Base/TessalyNFe.fdb" ]; then
  echo "Run tools/run.sh once first (it builds the program and makes its database)." >&2
  exit 1
fi
# settings of its own, so the operator's are not touched
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

ms_ate_login() {
  local inicio fim pid
  inicio=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q '"Tessaly NF-e Login"'; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before its login window" >&2
      return 1
    fi
    sleep 0.005
  done
  fim=$(date +%s%N)
  # the embedded database engine holds an ordinary termination back; the figure is taken
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  echo $(((fim - inicio) / 1000000))
}

mediana() { tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

for alvo in programa run.sh; do
  if [ "$alvo" = programa ]; then cmd=("$program"); else cmd=(bash tools/run.sh); fi
  ms_ate_login "${cmd[@]}" >/dev/null # warm-up: caches, settings written once
  figuras=()
  for _ in $(seq "$starts"); do figuras+=("$(ms_ate_login "${cmd[@]}")"); done
  echo "$alvo: ${figuras[*]} ms; median $(echo "${figuras[*]}" | mediana) ms"
done
