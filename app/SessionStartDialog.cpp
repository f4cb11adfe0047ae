// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionStartDialog.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include "language/JumpTypeText.h"
#include "library/AthleteGroups.h"
#include "settings/SubjectRules.h"

namespace brumo {

// Builds the form for a testing day and, on OK, turns its fields into a TestingSession that the
// library is asked to start. The data of the selected group entry decides where the athletes come
// from: a name means that group, empty data means the typed numbers. Both the enabling of the
// numbers field and accept() follow this rule, so they must change together.
SessionStartDialog::SessionStartDialog(AthleteLibrary& library, bool rebound, QWidget* parent)
    : QDialog(parent), library_(library) {
    setWindowTitle(tr("テスト日を始める"));
    auto* form = new QFormLayout;
    group_ = new QComboBox(this);
    group_->setObjectName(QString::fromLatin1(kGroupName));
    QString error;
    for (const GroupRow& g : AthleteGroups(library_).List(error)) {
        // The shown text carries the member count, the data only the name: a group A of 12 shows
        // as "A (12 人)" but is stored as "A".
        group_->addItem(tr("%1 (%2 人)").arg(g.name).arg(g.members), g.name);
    }
    group_->addItem(tr("番号で指定"), QString());
    form->addRow(tr("グループ(&G)"), group_);
    numbers_ = new QLineEdit(this);
    numbers_->setObjectName(QString::fromLatin1(kNumbersName));
    numbers_->setPlaceholderText(tr("例: 3, 5, 12"));
    form->addRow(tr("番号(&N)"), numbers_);
    type_ = new QComboBox(this);
    type_->setObjectName(QString::fromLatin1(kTypeName));
    for (JumpType t : {JumpType::kCmj, JumpType::kRj}) {
        type_->addItem(JumpTypeText::Shown(t), static_cast<int>(t));
    }
    // The index relies on the order of the list above: 0 is kCmj, 1 is kRj.
    type_->setCurrentIndex(rebound ? 1 : 0);
    form->addRow(tr("跳躍の種類(&T)"), type_);
    size_ = new QSpinBox(this);
    size_->setObjectName(QString::fromLatin1(kSizeName));
    size_->setRange(1, static_cast<int>(SubjectRules::Dialog().maxJumps));
    size_->setValue(3);
    form->addRow(tr("一人の跳躍数(&J)"), size_);
    notes_ = new QLineEdit(this);
    form->addRow(tr("メモ(&M)"), notes_);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->setVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto enable = [this] { numbers_->setEnabled(group_->currentData().toString().isEmpty()); };
    connect(group_, &QComboBox::currentIndexChanged, this, enable);
    // Called once by hand, because the first entry was selected before the signal was connected.
    enable();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(error_);
    layout->addWidget(buttons);
}

// Commas, the Japanese comma and white space separate in runs, so "3, 5、12" gives 3, 5, 12.
// Duplicates are kept. On false the vector may hold the numbers before the bad part: "1, x" leaves
// 1 in it.
bool SessionStartDialog::ParseNumbers(const QString& text, std::vector<uint32_t>& numbers) {
    numbers.clear();
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[,\\s、]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok);
        // The clamp to 2^40 comes before the signed cast: 2^64-1 would otherwise turn into -1. The
        // value is narrowed to 32 bits only after the rule has accepted it.
        if (!ok ||
            !SubjectRules::NumberOk(static_cast<int64_t>(std::min<qulonglong>(n, 1ull << 40)))) {
            return false;
        }
        numbers.push_back(static_cast<uint32_t>(n));
    }
    return !numbers.empty();
}

void SessionStartDialog::accept() {
    TestingSession s;
    s.day = QDate::currentDate().toString(Qt::ISODate);
    s.group = group_->currentData().toString();
    // Typed numbers are parsed only without a group; with one, a leftover entry in the disabled
    // field is ignored.
    if (s.group.isEmpty() && !ParseNumbers(numbers_->text(), s.numbers)) {
        error_->setText(tr("番号をカンマで区切って入力してください (例: 3, 5, 12)。"));
        error_->setVisible(true);
        numbers_->setFocus();
        return;
    }
    s.type = static_cast<JumpType>(type_->currentData().toInt());
    s.seriesSize = static_cast<uint32_t>(size_->value());
    s.notes = notes_->text();
    QString error;
    if (!TestingSessions(library_).Start(s, error)) {
        error_->setText(error);
        error_->setVisible(true);
        return;
    }
    // Copied only once the library has accepted it, so a refused attempt never shows up in
    // Session(). The early returns above skip QDialog::accept(), which keeps the dialog open for a
    // correction.
    session_ = s;
    QDialog::accept();
}

}  // namespace brumo
