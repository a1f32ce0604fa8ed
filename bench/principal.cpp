// The benchmarks' main: google benchmark's own, after the fixed counts of bench/Vezes.h.
#include <string_view>
#include <utility>
#include <vector>

#include "bench/Vezes.h"

namespace bench {
namespace {
// The vector is a static of this function, so it is built on first use: a VezesFixas call made
// while another file's statics are still being initialized finds it ready.
std::vector<std::pair<benchmark::internal::Benchmark*, benchmark::IterationCount>>& Fixas() {
  static std::vector<std::pair<benchmark::internal::Benchmark*, benchmark::IterationCount>> v;
  return v;
}
}  // namespace

void VezesFixas(benchmark::internal::Benchmark* b, benchmark::IterationCount n) {
  Fixas().emplace_back(b, n);
}

}  // namespace bench

int main(int argc, char** argv) {
  bool tempo = false;
  for (int i = 1; i < argc; ++i)
    tempo = tempo || std::string_view(argv[i]).starts_with("--benchmark_min_time");
  // A --benchmark_min_time argument leaves the counts unapplied, so the time asked for decides.
  // The scan comes before Initialize, which takes the flags it knows out of argv.
  if (!tempo)
    for (const auto& [b, n] : bench::Fixas()) b->Iterations(n);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
