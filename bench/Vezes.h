#pragma once
// Fixed counts of the figures' runs that the test run's brief one does not take.

#include <benchmark/benchmark.h>

namespace bench {

// `BENCHMARK(f)->Apply(bench::Vezes<N>)`: the figures come from N iterations; a run given
// --benchmark_min_time (the test run's brief one, bench/CMakeLists.txt) takes as many as that
// time asks for, which is one for an iteration longer than it. Applied by bench/principal.cpp.
void VezesFixas(benchmark::internal::Benchmark* b, benchmark::IterationCount n);
template <benchmark::IterationCount N>
void Vezes(benchmark::internal::Benchmark* b) {
  VezesFixas(b, N);
}

}  // namespace bench
