// The station as a coach uses it, on a real X server in CI (xvfb-run) or
// offscreen: a fresh data folder, the conditions dialog filled in and its OK
// finding the emulator, three jumps measured with Enter, the series saved
// through the save command, the file's bytes checked, and an exit without a
// question. Driven through the program's own widgets.
#include "app/CMainFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CBrumoTimerQvView.h"
#include "platform/Cp932.h"
#include "settings/CCommDlg.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

class Messages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        asked.push_back(text);
        return false;
    }
    std::vector<std::string> shown, asked;
};

TEST(EndToEnd, SetConditionsMeasureThreeJumpsSaveAndExit) {
    test::LinkFixture fx;
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 40;
    o.flightMinMs = 450;
    o.flightMaxMs = 550;
    fx.AddDevice(9, o);
    setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
    Messages messages;
    CBrumoTimerQvDoc doc(messages);
    doc.folderLookup = [&] { return fx.Dir().Join("data/"); };
    ASSERT_TRUE(doc.OnNewDocument());  // first start: defaults
    CMainFrame frame(doc, &fx.Catalog());
    frame.messageBox = [&](const std::string& t, bool e) { messages.ShowMessage(t, e); };
    frame.questionBox = [&](const std::string& t) { return messages.AskYesNo(t); };
    frame.conditionsDialog = [&](MeasurementSettings& copy, CPulsewrightLib& device) {
        CCommDlg dialog(copy, device, &frame, &messages, &fx.Catalog());
        dialog.SetSearchPauseMs(30);
        // The operator: a name, three jumps, OK.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QLineEdit*>("1002")->setText(QString::fromUtf8("跳躍 太郎"));
            QLineEdit* jumps = dialog.findChild<QLineEdit*>("1007");
            jumps->selectAll();
            QTest::keyClicks(jumps, "3");
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("1"), Qt::LeftButton);
        });
        if (dialog.exec() != QDialog::Accepted) return false;
        copy = dialog.settings;
        return true;
    };
    const std::string out = fx.Dir().Join("session");
    frame.chooseFile = [&](const char*, bool) { return out; };
    frame.resize(1024, 768);
    frame.show();
    frame.InitialUpdate();
    ASSERT_TRUE(frame.Controller().linkOpen);
    EXPECT_EQ(doc.settings.portNumber, 9);
    EXPECT_EQ(doc.settings.jumpsPerSet, 3u);
    for (uint32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Controller().controllerState == 3; }, 10000));
        QTest::keyClick(frame.View(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.series.GetJumpCount() >= n; }, 10000)) << n;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Action(32772)->isEnabled(); }, 5000));
    frame.Action(32772)->trigger();
    std::ifstream in(out + ".csv", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    EXPECT_EQ(file.rfind("#V1.00.01\r\n", 0), 0u);
    EXPECT_NE(file.find(Cp932::Bytes("被験者名,跳躍 太郎") + "\r\n"), std::string::npos);
    EXPECT_NE(file.find(Cp932::Bytes("データ数,3,") + "\r\n"), std::string::npos);
    for (const char* line : {"\r\n1,", "\r\n2,", "\r\n3,"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(frame.close());  // saved: no question
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(std::ifstream(fx.Dir().Join("data/BrumoTimer.ini")).good());
}

}  // namespace
}  // namespace brumo
