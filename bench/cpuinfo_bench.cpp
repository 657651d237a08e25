// Each operation against its floor, at 1 to 8 threads. Times vary from
// machine to machine, so the summary gives each case as a ratio to its floor
// measured in the same run, from the medians of interleaved repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/allocation_floor.h"
#include "main/cpuinfo.h"

namespace {

void description_and_free(benchmark::State &state) {
    for (auto _ : state) {
        char *description = _zorv_get_cpu_string();
        benchmark::DoNotOptimize(description);
        std::free(description);
    }
}

void description_floor(benchmark::State &state) {
    for (auto _ : state) {
        char *buffer = floor_allocate_description();
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
}

void probe(benchmark::State &state) {
    for (auto _ : state) {
        _zorv_get_cpu_features();
        benchmark::ClobberMemory();
    }
}

void probe_floor(benchmark::State &state) {
    for (auto _ : state) {
        floor_empty_call();
        benchmark::ClobberMemory();
    }
}

// Keeps the median of every case, shown as usual on the console.
class MedianCollector : public benchmark::ConsoleReporter {
  public:
    MedianCollector(std::map<std::string, double> &medians, OutputOptions options)
        : ConsoleReporter(options), medians_(medians) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::map<std::string, double> &medians_;
};

void print_ratios(const std::map<std::string, double> &medians) {
    struct Pairing {
        const char *name;
        const char *floor_name;
        double target;  // the most the ratio may be; 0 where none is set
    };
    const Pairing pairings[] = {
        {"description_and_free", "description_floor", 1.03},
        {"probe", "probe_floor", 0.0},
    };
    std::printf("\n%-24s %8s %14s %14s %8s  %s\n", "case", "threads", "median ns", "floor ns",
                "ratio", "target");
    for (const Pairing &pairing : pairings) {
        for (const int threads : {1, 2, 4, 8}) {
            const std::string suffix = "/real_time/threads:" + std::to_string(threads);
            const auto measured = medians.find(pairing.name + suffix);
            const auto floor = medians.find(pairing.floor_name + suffix);
            if (measured == medians.end() || floor == medians.end()) {
                continue;  // filtered out on the command line
            }
            const double ratio = measured->second / floor->second;
            const char *verdict = pairing.target == 0.0     ? "-"
                                  : ratio <= pairing.target ? "met"
                                                            : "MISSED";
            std::printf("%-24s %8d %14.2f %14.2f %8.3f  %s\n", pairing.name, threads,
                        measured->second, floor->second, ratio, verdict);
        }
    }
}

}  // namespace

BENCHMARK(description_and_free)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(description_floor)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(probe)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(probe_floor)->ThreadRange(1, 8)->UseRealTime();

int main(int argc, char **argv) {
    // Defaults first, so that flags on the command line win.
    std::vector<char *> args{argv[0]};
    std::string min_time = "--benchmark_min_time=0.04";
    std::string repetitions = "--benchmark_repetitions=25";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(),
                {min_time.data(), repetitions.data(), interleave.data(), aggregates.data()});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return EXIT_FAILURE;
    }
    std::map<std::string, double> medians;
    MedianCollector reporter(medians, isatty(STDOUT_FILENO) != 0
                                          ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_ratios(medians);
    return EXIT_SUCCESS;
}
