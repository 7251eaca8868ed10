// Statistics for benchmarks that time one run per repetition, where the slow runs matter as much
// as the usual one: the median, and the 99th percentile beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline double Percentile99(const std::vector<double>& v)
{
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

// One run per repetition, reported as mean, median, spread and 99th percentile.
inline benchmark::internal::Benchmark* PerRunStatistics(benchmark::internal::Benchmark* b,
                                                        int repetitions)
{
    return b->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", Percentile99);
}
