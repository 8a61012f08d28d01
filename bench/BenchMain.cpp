// The benchmarks' main: the client's layers register once before any
// benchmark runs, as the entry component does when the client starts.
#include <benchmark/benchmark.h>

#include "boot/ClientLayers.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Lumora::GameFramework::RegisterClientLayers();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
