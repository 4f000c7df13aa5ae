// The benchmarks run with memory held as the programs hold it, so that a figure shows the
// work and not page faults the programs do not have.
#include <benchmark/benchmark.h>

#include "base/process_memory.h"

int main(int argc, char** argv) {
    vextor::prepareProcessMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
