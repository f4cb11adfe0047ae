// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a testing day: the group tested (or typed numbers), the jump
// type (one the station measures), the jumps of each athlete's series and
// the coach's notes. OK keeps the session in the library; what the library
// refuses is said in the dialog, which stays open. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "library/TestingSessions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace brumo {

class SessionStartDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(SessionStartDialog)

public:
    // Object names tests find the fields by.
    static constexpr const char* kGroupName = "group";
    static constexpr const char* kNumbersName = "numbers";
    static constexpr const char* kSizeName = "seriesSize";
    static constexpr const char* kTypeName = "jumpType";

    // `rebound`: the station's jump type now (the type field starts there).
    SessionStartDialog(AthleteLibrary& library, bool rebound, QWidget* parent);

    // The session kept (its id given) after OK.
    const TestingSession& Session() const { return session_; }
    // "3, 5, 12" as numbers; false for anything else.
    static bool ParseNumbers(const QString& text, std::vector<uint32_t>& numbers);

    void accept() override;

private:
    AthleteLibrary& library_;
    TestingSession session_;
    QComboBox* group_;
    QLineEdit* numbers_;
    QComboBox* type_;
    QSpinBox* size_;
    QLineEdit* notes_;
    QLabel* error_;
};

}  // namespace brumo
