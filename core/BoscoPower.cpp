// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoscoPower.h"

#include <algorithm>
#include <cmath>

#include "core/JumpType.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {

std::optional<double> BoscoPower::WattsPerKg(double flightSeconds, double testSeconds,
                                             uint32_t jumps) {
    // The time must exceed the flights, which keeps the divisor positive; written as a negation,
    // the test also turns away NaN. For 20 jumps with 10 s of flight in 15 s: 96.2361 * 10 * 15 /
    // (4 * 20 * 5) = 36.09 W/kg.
    if (jumps == 0 || !(testSeconds > flightSeconds) || flightSeconds <= 0.0) return std::nullopt;
    return kGravity * kGravity * flightSeconds * testSeconds /
           (4.0 * jumps * (testSeconds - flightSeconds));
}

std::optional<double> BoscoPower::Of(const ResultSet& series, double testSeconds) {
    // A part as long as the test gives exactly one part, so the whole and the parts share the same
    // rules for which jumps count.
    const std::vector<BoscoPart> whole = Parts(series, testSeconds, testSeconds);
    if (whole.empty()) return std::nullopt;
    return whole.front().wattsPerKg;
}

std::vector<BoscoPart> BoscoPower::Parts(const ResultSet& series, double testSeconds,
                                         double partSeconds) {
    std::vector<BoscoPart> parts;
    if (!(testSeconds > 0.0) || !(partSeconds > 0.0) || series.instants.size() < 2) return parts;
    // The small subtraction keeps a quotient that rounding left just above a whole number from
    // adding an empty part. 60 / 15 gives 4 parts; 50 / 15 also gives 4, the last from 45 to 50 s.
    const auto count = static_cast<size_t>(std::ceil(testSeconds / partSeconds - 1e-9));
    for (size_t i = 0; i < count; ++i) {
        BoscoPart p;
        p.fromSeconds = static_cast<double>(i) * partSeconds;
        p.toSeconds = std::min(testSeconds, p.fromSeconds + partSeconds);
        parts.push_back(p);
    }
    const uint32_t start = series.instants.front();
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        const uint32_t takeOff = series.instants[2 * (k - 1)];
        const uint32_t landing = series.instants[2 * (k - 1) + 1];
        // On the device's free-running clock, as every interval is.
        const double landsAt = static_cast<double>(static_cast<uint32_t>(landing - start)) / 1e6;
        if (landsAt > testSeconds) continue;  // after the limit: not the test's
        // A landing exactly at the limit still counts: at 60 s the quotient is 4, which is held to
        // index 3. On an inner boundary, such as 15 s, the jump goes to the later part.
        const auto at = std::min(parts.size() - 1, static_cast<size_t>(landsAt / partSeconds));
        parts[at].jumps += 1;
        // The flight is not split at a boundary: take-off at 14.8 s and landing at 15.3 s puts the
        // whole 0.5 s in the second part.
        parts[at].flightSeconds += ResultSet::FlightSeconds(takeOff, landing);
    }
    for (BoscoPart& p : parts)
        p.wattsPerKg = WattsPerKg(p.flightSeconds, p.toSeconds - p.fromSeconds, p.jumps);
    return parts;
}

BoscoSummary BoscoPower::Summary(const ResultSet& series) {
    BoscoSummary s;
    if (JumpTypes::Of(series) != JumpType::kRjTime || series.testSeconds == 0) return s;
    s.timed = true;
    s.testSeconds = series.testSeconds;
    // This can be none while timed stays true; Said then shows "-" instead of leaving the line
    // out.
    s.wattsPerKg = Of(series, s.testSeconds);
    if (series.testSeconds == 60) s.parts = Parts(series, s.testSeconds, 15.0);
    return s;
}

std::string BoscoPower::Said(const BoscoSummary& bosco) {
    if (!bosco.timed) return {};
    const std::string value = bosco.wattsPerKg ? NumberText::Fixed(*bosco.wattsPerKg, 2) : "-";
    return TextCatalog::Arg(Tr("JumpType", "平均パワー %1 W/kg"), value);
}

std::string BoscoPower::SaidParts(const BoscoSummary& bosco) {
    if (bosco.parts.empty()) return {};
    std::string values;
    for (const BoscoPart& part : bosco.parts) {
        if (!values.empty()) values += " / ";
        values += part.wattsPerKg ? NumberText::Fixed(*part.wattsPerKg, 2) : "-";
    }
    // Read from the first part, since the last one may be shorter.
    const double every = bosco.parts.front().toSeconds - bosco.parts.front().fromSeconds;
    return TextCatalog::Arg(
        TextCatalog::Arg(Tr("JumpType", "%1 秒ごと %2 W/kg"), NumberText::Fixed(every, 0)), values);
}

}  // namespace brumo
