// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an athlete is below their usual level today (readiness
// monitoring), for one jump type. The measure is a day's best: the best
// height in cm, or the best RJ index for rebound jumps.
// - Baseline: the mean of the athlete's daily bests on the last previous
//   days (at most five; none with fewer than two).
// - Smallest worthwhile change (SWC): 0.2 x the sample standard deviation
//   of the group's baselines (none with fewer than three athletes).
// - Typical error (TE): the sample standard deviation of the differences
//   between consecutive daily bests, / sqrt(2) (none with fewer than five
//   days).
// A flag when baseline - today's best > max(SWC, TE), over the rules that
// have enough data; none when no rule has. The leaderboard, the athletes'
// screen, the session report and the history all ask this one rule.
#pragma once

#include <optional>
#include <vector>

namespace brumo {

struct Baseline {
    double value = 0.0;                  // mean of the last daily bests
    int days = 0;                        // how many it rests on
    std::optional<double> typicalError;  // from the previous daily bests
};

struct ReadinessFlag {
    double change = 0.0;              // today's best - baseline
    std::optional<double> threshold;  // max(SWC, TE) of the rules with data
    bool flagged = false;             // baseline - best > threshold
};

class Readiness {
public:
    static constexpr int kBaselineMostDays = 5;
    static constexpr int kBaselineLeastDays = 2;
    static constexpr int kTypicalErrorLeastDays = 5;
    static constexpr int kGroupLeastAthletes = 3;
    static constexpr double kSwcFactor = 0.2;

    // `previous`: the athlete's daily bests before the day judged, oldest
    // first (one value a day). None with fewer than two days.
    static std::optional<Baseline> BaselineOf(const std::vector<double>& previous);
    // From the baselines of a group's athletes (those that have one).
    static std::optional<double> SmallestWorthwhileChange(const std::vector<double>& baselines);
    // Today's `best` against `baseline`; no flag without a baseline.
    static ReadinessFlag Judge(const std::optional<Baseline>& baseline,
                               std::optional<double> smallestWorthwhileChange, double best);

private:
    static double SampleDeviation(const std::vector<double>& values);
};

}  // namespace brumo
