#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

# The sources are laid out as clang-format-14 lays them out (tools/formato.sh formats them).
bash tools/formato.sh --check

# The set-up commands' own tests, then: nothing may read a folder beside the repository, and no
# document takes the machine's clock.
bash tools/ferramentas_test.sh
bash tools/fora-do-repositorio.sh
bash tools/relogio.sh

build=build/test
# The benchmarks are timed in a Release build; here each runs once, briefly, as a test (bench/).
jobs=${TESSALY_JOBS:-$(nproc)}
# Shards are there for CTest's parallelism, and every shard pays the sanitised start of its
# program (Qt, the engine): as many shards as jobs (2 to 8) keep the cores busy without more starts.
shards=$((jobs < 2 ? 2 : jobs > 8 ? 8 : jobs))
# clang compiles the sanitised tests in half gcc's time (with the precompiled headers of
# cmake/Tessaly.cmake); the Release build of tools/run.sh and of the benchmarks stays gcc's.
# Warnings are errors in the test build (TESSALY_WERROR); one configure run, the second cost
# as much as the first (the unity batches of every folder are made anew).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_BENCH=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTESSALY_TEST_SHARDS="${TESSALY_TEST_SHARDS:-$shards}" -DTESSALY_WERROR=ON \
  ${CMAKE_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_LAUNCHER -DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_LAUNCHER}
cmake --build "$build" -j "$jobs"

# Any sanitizer report fails the run.
# Leaks are checked by default; a test program may turn that off for itself (see cmake/).
export ASAN_OPTIONS="abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
# the leak suppressions name functions: without the symbolizer no frame has a name
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

# The program folder tools/run.sh makes, its database removed and the program started alone.
bash tools/ferramentas_test.sh --programa "$build"

# The database tests run on the embedded file and on a Firebird server of this run only (its own
# configuration, port, data folder and passwords); it is stopped however the run ends.
servidor=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-servidor-XXXXXX")
trap 'bash tools/servidor-firebird.sh parar "$servidor"' EXIT
trap 'exit 130' INT TERM
variaveis=$(bash tools/servidor-firebird.sh iniciar "$servidor")  # a failed start ends the run
eval "$variaveis"
# A test spends about half its time waiting (on its servers, the engine, the event loop): twice
# as many tests as cores keep the cores busy.
ctest --test-dir "$build" --output-on-failure -j "${TESSALY_TEST_JOBS:-$((2 * jobs))}" --timeout 1200
bash tools/servidor-firebird.sh parar "$servidor"
trap - EXIT INT TERM

# Each fuzzing target a few seconds from its corpus (tools/fuzz.sh 3600 runs them for hours).
TESSALY_FUZZ_BUILD="$build" JOBS="$jobs" bash tools/fuzz.sh 5
