#!/usr/bin/env bash
# A process's first DANFE, cold and after the background warm-up, each in processes of its own
# (the first print of a process cannot be repeated inside it), pinned to one core:
#   bash bench/primeiro_danfe.sh [processes] [core]
# Prints each process's wall and CPU time (ms) and their medians. Needs the Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-7}
core=${2:-0}
bench=build/release/bench/danfe_bench
mediana() { tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
for caso in 0 1; do
  paredes=() cpus=()
  for _ in $(seq "$n"); do
    read -r parede cpu < <(taskset -c "$core" "$bench" --benchmark_filter="BM_PrimeiroDanfe/$caso/" \
      --benchmark_format=csv 2>/dev/null | awk -F, '/BM_PrimeiroDanfe/ {print $3, $4}')
    paredes+=("$parede") cpus+=("$cpu")
  done
  nome=$([ "$caso" = 0 ] && echo "cold" || echo "after the warm-up")
  echo "first DANFE, $nome: wall ${paredes[*]} ms, median $(echo "${paredes[*]}" | mediana);" \
    "cpu ${cpus[*]} ms, median $(echo "${cpus[*]}" | mediana)"
done
