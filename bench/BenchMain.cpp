// The benchmarks' main: the client's layers register once before any
// benchmark runs, as the client does before its first scene.
#include <benchmark/benchmark.h>

#include "app/ClientLayers.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Lumora::GameFramework::RegisterClientLayers();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
