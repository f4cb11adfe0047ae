// SPDX-License-Identifier: GPL-3.0-or-later
// The condition settings dialog: subject, series size, unweighting time, the
// three graph rows and the display rows, checked in a fixed order on OK, and
// an OK that finds the timing device before the dialog closes. It works on a
// copy of the settings (`settings`), which the caller takes back after OK.
//
// The device search runs on a worker thread while the dialog stays modal and
// inert (controls disabled, busy cursor) and keeps repainting; its result
// comes back to the UI thread as a queued call. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/MessageHost.h"
#include "device/PortSearch.h"
#include "settings/MeasurementSettings.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brumo {

class CCommDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CCommDlg)

public:
    static constexpr const char* kCaption = QT_TRANSLATE_NOOP("CCommDlg", "条件設定ダイアログ");

    // Edits `copy` (the result in `settings` after OK); OK's device search
    // runs on `search`, which the owner keeps. `messages` shows the dialog's
    // message boxes (a seam for tests; null: message boxes owned by the dialog).
    CCommDlg(const MeasurementSettings& copy, PortSearch& search, QWidget* parent = nullptr,
             MessageHost* messages = nullptr);
    ~CCommDlg() override;
    CCommDlg(const CCommDlg&) = delete;
    CCommDlg& operator=(const CCommDlg&) = delete;

    // The dialog's copy: filled on OK (port and rate from the search).
    MeasurementSettings settings;
    // Asked once the entries pass, before the search; false keeps the
    // dialog open (the owner's question about unsaved jumps).
    std::function<bool(const MeasurementSettings& chosen)> confirmOk;
    // What the station knows of a subject number (the athlete library):
    // typed and left, it fills the name and weight and proposes the next
    // trial. Empty (or returning false) leaves the fields as they are.
    struct KnownSubject {
        QString name;
        double weightKg = 0.0;
        uint32_t nextTrial = 1;
    };
    std::function<bool(uint32_t subject, KnownSubject& known)> knownSubject;

    // OK steps 1 to 12: false after showing the first failing check's
    // message; the values of the checks that passed stay in `settings`.
    bool CheckEntries();
    bool Searching() const { return searching_; }
    // A number typed that differs from the one the fields belong to: a
    // number the library knows fills its name, weight and next trial; one
    // it does not know clears the name and the weight and proposes trial 1
    // (nothing changes without a library).
    void FillKnownSubject();
    // A first start: the subject's name is what is missing, so it has the
    // focus.
    void FocusSubjectName();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct GraphRow {
        QCheckBox* enabled = nullptr;
        QRadioButton* automatic = nullptr;
        QRadioButton* manual = nullptr;
        QLabel* slash = nullptr;
        QLineEdit* lower = nullptr;
        QLabel* tilde = nullptr;
        QLineEdit* upper = nullptr;
    };
    struct DisplayRow {
        QCheckBox* shown = nullptr;
        QLineEdit* fontSize = nullptr;
    };

    // Where a control sits, in dialog units of the dialog's table.
    struct Placement {
        QWidget* widget;
        int x, y, w, h;
    };

    void BuildControls();
    void PlaceControls();
    void InitFields();
    void ApplyRowRule(int n);
    void ApplyDisplayRule(const DisplayRow& row);
    void OnOk();
    void StartSearch();
    void SearchDone(const PortSearchResult& result);
    void SetInert(bool inert);
    void Show(const std::string& text);

    std::vector<Placement> placements_;
    PortSearch& search_;
    MessageHost* messages_;
    std::atomic<bool> searching_{false};
    // The subject number the name, weight and trial fields belong to.
    int32_t filledFor_ = 0;

    QLineEdit* subjectNumber_ = nullptr;
    QLineEdit* subjectName_ = nullptr;
    QLineEdit* weight_ = nullptr;
    QLineEdit* trialNumber_ = nullptr;
    QLineEdit* jumpsPerSet_ = nullptr;
    QLineEdit* unweight_ = nullptr;
    GraphRow rows_[kGraphSlots];
    DisplayRow currentValue_, allHeights_, statistics_;
    QRadioButton* autoResetOff_ = nullptr;
    QRadioButton* autoResetOn_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace brumo
