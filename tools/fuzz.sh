#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, ASan + UBSan) in build/fuzz and runs each from
# its corpus in the repository (fuzz/corpus/<target>/, new inputs kept in build/fuzz/corpus/)
# with its dictionary, for a fixed time:
#   tools/fuzz.sh                 5 seconds each (what the test command runs)
#   tools/fuzz.sh 3600            an hour each
#   tools/fuzz.sh 600 fuzz_ini    ten minutes of one target
# A finding stops the run with the input written to build/fuzz/; once mended, add it to the
# target's corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-5}
shift || true
alvos=("$@")
if [ ${#alvos[@]} -eq 0 ]; then
  alvos=(fuzz_nfe_xml fuzz_nfe_txt fuzz_proc_nfe fuzz_cte_xml fuzz_retornos_sefaz fuzz_dist_dfe fuzz_ini
         fuzz_decimal fuzz_xml_leve fuzz_schema_rapido fuzz_retorno_soap fuzz_retornos_nfe
         fuzz_notas_fiscais fuzz_nfe_ini fuzz_cte_ini fuzz_retornos_nfse fuzz_retornos_cte)
  alvos+=(fuzz_schema_cte fuzz_schema_nfse)
fi

# TESSALY_FUZZ_BUILD names a build that already holds the targets (the test command's own tree,
# whose document library is compiled with the fuzzers' coverage); otherwise build/fuzz is made.
build=${TESSALY_FUZZ_BUILD:-build/fuzz}
if [ -z "${TESSALY_FUZZ_BUILD:-}" ]; then
  lancador=()
  if command -v ccache >/dev/null; then
    lancador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # -O1 with line tables, as libFuzzer's guide suggests: every frame of a finding keeps its file
  # and line, and the build costs a fifth less than -O2 with full debug information.
  otimizacao="-O1 -gline-tables-only -DNDEBUG"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTESSALY_FUZZ=ON -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$otimizacao" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$otimizacao" \
    "${lancador[@]}" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${alvos[@]}"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
corre() {
  local alvo=$1 novos="$build/corpus/$1"
  mkdir -p "$novos"
  local opcoes=(-max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0
                -artifact_prefix="$build/$alvo-")
  [ -f "fuzz/$alvo.dict" ] && opcoes+=(-dict="fuzz/$alvo.dict")
  rm -f "$build/$alvo.falhou"
  "$build/fuzz/$alvo" "${opcoes[@]}" "$novos" "fuzz/corpus/$alvo" >"$build/$alvo.log" 2>&1 ||
    touch "$build/$alvo.falhou"
}
# one target per core at a time: each runs for a fixed time, so the cores are what shortens it
paralelos=${JOBS:-$(nproc)}
for alvo in "${alvos[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$paralelos" ]; do wait -n || true; done
  echo "== $alvo (${segundos}s)"
  corre "$alvo" &
done
wait
achados=0
for alvo in "${alvos[@]}"; do
  if [ -e "$build/$alvo.falhou" ]; then
    tail -n 40 "$build/$alvo.log"
    echo "$alvo: finding, input in $build/$alvo-*"
    achados=1
  else
    echo "$alvo: $(grep -E "DONE" "$build/$alvo.log" | tail -n 1)"
  fi
done
exit "$achados"
