// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultSet.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/ResultErrorText.h"

namespace brumo {
namespace {

// Checks how a series of microsecond clock instants turns into jumps, statistics and a start time.
// Instants are stored flat, take-off then landing, so jump k is the k-th pair and a last take-off
// without a landing counts for nothing. Two helpers build the series: this one takes raw instants,
// for clock wraps and unfinished pairs, and the other takes flight times. The later tests cover
// what happens before measuring: BeginSeries clears the old series, takes over the settings and
// reserves room, and StampStartTime records the clock.
ResultSet WithInstants(std::vector<uint32_t> instants) {
    ResultSet r;
    r.instants = std::move(instants);
    return r;
}

// Builds a series whose jumps have the given flight times, in microseconds.
ResultSet WithFlights(std::initializer_list<uint32_t> flightsUs) {
    ResultSet r;
    uint32_t t = 1000000;
    for (uint32_t f : flightsUs) {
        r.AppendInstant(t);
        r.AppendInstant(t + f);
        // Two seconds on the ground separate the jumps: flights of 500000 and 600000 give the
        // instants 1000000, 1500000, 3500000 and 4100000.
        t += f + 2000000;
    }
    return r;
}

TEST(ResultSet, DerivedValues) {
    struct Case {
        const char* name;
        uint32_t takeOff, landing;
        double flight, height;
    };
    // The flight is the unsigned 32-bit difference, so it survives one wrap of the counter: from
    // 4294000000 to 500000 is 967296 + 500000 = 1467296 µs. The height is 9.81 / 8 = 1.22625 times
    // the flight squared.
    const Case cases[] = {
        {"half second", 12345678, 12845678, 0.5, 0.3065625},
        {"counter wrap", 4294000000u, 500000, 1.467296, 1.22625 * 1.467296 * 1.467296},
        {"wrap from 4294900000", 4294900000u, 1000000, 1.067296, 1.22625 * 1.067296 * 1.067296},
        {"zero flight", 77, 77, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        ResultSet r = WithInstants({c.takeOff, c.landing});
        JumpValues v;
        ASSERT_TRUE(r.GetJumpValues(1, v)) << c.name;
        EXPECT_DOUBLE_EQ(v.flightSeconds, c.flight) << c.name;
        EXPECT_NEAR(v.heightMetres, c.height, 1e-12) << c.name;
        // These two are the raw instants in seconds, not unwrapped: in the wrap case the landing
        // reads 0.5 s and the take-off 4294 s, so their difference is not the flight.
        EXPECT_DOUBLE_EQ(v.takeOffSeconds, c.takeOff / 1e6) << c.name;
        EXPECT_DOUBLE_EQ(v.landingSeconds, c.landing / 1e6) << c.name;
    }
}

// 0.3065625 m is 30.65625 cm, which three decimals cut to 30.656.
TEST(ResultSet, HalfSecondIsWrittenAs30656Centimetres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ResultSet::HeightMetres(0.5) * 100.0);
    EXPECT_STREQ(text, "30.656");
}

TEST(ResultSet, JumpCountIgnoresAPendingTakeOff) {
    EXPECT_EQ(WithInstants({}).GetJumpCount(), 0u);
    EXPECT_EQ(WithInstants({5}).GetJumpCount(), 0u);
    ResultSet three = WithInstants({1000000, 1500000, 9000000});
    EXPECT_EQ(three.GetJumpCount(), 1u);
    JumpValues v;
    // Jump numbers start at 1, so 0 is refused, and so is 2, which has only its take-off.
    EXPECT_FALSE(three.GetJumpValues(0, v));
    EXPECT_FALSE(three.GetJumpValues(2, v));
    JumpStatistics f, h, p;
    // Starts at a non-zero value so that the check below proves success resets it to 0.
    int32_t err = 1;
    ASSERT_TRUE(three.ComputeStatistics(f, h, p, err));
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(f.mean, 0.5);
    EXPECT_DOUBLE_EQ(f.maximum, 0.5);
}

// The order in `want` is mean, standard deviation, maximum, its jump number, minimum, its jump
// number.
void ExpectStats(const JumpStatistics& s, std::array<double, 6> want, const char* what) {
    EXPECT_NEAR(s.mean, want[0], 1e-12) << what;
    EXPECT_NEAR(s.standardDeviation, want[1], 1e-12) << what;
    EXPECT_DOUBLE_EQ(s.maximum, want[2]) << what;
    EXPECT_DOUBLE_EQ(s.maximumPosition, want[3]) << what;
    EXPECT_DOUBLE_EQ(s.minimum, want[4]) << what;
    EXPECT_DOUBLE_EQ(s.minimumPosition, want[5]) << what;
}

TEST(ResultSet, Statistics) {
    struct Case {
        const char* name;
        ResultSet series;
        std::array<double, 6> flight;
        std::array<double, 6> power;
    };
    // The deviation divides by the number of jumps: 0.5 and 0.6 s give 0.05, where dividing by one
    // less would give 0.0707. No power formula is passed, so every power is 0, all jumps tie and
    // both positions are the last jump's. A series without a full jump still succeeds, with
    // position 0 meaning no jump.
    const Case cases[] = {
        {"none", WithInstants({}), {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"one instant", WithInstants({42}), {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"one jump", WithFlights({400000}), {0.4, 0, 0.4, 1, 0.4, 1}, {0, 0, 0, 1, 0, 1}},
        {"two jumps, population SD", WithFlights({500000, 600000}),
         {0.55, 0.05, 0.6, 2, 0.5, 1}, {0, 0, 0, 2, 0, 2}},
        {"ties go to the later jump", WithFlights({300000, 500000, 100000, 500000, 100000}),
         {0.3, 0.178885438199983, 0.5, 4, 0.1, 5}, {0, 0, 0, 5, 0, 5}},
        {"all equal", WithFlights({250000, 250000, 250000}), {0.25, 0, 0.25, 3, 0.25, 3},
         {0, 0, 0, 3, 0, 3}},
    };
    for (const Case& c : cases) {
        JumpStatistics f, h, p;
        int32_t err = 99;
        ASSERT_TRUE(c.series.ComputeStatistics(f, h, p, err)) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        ExpectStats(f, c.flight, c.name);
        ExpectStats(p, c.power, c.name);
        // Heights follow the flights' order, taken over metres.
        EXPECT_DOUBLE_EQ(h.maximumPosition, c.flight[3]) << c.name;
        // Height grows with flight time, so both extremes fall on the same jumps, ties included.
        EXPECT_DOUBLE_EQ(h.minimumPosition, c.flight[5]) << c.name;
        EXPECT_NEAR(h.maximum, ResultSet::HeightMetres(c.flight[2]), 1e-12) << c.name;
    }
}

// The mean of the heights is not the height of the mean flight: 0.3065625 and 0.44145 m average
// 0.37400625, while a flight of 0.55 s gives about 0.37094. With two values the population
// deviation is half their difference.
TEST(ResultSet, HeightStatisticsAreOverMetres) {
    ResultSet r = WithFlights({500000, 600000});
    JumpStatistics f, h, p;
    int32_t err = 0;
    ASSERT_TRUE(r.ComputeStatistics(f, h, p, err));
    double h1 = ResultSet::HeightMetres(0.5), h2 = ResultSet::HeightMetres(0.6);
    EXPECT_DOUBLE_EQ(h.mean, (h1 + h2) / 2);
    EXPECT_NEAR(h.standardDeviation, (h2 - h1) / 2, 1e-12);
}

TEST(ResultSet, BeginSeriesReportsEveryFailingStepInOrder) {
    MeasurementSettings s;
    s.subjectNumber = 0;
    s.subjectName = "山田";
    s.subjectWeightKg = 0.0f;
    s.trialNumber = 0;
    s.jumpsPerSet = 0;
    ResultSet r = WithInstants({1, 2, 3});
    r.startTime = {26, 1, 2, 3, 4, 5};
    // A failing step does not stop the ones after it, so the caller gets the whole list of codes,
    // in step order. A jump count of 0 is reported as a failed reservation.
    EXPECT_EQ(r.BeginSeries(s), (std::vector<int32_t>{kResultBadSubjectNumber, kResultBadWeight,
                                                       kResultBadTrialNumber,
                                                       kResultReserveFailed}));
    EXPECT_EQ(r.subjectNumber, 0u);
    EXPECT_EQ(r.subjectName, "山田");  // later steps still ran
    EXPECT_EQ(r.subjectWeightKg, 0.0f);
    EXPECT_TRUE(r.instants.empty());
    EXPECT_EQ(r.instantCapacity, 0u);
    EXPECT_EQ(r.startTime, (std::array<uint8_t, 6>{}));
    // The series can still be measured without a reservation.
    r.AppendInstant(10);
    // The capacity is only a reservation, not a limit: instants can still be appended when it is
    // 0.
    r.AppendInstant(20);
    EXPECT_EQ(r.GetJumpCount(), 1u);
}

TEST(ResultSet, BeginSeriesCopiesTheSubjectAndReserves) {
    MeasurementSettings s;
    s.subjectNumber = 12;
    s.subjectWeightKg = 61.5f;
    s.trialNumber = 3;
    s.jumpsPerSet = 5;
    ResultSet r;
    EXPECT_TRUE(r.BeginSeries(s).empty());
    EXPECT_EQ(r.subjectNumber, 12u);
    EXPECT_EQ(r.trialNumber, 3u);
    EXPECT_FLOAT_EQ(r.subjectWeightKg, 61.5f);
    // Two instants a jump: 5 jumps reserve 10. The vector itself may hold more, hence the looser
    // check on the next line.
    EXPECT_EQ(r.instantCapacity, 10u);
    EXPECT_GE(r.instants.capacity(), 10u);
}

TEST(ResultSet, BeginSeriesBoundsTheReservationOfAnAbsentJumpCount) {
    MeasurementSettings s;
    s.jumpsPerSet = 4294967295u;  // what an absent key gives
    ResultSet r;
    EXPECT_TRUE(r.BeginSeries(s).empty());
    // The count is bounded before it is doubled; 2 * 4294967295 would wrap to 4294967294 in 32
    // bits. The bounding is not reported as an error.
    EXPECT_EQ(r.instantCapacity, 2 * kJumpsPerSetBound);
}

TEST(ResultSet, StampStartTimeKeepsTheOldValueForAnInvalidReading) {
    struct Case {
        const char* name;
        CalendarTime now;
        bool stored;
    };
    // Each refused row has one field just outside its range, so a single bad field is enough to
    // leave the earlier stamp whole.
    const Case cases[] = {
        {"valid", {2026, 12, 16, 9, 30, 59}, true},
        {"month 0", {2026, 0, 16, 9, 30, 0}, false},
        {"month 13", {2026, 13, 16, 9, 30, 0}, false},
        {"day 0", {2026, 5, 0, 9, 30, 0}, false},
        {"day 32", {2026, 5, 32, 9, 30, 0}, false},
        {"hour 24", {2026, 5, 1, 24, 30, 0}, false},
        {"minute 60", {2026, 5, 1, 1, 60, 0}, false},
        {"second 60", {2026, 5, 1, 1, 1, 60}, false},
    };
    for (const Case& c : cases) {
        ResultSet r;
        r.startTime = {1, 2, 3, 4, 5, 6};
        r.StampStartTime(c.now);
        std::array<uint8_t, 6> want = {1, 2, 3, 4, 5, 6};
        // The year is kept in one byte, 2026 as 26. These figures suit the one accepted row only.
        if (c.stored) want = {26, 12, 16, 9, 30, 59};
        EXPECT_EQ(r.startTime, want) << c.name;
    }
}

TEST(ResultSet, StampStartTimeReadsTheClock) {
    ResultSet r;
    r.StampStartTime();
    // The time of the run is unknown, so only the month's range is checked.
    EXPECT_GE(r.startTime[1], 1);
    EXPECT_LE(r.startTime[1], 12);
}

}  // namespace
}  // namespace brumo
