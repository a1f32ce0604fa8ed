#!/usr/bin/env bash
# Time to the login window on a second start: from the launch to the first paint of the window
# "Tessaly NF-e Login" (the moment the program prints when TESSALY_TEMPO_LOGIN is set), on the
# offscreen platform and on a virtual X server of its own, the program pinned to one core.
#   bash bench/tempo_ate_login.sh [starts] [core]   (TESSALY_BENCH_ALVOS=programa: the program alone)
# Needs the Release build and the first run made by tools/run.sh (database beside the program).
# Prints each start and the medians in ms, wall-clock and the program's processor time, for the
# program alone and for tools/run.sh (whose build step is then a no-op, so its wall figure also
# holds the dependency check and ninja). On a loaded machine the processor time is the steadier.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-10}
core=${2:-0}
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
saida=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$saida"' EXIT

ms_ate_login() {
  local inicio pid marca
  : >"$saida"
  inicio=$(date +%s%N)
  TESSALY_TEMPO_LOGIN=1 taskset -c "$core" "$@" >/dev/null 2>"$saida" &
  pid=$!
  until marca=$(grep -m 1 -o 'login pintado: [0-9]* cpu [0-9]*' "$saida"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before its login window:" >&2
      cat "$saida" >&2
      return 1
    fi
    sleep 0.01
  done
  # the embedded database engine holds an ordinary termination back; the figure is taken
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  marca=${marca#login pintado: }
  echo "$(((${marca%% *} - inicio) / 1000000)) ${marca##* }"
}

mediana() { tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

for plataforma in offscreen xcb; do
  export QT_QPA_PLATFORM=$plataforma
  for alvo in ${TESSALY_BENCH_ALVOS:-programa run.sh}; do
    if [ "$alvo" = programa ]; then cmd=("$program"); else cmd=(bash tools/run.sh); fi
    ms_ate_login "${cmd[@]}" >/dev/null # warm-up: caches, settings written once
    paredes=() cpus=()
    for _ in $(seq "$starts"); do
      read -r parede cpu < <(ms_ate_login "${cmd[@]}")
      paredes+=("$parede") cpus+=("$cpu")
    done
    echo "$plataforma $alvo: wall ${paredes[*]} ms, median $(echo "${paredes[*]}" | mediana) ms;" \
      "cpu ${cpus[*]} ms, median $(echo "${cpus[*]}" | mediana) ms"
  done
done
