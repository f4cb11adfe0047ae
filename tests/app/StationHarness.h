// SPDX-License-Identifier: GPL-3.0-or-later
// A station on the device emulator with a data folder of its own, shared by
// the end-to-end test, the screenshot driver and the station benchmark: the
// emulator registered as COM<n>, the document loaded from a fresh folder,
// and windows whose message boxes and questions are recorded.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/CMainFrame.h"
#include "core/ResultSet.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "platform/Cp932.h"
#include "tests/app/FrameDocument.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/RecordingMessages.h"

namespace brumo::test {

// A finished series of three jumps for a subject of its own, to be saved and
// loaded by the window tests.
inline ResultSet ThreeJumps() {
    ResultSet three;
    three.startTime = {26, 12, 16, 10, 15, 0};
    three.subjectNumber = 7;
    three.subjectName = Cp932::Bytes("跳躍 花子");
    three.subjectWeightKg = 54.3f;
    three.trialNumber = 2;
    three.instants = {2100000, 2580000, 9400000, 9950000, 15700000, 16210000};
    return three;
}

// A window on the data folder `folder` whose boxes go to `messages`, whose
// file dialogs choose `chosen` and whose conditions dialog answers COM5,
// `jumps` jumps and the subject "山田" (OK, or Cancel while `ok` is false);
// its settings loaded, 1024 x 768, shown and through its initial update.
// The answers are read when the dialog runs.
inline std::unique_ptr<CMainFrame> StandInFrame(const std::string& folder,
                                                const PortCatalog& catalog,
                                                RecordingMessages& messages, const uint32_t& jumps,
                                                const bool& ok, const std::string& chosen) {
    auto frame = std::make_unique<CMainFrame>([folder] { return folder; }, &catalog);
    frame->messageBox = [&messages](const std::string& t, bool e) { messages.ShowMessage(t, e); };
    frame->questionBox = [&messages](const std::string& t) { return messages.AskYesNo(t); };
    EXPECT_TRUE(frame->LoadSettings());
    frame->conditionsDialog = [&jumps, &ok](MeasurementSettings& s) {
        s.portNumber = 5;
        s.baudRate = 256000;
        s.jumpsPerSet = jumps;
        s.subjectName = Cp932::Bytes("山田");
        return ok;
    };
    frame->chooseFile = [&chosen](const char*, bool) { return chosen; };
    frame->resize(1024, 768);
    frame->show();
    frame->InitialUpdate();
    return frame;
}

class StationHarness {
public:
    StationHarness(int com, const EmulatorOptions& options) : device(fx.AddDevice(com, options)) {
        setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
        std::filesystem::create_directories(fx.Dir().Join("data"));
    }

    // A window on the harness's data folder, its settings loaded (`loaded`
    // says whether they could be), 1024 x 768, its boxes going to
    // `messages`; `doc` reads its session from now on.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame =
            std::make_unique<CMainFrame>([this] { return fx.Dir().Join("data/"); }, &fx.Catalog());
        frame->messageBox = [this](const std::string& t, bool e) { messages.ShowMessage(t, e); };
        frame->questionBox = [this](const std::string& t) { return messages.AskYesNo(t); };
        loaded = frame->LoadSettings();
        frame->resize(1024, 768);
        last_ = frame.get();
        return frame;
    }

    // The real conditions dialog for `frame`'s conditions command; once it
    // runs, `operate` plays the operator (fills it in, presses OK).
    std::function<bool(MeasurementSettings&)> RealDialog(CMainFrame& frame,
                                                         std::function<void(CCommDlg&)> operate) {
        return [this, &frame, operate](MeasurementSettings& copy) {
            frame.Search().SetPauseMs(30);
            CCommDlg dialog(copy, frame.Search(), &frame, &messages);
            dialog.confirmOk = [&frame](const MeasurementSettings& c) {
                return frame.Session().ConfirmConditions(c);
            };
            QTimer::singleShot(0, &dialog, [&dialog, &operate] { operate(dialog); });
            if (dialog.exec() != QDialog::Accepted) return false;
            copy = dialog.settings;
            return true;
        };
    }

    static void PressOk(CCommDlg& dialog) {
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(ControlId::kOk), Qt::LeftButton);
    }

    LinkFixture fx;
    DeviceEmulator& device;
    RecordingMessages messages;
    bool loaded = false;

private:
    const CMainFrame* last_ = nullptr;

public:
    FrameDocument doc{[this] { return &last_->Session(); }};
};

}  // namespace brumo::test
