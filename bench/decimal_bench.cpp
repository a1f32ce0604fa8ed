// Amount arithmetic sits in every total of an invoice with hundreds of items.
#include <benchmark/benchmark.h>

#include "platform/Decimal.h"

static void BM_ItemTotal(benchmark::State& state) {
  TDecimal q = TDecimal::FromString("3.5000"), v = TDecimal::FromString("12.3456789012");
  for (auto _ : state) {
    TDecimal total;
    for (int i = 0; i < 990; ++i) total += (q * v).Round(2);
    benchmark::DoNotOptimize(total.Format(2));
  }
}
BENCHMARK(BM_ItemTotal);
