// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Readiness.h"

#include <algorithm>
#include <cmath>

namespace brumo {

// Judges a day's best against an athlete's own recent level. BaselineOf condenses the earlier
// daily bests, SmallestWorthwhileChange derives a group threshold from several such baselines, and
// Judge combines both with the new value. A rule short of data yields an empty optional, which
// Judge skips instead of counting as zero.
double Readiness::SampleDeviation(const std::vector<double>& values) {
    const size_t n = values.size();
    if (n < 2) return 0.0;
    double mean = 0.0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(n);
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(n - 1));
}

std::optional<Baseline> Readiness::BaselineOf(const std::vector<double>& previous) {
    if (previous.size() < static_cast<size_t>(kBaselineLeastDays)) return std::nullopt;
    Baseline b;
    // With seven earlier days this is 2, so the mean covers the last five; with three it is 0.
    const size_t from =
        previous.size() - std::min(previous.size(), static_cast<size_t>(kBaselineMostDays));
    for (size_t i = from; i < previous.size(); ++i) b.value += previous[i];
    b.days = static_cast<int>(previous.size() - from);
    b.value /= b.days;
    if (previous.size() >= static_cast<size_t>(kTypicalErrorLeastDays)) {
        std::vector<double> differences;
        // Runs over the whole history, not just the baseline's window.
        for (size_t i = 1; i < previous.size(); ++i) differences.push_back(previous[i] - previous[i - 1]);
        // A difference carries the variation of two days, hence the division by the root of 2.
        b.typicalError = SampleDeviation(differences) / std::sqrt(2.0);
    }
    return b;
}

std::optional<double> Readiness::SmallestWorthwhileChange(const std::vector<double>& baselines) {
    if (baselines.size() < static_cast<size_t>(kGroupLeastAthletes)) return std::nullopt;
    return kSwcFactor * SampleDeviation(baselines);
}

ReadinessFlag Readiness::Judge(const std::optional<Baseline>& baseline,
                               std::optional<double> smallestWorthwhileChange, double best) {
    ReadinessFlag flag;
    if (!baseline) return flag;
    flag.change = best - baseline->value;
    for (const std::optional<double>& rule : {smallestWorthwhileChange, baseline->typicalError}) {
        if (rule) flag.threshold = std::max(flag.threshold.value_or(*rule), *rule);
    }
    // Baseline 40, best 37, rules 1.2 and 2.5: the drop of 3 exceeds 2.5 and is flagged; a drop of
    // exactly 2.5 is not.
    flag.flagged = flag.threshold && -flag.change > *flag.threshold;
    return flag;
}

}  // namespace brumo
