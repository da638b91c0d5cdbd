// OstrelleGenerator::generate per board size over a fixed run of seeds (one
// seed per iteration): the median and worst time of one puzzle, and how many
// givens the carving left on average. The screen generates on the UI thread,
// so the worst case is the figure that matters. Times are the thread's CPU
// time, so a busy machine preempting the run does not pose as a slow board.

#include "app/minigames/ostrelle/ostrelle_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void generatePuzzle(benchmark::State& state) {
    const velmora::OstrelleSpec& spec =
        velmora::ostrelleSpecs()[static_cast<std::size_t>(state.range(0))];
    const velmora::OstrellePack& pack = velmora::ostrellePacks()[0];
    std::vector<double> micros;
    std::int64_t seed = 0;
    double givens = 0.0;
    for (auto _ : state) {
        velmora::OstrelleGenerator generator(seed++);
        const double start = threadCpuMicros();
        velmora::OstrellePuzzle puzzle = generator.generate(spec, pack);
        const double end = threadCpuMicros();
        benchmark::DoNotOptimize(puzzle);
        micros.push_back(end - start);
        givens += puzzle.givenCount();
    }
    std::sort(micros.begin(), micros.end());
    state.SetLabel(spec.label.toStdString());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["givens"] = givens / static_cast<double>(micros.size());
}

} // namespace

BENCHMARK(generatePuzzle)->DenseRange(0, 2)->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
