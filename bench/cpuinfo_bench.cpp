// SPDX-License-Identifier: MIT
// Each operation against its floor, at 1 to 8 threads, as a ratio to the floor
// measured beside it. Times vary from machine to machine and, with threads,
// from one repetition to the next by more than the few per cent being looked
// for, so each thread times the case and its floor in alternating batches: both
// see the same core, clock speed and allocator state, and the difference left
// is the module's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/allocation_floor.h"
#include "main/cpuinfo.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough that reading the clock is a fraction of a per cent of a batch.
constexpr int calls_per_batch = 4096;

// Out of line and on a line of its own, so that the case's loop and the
// floor's are the same code at the same offset: inlined, they landed at
// different places in a cache line, which alone moved the probe's ratio by 10%.
template <typename Operation>
__attribute__((noinline, aligned(64))) Clock::duration time_batch(Operation operation) {
    const Clock::time_point start = Clock::now();
    for (int call = 0; call < calls_per_batch; ++call) {
        operation();
    }
    return Clock::now() - start;
}

template <typename Case, typename Floor>
void against_floor(benchmark::State &state, Case run_case, Floor run_floor) {
    Clock::duration case_time{};
    Clock::duration floor_time{};
    bool case_first = true;
    for (auto _ : state) {
        // Taking turns to go first cancels what the first batch pays for the second.
        if (case_first) {
            case_time += time_batch(run_case);
            floor_time += time_batch(run_floor);
        } else {
            floor_time += time_batch(run_floor);
            case_time += time_batch(run_case);
        }
        case_first = !case_first;
    }
    const double calls = static_cast<double>(state.iterations()) * calls_per_batch;
    const double case_ns = std::chrono::duration<double, std::nano>(case_time).count() / calls;
    const double floor_ns = std::chrono::duration<double, std::nano>(floor_time).count() / calls;
    // Per thread, then averaged over the threads.
    state.counters["case_ns"] = benchmark::Counter(case_ns, benchmark::Counter::kAvgThreads);
    state.counters["floor_ns"] = benchmark::Counter(floor_ns, benchmark::Counter::kAvgThreads);
    state.counters["ratio"] =
        benchmark::Counter(case_ns / floor_ns, benchmark::Counter::kAvgThreads);
}

// What every description case does with its buffer, inlined into each.
void keep_and_free(char *buffer) {
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
}

// Against the plain floor: what the target is set for.
void description(benchmark::State &state) {
    against_floor(
        state, [] { keep_and_free(_zorv_get_cpu_string()); },
        [] { keep_and_free(floor_allocate_description()); });
}

// Against the floor that holds the length check too: what is left once the
// check's own cost is counted in.
void description_vs_checked_floor(benchmark::State &state) {
    against_floor(
        state, [] { keep_and_free(_zorv_get_cpu_string()); },
        [] { keep_and_free(floor_allocate_checked_description()); });
}

void probe(benchmark::State &state) {
    against_floor(
        state,
        [] {
            _zorv_get_cpu_features();
            benchmark::ClobberMemory();
        },
        [] {
            floor_empty_call();
            benchmark::ClobberMemory();
        });
}

struct Summary {
    double case_ns;
    double floor_ns;
    double ratio;
};

// Keeps the median of every case's counters, shown as usual on the console.
class MedianCollector : public benchmark::ConsoleReporter {
  public:
    MedianCollector(std::map<std::string, Summary> &medians, OutputOptions options)
        : ConsoleReporter(options), medians_(medians) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const Summary summary{run.counters.at("case_ns"), run.counters.at("floor_ns"),
                                  run.counters.at("ratio")};
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.str()] = summary;
            } else if (run.run_type == Run::RT_Iteration) {
                // A single repetition is its own median; a later median replaces it.
                medians_.emplace(run.run_name.str(), summary);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::map<std::string, Summary> &medians_;
};

// Prints each target's ratios; false where a target names no case that ran
// and no filter was given, or a case ran that no target names: a misspelt
// name must not leave a case without its figures.
bool print_ratios(const std::map<std::string, Summary> &medians, bool filtered) {
    struct Target {
        const char *name;
        double most;  // the largest ratio allowed; 0 where none is set
    };
    const std::array<Target, 3> targets{
        {{"description", 1.03}, {"description_vs_checked_floor", 0.0}, {"probe", 0.0}}};
    std::printf("\n%-30s %8s %14s %14s %8s  %s\n", "case", "threads", "case ns", "floor ns",
                "ratio", "target");
    bool named_as_run = true;
    for (const auto &median : medians) {
        const std::string case_name = median.first.substr(0, median.first.find('/'));
        bool named = false;
        for (const Target &target : targets) {
            named = named || case_name == target.name;
        }
        if (!named) {
            static_cast<void>(std::fprintf(stderr,
                                           "cpuinfo_bench: case %s ran, and no target names it\n",
                                           median.first.c_str()));
            named_as_run = false;
        }
    }
    for (const Target &target : targets) {
        bool ran = false;
        for (const int threads : {1, 2, 4, 8}) {
            const auto found =
                medians.find(std::string(target.name) + "/threads:" + std::to_string(threads));
            if (found == medians.end()) {
                continue;  // filtered out on the command line
            }
            ran = true;
            const Summary &median = found->second;
            const char *verdict = target.most == 0.0            ? "-"
                                  : median.ratio <= target.most ? "met"
                                                                : "MISSED";
            std::printf("%-30s %8d %14.2f %14.2f %8.3f  %s\n", target.name, threads, median.case_ns,
                        median.floor_ns, median.ratio, verdict);
        }
        if (!ran && !filtered) {
            static_cast<void>(std::fprintf(
                stderr, "cpuinfo_bench: target %s names no case that ran\n", target.name));
            named_as_run = false;
        }
    }
    return named_as_run;
}

}  // namespace

BENCHMARK(description)->ThreadRange(1, 8);
BENCHMARK(description_vs_checked_floor)->ThreadRange(1, 8);
BENCHMARK(probe)->ThreadRange(1, 8);

int main(int argc, char **argv) {
    // Defaults first, so that flags on the command line win.
    std::vector<char *> args{argv[0]};
    std::string min_time = "--benchmark_min_time=0.1";
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(),
                {min_time.data(), repetitions.data(), interleave.data(), aggregates.data()});
    args.insert(args.end(), argv + 1, argv + argc);
    bool filtered = false;
    for (int index = 1; index < argc; ++index) {
        filtered = filtered || std::string(argv[index]).rfind("--benchmark_filter", 0) == 0;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return EXIT_FAILURE;
    }
    std::map<std::string, Summary> medians;
    MedianCollector reporter(medians, isatty(STDOUT_FILENO) != 0
                                          ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return print_ratios(medians, filtered) ? EXIT_SUCCESS : EXIT_FAILURE;
}
