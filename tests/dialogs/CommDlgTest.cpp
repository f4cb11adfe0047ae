// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/PortSearch.h"
#include "platform/Cp932.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

// Takes the place of message boxes: texts are stored and the call returns at once, so no test
// waits for a user, and every question is answered with no.
class RecordingMessages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> messages;
};

// Valid entries for a station with three graphs: jumps per set 5.
MeasurementSettings Valid() {
    MeasurementSettings s;
    s.jumpsPerSet = 5;
    // subjectName holds code page 932 bytes, not UTF-8, so the literal has to be converted first.
    s.subjectName = Cp932::Bytes("山田");
    return s;
}

// Builds a dialog over an emulated port catalog and operates it by control id. Dialog() must run
// first in a test, since the helpers use the dialog without a null check. The members are public
// because the case table in OkChecksInOrder reaches them through a plain CommDlg reference, which
// protected access would forbid.
class CommDlg : public ::testing::Test {
public:
    CCommDlg& Dialog(const MeasurementSettings& s = Valid()) {
        search.SetPauseMs(20);
        // A second call destroys the dialog of the first one, so references returned earlier must
        // not be used after it.
        dialog = std::make_unique<CCommDlg>(s, search, nullptr, &host);
        return *dialog;
    }
    // Looks the control up by its Qt object name and gives null when no child of that type has it.
    QLineEdit* Edit(const char* id) { return dialog->findChild<QLineEdit*>(id); }
    QAbstractButton* Button(const char* id) { return dialog->findChild<QAbstractButton*>(id); }
    void Type(const char* id, const QString& text) {
        // setText does not emit editingFinished, so a test that depends on leaving the field has
        // to emit that signal itself.
        Edit(id)->setText(text);
    }
    void Check(const char* id, bool on) {
        // Clicks only when the state differs, because a second click on a check box would undo the
        // first.
        if (Button(id)->isChecked() != on) QTest::mouseClick(Button(id), Qt::LeftButton);
    }

    test::LinkFixture fx;
    // The order of these members matters: search uses the catalog of fx, and the dialog uses
    // search and host. Destruction runs backwards, so the dialog goes first.
    PortSearch search{&fx.Catalog()};
    RecordingMessages host;
    std::unique_ptr<CCommDlg> dialog;
};

TEST_F(CommDlg, StartsFromTheSettingsWithTheRulesApplied) {
    MeasurementSettings s = Valid();
    s.subjectWeightKg = 61.5f;
    // The three graph arrays share one index: 0 is flight time, 1 height, 2 power. Type 1 shows as
    // automatic and 3 as manual.
    s.graphRangeType = {1, 3, 2};
    s.graphRangeLower = {-10.0f, 0.0f, 1.0f};
    s.graphRangeUpper = {10.0f, 60.0f, 2.0f};
    s.graphEnabled = {true, true, false};
    s.showAllHeights = false;
    CCommDlg& d = Dialog(s);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("条件設定ダイアログ"));
    EXPECT_EQ(Edit(ControlId::kSubjectNumber)->text(), "1");
    EXPECT_EQ(Edit(ControlId::kSubjectName)->text(), QString::fromUtf8("山田"));
    // Weights and bounds are shown with two decimals: 61.5 becomes 61.50 and -10 becomes -10.00.
    EXPECT_EQ(Edit(ControlId::kWeight)->text(), "61.50");
    EXPECT_EQ(Edit(ControlId::kJumpsPerSet)->text(), "5");
    EXPECT_EQ(Edit(ControlId::kUnweight)->text(), "200");
    EXPECT_EQ(Edit(ControlId::kFlightLower)->text(), "-10.00");
    EXPECT_TRUE(Button(ControlId::kFlightAutomatic)->isChecked());
    EXPECT_FALSE(Edit(ControlId::kFlightLower)->isEnabled());  // automatic: bounds disabled
    EXPECT_TRUE(Button(ControlId::kHeightManual)->isChecked());
    EXPECT_TRUE(Edit(ControlId::kHeightLower)->isEnabled());    // manual
    EXPECT_TRUE(Button(ControlId::kPowerManual)->isChecked());  // type 2 shows as manual
    EXPECT_FALSE(Button(ControlId::kPowerAutomatic)->isEnabled()); // unchecked row: all disabled
    EXPECT_FALSE(Edit(ControlId::kPowerLower)->isEnabled());
    EXPECT_FALSE(Edit(ControlId::kAllHeightsFont)->isEnabled());   // all heights off
    EXPECT_TRUE(Edit(ControlId::kCurrentValueFont)->isEnabled());
    // Clicking follows the rules.
    QTest::mouseClick(Button(ControlId::kPowerGraph), Qt::LeftButton);
    // Ticking the row enables its bounds at once, because its range type already shows as manual;
    // choosing automatic disables them again.
    EXPECT_TRUE(Edit(ControlId::kPowerLower)->isEnabled());
    QTest::mouseClick(Button(ControlId::kPowerAutomatic), Qt::LeftButton);
    EXPECT_FALSE(Edit(ControlId::kPowerLower)->isEnabled());
    QTest::mouseClick(Button(ControlId::kAllHeightsShown), Qt::LeftButton);
    EXPECT_TRUE(Edit(ControlId::kAllHeightsFont)->isEnabled());
    // Hidden controls stay out of sight and out of the tab chain.
    EXPECT_TRUE(d.findChild<QWidget*>(ControlId::kAutoResetOn)->isHidden());
}

TEST_F(CommDlg, TheTabOrderFollowsTheTable) {
    CCommDlg& d = Dialog();
    // The walk below skips invisible widgets, and before show() every control would count as
    // invisible.
    d.show();
    std::vector<QString> chain;
    QWidget* w = Edit(ControlId::kSubjectNumber);
    for (int i = 0; i < 8 && w != nullptr; ++i) {
        chain.push_back(w->objectName());
        w = w->nextInFocusChain();
        // Passes over hidden controls, those that take no focus and unnamed ones. The focus chain
        // is a ring, so the loop stops at the latest on the visible subject number edit.
        while (w != nullptr && (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty())) {
            w = w->nextInFocusChain();
        }
    }
    EXPECT_EQ(chain, (std::vector<QString>{ControlId::kSubjectNumber, ControlId::kSubjectName, ControlId::kWeight, ControlId::kTrialNumber, ControlId::kJumpsPerSet, ControlId::kUnweight, ControlId::kFlightGraph, ControlId::kFlightAutomatic}));
}

TEST_F(CommDlg, NoLabelIsClipped) {
    CCommDlg& d = Dialog();
    d.show();
    for (auto* l : d.findChildren<QLabel*>()) {
        if (l->isHidden()) continue;
        // sizeHint is the width the text needs in the current font; a control narrower than that
        // would cut its text off.
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    }
    for (auto* b : d.findChildren<QAbstractButton*>()) {
        if (b->isHidden()) continue;
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    }
    // OK and Cancel bottom right, the edits right of the labels.
    EXPECT_GT(Button(ControlId::kCancel)->x(), Button(ControlId::kOk)->x());
    EXPECT_GT(Button(ControlId::kOk)->y(), Edit(ControlId::kStatisticsFont)->y());
    // Index 1 depends on the order of the labels among the dialog's children, so a label added
    // ahead of it changes what is compared.
    EXPECT_GT(Edit(ControlId::kSubjectNumber)->x(), d.findChildren<QLabel*>()[1]->x());
}

TEST_F(CommDlg, OkChecksInOrder) {
    struct Case {
        const char* name;
        // Applied to a dialog that starts with valid entries, so each case brings in just the
        // fault or edge value it is named for.
        std::function<void(CommDlg&)> enter;
        const char* message;  // nullptr: every check passes
    };
    const Case cases[] = {
        {"valid", [](CommDlg&) {}, nullptr},
        {"jumps 20", [](CommDlg& t) { t.Type(ControlId::kJumpsPerSet, "20"); }, "測定回数が正しくありません。(1 <= x <= 10)"},
        {"jumps 10", [](CommDlg& t) { t.Type(ControlId::kJumpsPerSet, "10"); }, nullptr},
        {"jumps 11", [](CommDlg& t) { t.Type(ControlId::kJumpsPerSet, "11"); }, "測定回数が正しくありません。(1 <= x <= 10)"},
        {"jumps 0", [](CommDlg& t) { t.Type(ControlId::kJumpsPerSet, "0"); }, "測定回数が正しくありません。(1 <= x <= 10)"},
        {"subject 12abc", [](CommDlg& t) { t.Type(ControlId::kSubjectNumber, "12abc"); }, nullptr},
        {"subject abc", [](CommDlg& t) { t.Type(ControlId::kSubjectNumber, "abc"); }, "被験者番号が正しくありません。"},
        {"name empty", [](CommDlg& t) { t.Type(ControlId::kSubjectName, ""); }, "被験者名が入力されていません。"},
        {"name emoji", [](CommDlg& t) { t.Type(ControlId::kSubjectName, QString::fromUtf8("山田\xF0\x9F\x98\x80")); },
         nullptr},
        {"name with a tab", [](CommDlg& t) { t.Type(ControlId::kSubjectName, QStringLiteral("a\tb")); },
         "被験者名が正しくありません。"},
        {"weight 0.0", [](CommDlg& t) { t.Type(ControlId::kWeight, "0.0"); }, "被験者体重(kg)が正しくありません。"},
        {"weight -3", [](CommDlg& t) { t.Type(ControlId::kWeight, "-3"); }, "被験者体重(kg)が正しくありません。"},
        {"weight 0.01", [](CommDlg& t) { t.Type(ControlId::kWeight, "0.01"); }, nullptr},
        {"trial 0", [](CommDlg& t) { t.Type(ControlId::kTrialNumber, "0"); }, "被験者試技番号が正しくありません。"},
        {"manual 50..50", [](CommDlg& t) {
             // The manual radio comes first, since the row starts as automatic. Equal bounds are
             // refused: the lower one must be strictly below the upper.
             t.Check(ControlId::kFlightManual, true);
             t.Type(ControlId::kFlightLower, "50");
             t.Type(ControlId::kFlightUpper, "50");
         }, "滞空時間のグラフレンジが正しくありません。"},
        {"height 0..60", [](CommDlg& t) {
             // Zero is a valid lower bound, unlike the zero weight, trial number and font sizes
             // refused in other cases.
             t.Check(ControlId::kHeightManual, true);
             t.Type(ControlId::kHeightLower, "0");
             t.Type(ControlId::kHeightUpper, "60");
         }, nullptr},
        {"nothing shown", [](CommDlg& t) {
             // Clears all three graphs and the current value. The next case leaves the current
             // value ticked and passes, so one shown item is enough.
             for (const char* id : {ControlId::kFlightGraph, ControlId::kHeightGraph, ControlId::kPowerGraph, ControlId::kCurrentValueShown}) t.Check(id, false);
         }, "グラフも現在値も表示対象になっていません。"},
        {"only the current value", [](CommDlg& t) {
             for (const char* id : {ControlId::kFlightGraph, ControlId::kHeightGraph, ControlId::kPowerGraph}) t.Check(id, false);
         }, nullptr},
        {"font 0 unchecked", [](CommDlg& t) {
             // The font size is checked only while its box is ticked; the same 0 fails in the next
             // case.
             t.Check(ControlId::kStatisticsShown, false);
             t.Type(ControlId::kStatisticsFont, "0");
         }, nullptr},
        {"font 0 checked", [](CommDlg& t) { t.Type(ControlId::kStatisticsFont, "0"); }, "統計情報のフォントサイズが正しくありません。"},
        {"all-heights font 0", [](CommDlg& t) { t.Type(ControlId::kAllHeightsFont, "0"); }, "全跳躍高のフォントサイズが正しくありません。"},
        {"current font 0", [](CommDlg& t) { t.Type(ControlId::kCurrentValueFont, "0"); }, "現在値のフォントサイズが正しくありません。"},
        {"unweight 0", [](CommDlg& t) { t.Type(ControlId::kUnweight, "0"); }, "抜重キャンセル時間(ms)が正しくありません。"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        // A fresh dialog for each case, so that entries of the case before do not carry over.
        CCommDlg& d = Dialog();
        c.enter(*this);
        // Calls the checks directly instead of pressing OK, so no device search starts.
        EXPECT_EQ(d.CheckEntries(), c.message == nullptr) << c.name;
        if (c.message != nullptr) {
            // Compares the whole list: a failed check shows exactly one message.
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.name;
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.name;
        }
    }
}

TEST_F(CommDlg, WhatTheChecksStore) {
    CCommDlg& d = Dialog();
    Type(ControlId::kSubjectNumber, "12abc");
    Type(ControlId::kSubjectName, QString::fromUtf8("ｱｲｳ 太郎"));
    Type(ControlId::kWeight, "65.123456789");
    Check(ControlId::kHeightManual, true);
    Type(ControlId::kHeightLower, "0");
    Type(ControlId::kHeightUpper, "60");
    Check(ControlId::kFlightGraph, false);  // an unchecked row keeps type and bounds whatever its radios say
    Check(ControlId::kFlightManual, true);
    ASSERT_TRUE(d.CheckEntries());
    EXPECT_EQ(d.settings.subjectNumber, 12u);
    // Half-width katakana and kanji both exist in code page 932, so the name is stored unchanged.
    EXPECT_EQ(d.settings.subjectName, Cp932::Bytes("ｱｲｳ 太郎"));
    // personName stays empty when code page 932 can hold the name; the next test shows the other
    // case.
    EXPECT_EQ(d.settings.personName, "");
    // The typed text is stored with full float precision, not rounded to the two decimals that the
    // dialog shows.
    EXPECT_EQ(d.settings.subjectWeightKg, static_cast<float>(65.123456789));
    EXPECT_EQ(d.settings.graphRangeType[1], 3);
    EXPECT_EQ(d.settings.graphRangeLower[1], 0.0f);
    EXPECT_EQ(d.settings.graphRangeUpper[1], 60.0f);
    EXPECT_FALSE(d.settings.graphEnabled[0]);
    // Still type 1 with its lower bound of -10, although the manual radio was clicked after the
    // row was unticked.
    EXPECT_EQ(d.settings.graphRangeType[0], 1);
    EXPECT_EQ(d.settings.graphRangeLower[0], -10.0f);
}

// Any name a person writes is taken: the files get its nearest code page 932
// form, the whole name stays beside it and is what the dialog shows again.
TEST_F(CommDlg, ANameCodePage932CannotHoldIsTakenWhole) {
    CCommDlg& d = Dialog();
    Type(ControlId::kSubjectName, QString::fromUtf8("Carla Díaz Ñúñez"));
    ASSERT_TRUE(d.CheckEntries());
    // Letters missing from code page 932 fall back to their base letter: í becomes i, ñ becomes n
    // and Ú becomes U, here giving plain ASCII.
    EXPECT_EQ(d.settings.subjectName, "Carla Diaz Nunez");
    EXPECT_EQ(d.settings.personName, "Carla Díaz Ñúñez");
    // Copied, because the next Dialog() call destroys the dialog that d refers to.
    const MeasurementSettings taken = d.settings;
    CCommDlg& again = Dialog(taken);
    // The accents can only come from personName, since subjectName has already lost them.
    EXPECT_EQ(again.findChild<QLineEdit*>(ControlId::kSubjectName)->text(),
              QString::fromUtf8("Carla Díaz Ñúñez"));
}

TEST_F(CommDlg, TwoGraphsHideThePowerRow) {
    MeasurementSettings s = Valid();
    s.graphCount = 2;
    CCommDlg& d = Dialog(s);
    for (const char* id : {ControlId::kPowerGraph, ControlId::kPowerAutomatic, ControlId::kPowerManual, ControlId::kPowerSlash, ControlId::kPowerTilde, ControlId::kPowerLower, ControlId::kPowerUpper}) {
        EXPECT_TRUE(d.findChild<QWidget*>(id)->isHidden()) << id;
    }
    ASSERT_TRUE(d.CheckEntries());
    // With two graphs the hidden third one is stored as switched off, so later code does not find
    // a graph enabled that the user could not see.
    EXPECT_FALSE(d.settings.graphEnabled[2]);
}

TEST_F(CommDlg, EnterAndEscapeLeaveItOpenAndCancelDiscards) {
    CCommDlg& d = Dialog();
    d.show();
    // An invalid value on purpose: if Enter or Return triggered OK, the check would fail and leave
    // a message in host.
    Type(ControlId::kJumpsPerSet, "20");
    QTest::keyClick(Edit(ControlId::kJumpsPerSet), Qt::Key_Return);
    QTest::keyClick(Edit(ControlId::kJumpsPerSet), Qt::Key_Enter);
    // A plain QDialog closes on Escape, so the dialog has to hold this key back itself.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    // QDialog::Rejected is 0 as well, so this value alone would not reveal a cancel; the
    // visibility check above does.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(host.messages.empty());
    QTest::mouseClick(Button(ControlId::kOk), Qt::LeftButton);  // fails at the jumps
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(Button(ControlId::kCancel), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CommDlg, OkSearchesTheDeviceAndClosesOnlyWhenItAnswers) {
    CCommDlg& d = Dialog();
    d.show();
    QTest::mouseClick(Button(ControlId::kOk), Qt::LeftButton);
    // The search goes on after the click has returned, so the test runs the event loop until the
    // message arrives, for at most 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.empty(); }, 5000));
    EXPECT_EQ(host.messages.back(), "装置が未接続です。装置を接続してからＯＫボタンを押してください");
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(Button(ControlId::kOk)->isEnabled());  // usable again after the search

    // Added while the dialog is open: each press of OK has to look at the ports afresh, not reuse
    // the earlier result.
    fx.AddDevice(7);
    host.messages.clear();
    QTest::mouseClick(Button(ControlId::kOk), Qt::LeftButton);
    EXPECT_TRUE(d.Searching());
    EXPECT_FALSE(Edit(ControlId::kSubjectNumber)->isEnabled());  // inert while searching
    // Had Escape or close() taken effect, the dialog would end as Rejected and the Accepted check
    // below would fail.
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();                                // the close box does nothing now
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 5000));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(host.messages.empty());
    // The search writes the port that answered and its rate into the settings, where the caller
    // picks them up.
    EXPECT_EQ(d.settings.portNumber, 7);
    EXPECT_EQ(d.settings.baudRate, 256000u);
}

TEST_F(CommDlg, APortTheAccountMayNotOpenIsNamed) {
    // Root passes file permission checks, so the chmod below would not block the opening.
    if (geteuid() == 0) GTEST_SKIP() << "root opens any device node";
    DeviceEmulator& e = fx.AddDevice(4);
    ASSERT_EQ(chmod(e.SlavePath().c_str(), 0), 0);
    CCommDlg& d = Dialog();
    d.show();
    QTest::mouseClick(Button(ControlId::kOk), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.empty(); }, 5000));
    const std::string& m = host.messages.back();
    // rfind with position 0 matches only at the start: the usual message comes first, then a line
    // break and the detail on the port.
    EXPECT_EQ(m.rfind("装置が未接続です。装置を接続してからＯＫボタンを押してください\r\n", 0), 0u) << m;
    EXPECT_NE(m.find("COM4"), std::string::npos) << m;
    // The group that owns the serial devices on many Linux distributions, so the message tells the
    // user which membership is needed.
    EXPECT_NE(m.find("dialout"), std::string::npos) << m;
}

// A search that finds nothing leaves the keyboard on OK, as before it.
TEST_F(CommDlg, AFailedSearchGivesTheFocusBackToOk) {
    CCommDlg& d = Dialog();
    d.show();
    d.activateWindow();
    Button(ControlId::kOk)->setFocus();
    // Space presses the focused button, so the search starts from the keyboard. Controls are
    // disabled while it runs, and Qt takes the focus away from a disabled widget, so the dialog
    // has to give it back.
    QTest::keyClick(Button(ControlId::kOk), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.empty() && !d.Searching(); }, 5000));
    // Lets events still waiting after the search run before the focus is read.
    QTest::qWait(20);
    EXPECT_EQ(d.focusWidget(), Button(ControlId::kOk));
}

// A port held by another program is named as busy, as the command line does.
TEST_F(CommDlg, APortAnotherProgramHoldsIsNamed) {
    // TIOCEXCL makes further openings fail with EBUSY, but not for a process with root rights.
    if (geteuid() == 0) GTEST_SKIP() << "root opens exclusive ports";
    DeviceEmulator& e = fx.AddDevice(4);
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    const int held = open(e.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(ioctl(held, TIOCEXCL), 0);
    CCommDlg& d = Dialog();
    d.show();
    QTest::mouseClick(Button(ControlId::kOk), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.empty(); }, 5000));
    ioctl(held, TIOCNXCL);
    close(held);
    const std::string& m = host.messages.back();
    EXPECT_EQ(m.rfind("装置が未接続です。装置を接続してからＯＫボタンを押してください\r\n", 0), 0u) << m;
    // The detail gives both the COM number and the path in the ports directory, so the user can
    // find the device under either name.
    EXPECT_NE(m.find("COM4 (" + fx.Dir().Join("ports/COM4") + ") は他のプログラムが使用中です。"),
              std::string::npos)
        << m;
}

// A subject number the station knows, typed and left: its name and weight
// are filled in and the next trial proposed; one it does not know clears
// them and proposes trial 1; leaving the number as it was changes nothing.
TEST_F(CommDlg, AKnownSubjectFillsItsFields) {
    CCommDlg& d = Dialog();
    // Stands in for the station's records: returning false means the subject is unknown, and only
    // subject 7 is filled in.
    d.knownSubject = [](uint32_t subject, CCommDlg::KnownSubject& known) {
        if (subject != 7) return false;
        known.name = QString::fromUtf8("跳躍 花子");
        known.weightKg = 54.3;
        known.nextTrial = 3;
        return true;
    };
    d.show();
    // The unknown 8 comes first, so that 7 has to fill fields that were just cleared.
    for (const char* number : {"8", "7"}) {
        Edit(ControlId::kSubjectNumber)->setFocus();
        Type(ControlId::kSubjectNumber, QString::fromLatin1(number));
        Edit(ControlId::kSubjectName)->setFocus();  // leaving the field
        // Emitted by hand so the test does not depend on the focus change doing it. If both
        // happen, the second one finds the number unchanged and must alter nothing.
        Q_EMIT Edit(ControlId::kSubjectNumber)->editingFinished();
    }
    EXPECT_EQ(Edit(ControlId::kSubjectName)->text(), QString::fromUtf8("跳躍 花子"));
    EXPECT_EQ(Edit(ControlId::kWeight)->text(), QStringLiteral("54.30"));
    EXPECT_EQ(Edit(ControlId::kTrialNumber)->text(), QStringLiteral("3"));
    EXPECT_TRUE(d.CheckEntries());
    EXPECT_EQ(d.settings.subjectName, Cp932::Bytes("跳躍 花子"));
    // The first 8 replaces 7, so name and weight are cleared and the trial returns to 1. The
    // second 8 is no change, so the name typed in between survives.
    for (const char* number : {"8", "8"}) {
        Type(ControlId::kSubjectNumber, QString::fromLatin1(number));
        Q_EMIT Edit(ControlId::kSubjectNumber)->editingFinished();
        Type(ControlId::kSubjectName, QStringLiteral("typed"));  // kept the second time
    }
    EXPECT_EQ(Edit(ControlId::kSubjectName)->text(), QStringLiteral("typed"));
    EXPECT_EQ(Edit(ControlId::kWeight)->text(), QString());
    EXPECT_EQ(Edit(ControlId::kTrialNumber)->text(), QStringLiteral("1"));
}

}  // namespace
}  // namespace brumo
