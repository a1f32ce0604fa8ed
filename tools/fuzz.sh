#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ and runs each from its corpus in the repository
# (fuzz/corpus/<target>/, new inputs kept in <build>/corpus/<target>/) with its dictionary, for a
# fixed time:
#   tools/fuzz.sh                 5 seconds each (what the test command runs)
#   tools/fuzz.sh 3600            an hour each
#   tools/fuzz.sh 600 fuzz_ini    ten minutes of one target
# Two builds: the sanitised one (clang, ASan + UBSan: build/fuzz, or TESSALY_FUZZ_BUILD) and,
# for runs of a minute or more, a fast one (clang -O2, libFuzzer's coverage only:
# build/fuzz-rapido), which runs many times as many inputs a second. The fast build fuzzes, then
# every target of the sanitised build replays the corpus it grew. TESSALY_FUZZ_RAPIDO=1 or 0
# forces the choice.
# A finding stops the run with the input written beside the build's corpus (<build>/<target>-*);
# once mended, add it to the target's corpus.
# JOBS: targets at a time (default: the cores). Pin a long run to some cores with taskset.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-5}
shift || true
alvos=("$@")
if [ ${#alvos[@]} -eq 0 ]; then
  alvos=(fuzz_nfe_xml fuzz_nfe_txt fuzz_proc_nfe fuzz_cte_xml fuzz_retornos_sefaz fuzz_dist_dfe fuzz_ini
         fuzz_decimal fuzz_xml_leve fuzz_xml_texto fuzz_schema_rapido fuzz_retorno_soap fuzz_retornos_nfe
         fuzz_notas_fiscais fuzz_nfe_ini fuzz_cte_ini fuzz_retornos_nfse fuzz_retornos_cte
         fuzz_provedores fuzz_schema_cte fuzz_schema_nfse)
fi
paralelos=${JOBS:-$(nproc)}
rapido=${TESSALY_FUZZ_RAPIDO:-$([ "$segundos" -ge 60 ] && echo 1 || echo 0)}

lancador=()
if command -v ccache >/dev/null; then
  lancador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# configura <build> <optimisation flags> <sanitisers ON|OFF>
configura() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTESSALY_FUZZ=ON -DTESSALY_FUZZ_SANITIZE="$3" \
    -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$2" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$2" \
    "${lancador[@]}" >/dev/null
}

# TESSALY_FUZZ_BUILD names a build that already holds the targets (the test command's own tree,
# whose document library is compiled with the fuzzers' coverage); otherwise build/fuzz is made.
sanitizada=${TESSALY_FUZZ_BUILD:-build/fuzz}
if [ -z "${TESSALY_FUZZ_BUILD:-}" ]; then
  # -O1 with line tables, as libFuzzer's guide suggests: every frame of a finding keeps its file
  # and line, and the build costs a fifth less than -O2 with full debug information.
  configura "$sanitizada" "-O1 -gline-tables-only -DNDEBUG" ON
fi
cmake --build "$sanitizada" -j "$paralelos" --target "${alvos[@]}"
fuzzer=$sanitizada
if [ "$rapido" = 1 ]; then
  fuzzer=build/fuzz-rapido
  configura "$fuzzer" "-O2 -DNDEBUG" OFF
  cmake --build "$fuzzer" -j "$paralelos" --target "${alvos[@]}"
fi

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# corre <target> <build> <libFuzzer options...>: the target of the build over the grown corpus
# and the repository's. The registry's target first writes its seeds from the providers'
# testdata/ (fuzz/fuzz_provedores.cpp): into the grown corpus for a run of a minute or more; a
# shorter run, whose every input costs a provider's service under the sanitisers, takes one seed
# a row into a corpus of its own, dropped afterwards.
corre() {
  local alvo=$1 b=$2 novos="$fuzzer/corpus/$1" temporario=""
  shift 2
  local sementes=()
  if [ "$alvo" = fuzz_provedores ]; then
    if [ "$segundos" -ge 60 ]; then
      sementes=(env TESSALY_SEMENTES="$novos")
    else
      temporario=$(mktemp -d)
      novos=$temporario
      sementes=(env TESSALY_SEMENTES="$novos" TESSALY_SEMENTES_RESUMIDAS=1)
    fi
  fi
  mkdir -p "$novos" "fuzz/corpus/$alvo"
  local opcoes=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$b/$alvo-"
                "$@")
  [ -f "fuzz/$alvo.dict" ] && opcoes+=(-dict="fuzz/$alvo.dict")
  local rc=0
  "${sementes[@]}" "$b/fuzz/$alvo" "${opcoes[@]}" "$novos" "fuzz/corpus/$alvo" || rc=$?
  [ -n "$temporario" ] && rm -rf "$temporario"
  return "$rc"
}
# corre_todos <log suffix> <build> <options...>: every target, one per core at a time (each runs
# for a fixed time, so the cores are what shortens it); a target that fails leaves <target>.falhou
corre_todos() {
  local sufixo=$1 b=$2
  shift 2
  for alvo in "${alvos[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$paralelos" ]; do wait -n || true; done
    rm -f "$b/$alvo.falhou"
    (corre "$alvo" "$b" "$@" >"$b/$alvo.$sufixo" 2>&1 || touch "$b/$alvo.falhou") &
  done
  wait
}
relata() {
  local b=$1 sufixo=$2 achados=0
  for alvo in "${alvos[@]}"; do
    if [ -e "$b/$alvo.falhou" ]; then
      tail -n 40 "$b/$alvo.$sufixo"
      echo "$alvo: finding, input in $b/$alvo-*"
      achados=1
    else
      local execs
      execs=$(grep -E "stat::number_of_executed_units" "$b/$alvo.$sufixo" | tail -n 1 | awk '{print $2}')
      echo "$alvo: ${execs:-?} executions; $(grep -E "DONE|INITED" "$b/$alvo.$sufixo" | tail -n 1)"
    fi
  done
  return $achados
}

echo "== fuzzing ${#alvos[@]} targets for ${segundos}s each ($fuzzer)"
corre_todos log "$fuzzer" -max_total_time="$segundos"
achados=0
relata "$fuzzer" log || achados=1
if [ "$fuzzer" != "$sanitizada" ]; then
  echo "== replaying the grown corpora under ASan/UBSan ($sanitizada)"
  corre_todos replay.log "$sanitizada" -runs=0
  relata "$sanitizada" replay.log || achados=1
fi
exit "$achados"
