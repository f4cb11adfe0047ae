// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Roster.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

Roster Squad(uint32_t size = 3) {
    std::vector<RosterAthlete> a(4);
    const char* names[] = {"Aoki", "Baba", "Chiba", "Doi"};
    for (uint32_t i = 0; i < 4; ++i) {
        a[i].subject = 10 + i;
        a[i].name = names[i];
        a[i].weightKg = 60.0f + static_cast<float>(i);
    }
    a[2].absent = true;
    return Roster(std::move(a), size);
}

std::optional<uint32_t> OnMat(const Roster& r) {
    if (const RosterAthlete* a = r.OnTheMat()) return a->subject;
    return std::nullopt;
}

// Moving along the roster skips the absent and stops at either end.
TEST(Roster, MovingSkipsTheAbsentAndStopsAtTheEnds) {
    Roster r = Squad();
    EXPECT_FALSE(OnMat(r));
    struct Step {
        bool next;
        bool moved;
        uint32_t onMat;
    };
    const Step steps[] = {{true, true, 10},  {true, true, 11},  {true, true, 13},
                          {true, false, 13}, {false, true, 11}, {false, true, 10},
                          {false, false, 10}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.next ? r.Next() : r.Previous(), s.moved);
        EXPECT_EQ(OnMat(r), s.onMat);
    }
    Roster back = Squad();
    EXPECT_TRUE(back.Previous());  // from none, PageUp starts at the last present
    EXPECT_EQ(OnMat(back), 13u);
}

// Asked for by number, an absent athlete is present again; a walk-in joins
// at the end; an athlete already listed is not added twice.
TEST(Roster, GoingToAnAthleteByNumber) {
    Roster r = Squad();
    EXPECT_FALSE(r.GoTo(99));
    EXPECT_FALSE(OnMat(r));
    EXPECT_TRUE(r.GoTo(12));
    EXPECT_FALSE(r.Athletes()[2].absent);
    r.Add(RosterAthlete{11, "Baba", 61.0f, 1, false, false});
    EXPECT_EQ(r.Athletes().size(), 4u);
    EXPECT_EQ(OnMat(r), 11u);
    r.Add(RosterAthlete{42, "Walk In", 70.0f, 3, true, false});
    ASSERT_EQ(r.Athletes().size(), 5u);
    EXPECT_EQ(OnMat(r), 42u);
    EXPECT_TRUE(r.Athletes()[4].walkIn);
    EXPECT_FALSE(r.Athletes()[4].absent);
    EXPECT_FALSE(r.SetAbsent(5, true));
    EXPECT_TRUE(r.SetAbsent(0, true));
    EXPECT_TRUE(r.Previous());
    EXPECT_EQ(OnMat(r), 13u);
}

// The athlete on the mat's conditions: number, name (a name code page 932
// cannot hold keeps its whole form beside), weight, trial and series size;
// the rest as in use. Trials advance past each saved one.
TEST(Roster, ConditionsOfTheAthleteOnTheMat) {
    MeasurementSettings now;
    now.portNumber = 5;
    now.jumpsPerSet = 10;
    now.subjectWeightKg = 55.0f;
    Roster r = Squad(3);
    EXPECT_EQ(r.Conditions(now).subjectNumber, now.subjectNumber);  // none on the mat
    ASSERT_TRUE(r.Next());
    MeasurementSettings s = r.Conditions(now);
    EXPECT_EQ(s.subjectNumber, 10u);
    EXPECT_EQ(s.subjectName, "Aoki");
    EXPECT_TRUE(s.personName.empty());
    EXPECT_FLOAT_EQ(s.subjectWeightKg, 60.0f);
    EXPECT_EQ(s.trialNumber, 1u);
    EXPECT_EQ(s.jumpsPerSet, 3u);
    EXPECT_EQ(s.portNumber, 5);
    r.Saved(1);
    EXPECT_EQ(r.Conditions(now).trialNumber, 2u);
    r.Saved(1);  // an older trial saved again never moves it back
    EXPECT_EQ(r.Conditions(now).trialNumber, 2u);

    Roster other({RosterAthlete{5, "Zoë", 0.0f, 7, false, false}}, 0);
    ASSERT_TRUE(other.Next());
    s = other.Conditions(now);
    EXPECT_EQ(s.subjectName, "Zoe");
    EXPECT_EQ(s.personName, "Zoë");
    EXPECT_FLOAT_EQ(s.subjectWeightKg, 55.0f);  // the library knows none
    EXPECT_EQ(s.trialNumber, 7u);
    EXPECT_EQ(s.jumpsPerSet, 10u);
}

}  // namespace
}  // namespace brumo
