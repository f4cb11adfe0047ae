// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/JumpTypeChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>

#include "language/JumpTypeText.h"
#include "profile/StationProfile.h"

namespace brumo {

// Builds the three fields from the profile and carries each choice on to the session. Take puts
// the type, with its height or seconds, into the session; Apply runs Take, then stores the choice
// and tells the listener. Edits by the user and calls of Choose go through Apply, while the
// constructor uses Take alone, so opening the window writes nothing to the profile.
JumpTypeChoice::JumpTypeChoice(StationSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    type_ = new QComboBox(this);
    type_->setObjectName(QString::fromLatin1(kTypeName));
    type_->setToolTip(tr("次の計測の跳躍の種類"));
    for (JumpType t : JumpTypes::kAll) {
        // The enum value travels as item data, so Chosen and findData work by type and not by row.
        type_->addItem(JumpTypeText::Shown(t), static_cast<int>(t));
    }
    drop_ = new QSpinBox(this);
    drop_->setObjectName(QString::fromLatin1(kDropName));
    // Set before the value, because a spin box cuts values to its range: its default maximum of 99
    // would turn a kept 120 into 99.
    drop_->setRange(1, 200);
    drop_->setSuffix(QStringLiteral(" cm"));
    drop_->setToolTip(tr("台の高さ"));
    drop_->setValue(StationProfile::DropCm());
    seconds_ = new QComboBox(this);
    seconds_->setObjectName(QString::fromLatin1(kSecondsName));
    seconds_->setToolTip(tr("テストの時間"));
    for (int s : {5, 10, 15, 30, 60}) seconds_->addItem(tr("%1 秒").arg(s), s);
    // findData gives -1 for seconds not in the list; the max turns that into row 0, 5 seconds.
    seconds_->setCurrentIndex(std::max(seconds_->findData(StationProfile::TestSeconds()), 0));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(type_);
    layout->addWidget(drop_);
    layout->addWidget(seconds_);
    // The profile's type, else its rebound choice (kept before the types).
    const std::optional<JumpType> kept = JumpTypes::Parse(StationProfile::JumpType().toStdString());
    const JumpType type = kept.value_or(StationProfile::Rebound() ? JumpType::kRj : JumpType::kCmj);
    type_->setCurrentIndex(std::max(type_->findData(static_cast<int>(type)), 0));
    // The window is being made: its first series begins with this type.
    Take();
    // Connected only after the kept values are in place, so filling the fields does not run Apply.
    QObject::connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        Apply();
        if (news) {
            news(tr("次の計測から %1 です。").arg(JumpTypeText::Shown(Chosen())));
        }
    });
    QObject::connect(drop_, &QSpinBox::valueChanged, this, [this] { Apply(); });
    QObject::connect(seconds_, &QComboBox::currentIndexChanged, this, [this] { Apply(); });
}

JumpType JumpTypeChoice::Chosen() const {
    return static_cast<JumpType>(type_->currentData().toInt());
}

void JumpTypeChoice::Choose(JumpType type) {
    const int at = type_->findData(static_cast<int>(type));
    {
        // Without the blocker a changed row would run Apply through the signal and again below,
        // and would also send the news line. The direct call runs even when the row stays the
        // same.
        const QSignalBlocker quiet(type_);
        type_->setCurrentIndex(at < 0 ? 0 : at);
    }
    Apply();
}

void JumpTypeChoice::Take() {
    const JumpType type = Chosen();
    drop_->setVisible(type == JumpType::kDj);
    seconds_->setVisible(type == JumpType::kRjTime);
    // A value that does not belong to the type goes in as 0: a drop jump from 30 cm gives 30 and
    // 0, a countermovement jump 0 and 0.
    session_.SetJumpType(
        type, type == JumpType::kDj ? static_cast<uint32_t>(drop_->value()) : 0,
        type == JumpType::kRjTime ? static_cast<uint32_t>(seconds_->currentData().toInt()) : 0);
}

void JumpTypeChoice::Apply() {
    Take();
    const JumpType type = Chosen();
    // Seconds and height are stored whatever the type, so a hidden field's value is there when its
    // type is chosen again.
    StationProfile::SetTestSeconds(seconds_->currentData().toInt());
    StationProfile::SetJumpType(QString::fromLatin1(JumpTypes::Code(type).data()));
    StationProfile::SetRebound(JumpTypes::Rebound(type));
    StationProfile::SetDropCm(drop_->value());
    // Comes after Take, which has already given the session the new type; `changed` runs last and
    // finds session and profile up to date.
    session_.Controller().RetypeEmptySeries();
    if (changed) changed();
}

}  // namespace brumo
