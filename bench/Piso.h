#pragma once
// A benchmark's ratio to its floor (one bare RSA signature, libxml2's own parse of the same
// texts, ...) measured in the same run, under the same load: after each iteration's work, with
// the timer paused, the floor runs once, and the counter holds the work's CPU time over the
// floor's. Figures of a shared machine move with its load; the ratios much less.
//
//   bench::TRazao razao(state, "x_RSA");
//   for (auto _ : state) razao.Iteracao([&] { ...the work... }, [&] { ...the floor... });

#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <utility>

namespace bench {

// The calling thread's CPU time, in seconds.
inline double TempoCPU() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class TRazao {
 public:
  TRazao(benchmark::State& state, std::string nome) : state_(state), nome_(std::move(nome)) {}
  ~TRazao() {
    if (piso_ > 0) state_.counters[nome_] = obra_ / piso_;
  }
  TRazao(const TRazao&) = delete;
  TRazao& operator=(const TRazao&) = delete;

  template <class F, class P>
  void Iteracao(F&& obra, P&& piso) {
    const double t0 = TempoCPU();
    obra();
    const double t1 = TempoCPU();
    state_.PauseTiming();
    const double t2 = TempoCPU();
    piso();
    piso_ += TempoCPU() - t2;
    obra_ += t1 - t0;
    state_.ResumeTiming();
  }

 private:
  benchmark::State& state_;
  std::string nome_;
  double obra_ = 0, piso_ = 0;
};

}  // namespace bench
