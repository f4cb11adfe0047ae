// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "profile/StationProfile.h"

namespace brumo {

// Builds two submenus that link the user's profile with the running session. Each method first
// applies the kept value to the session, then sets the check marks from the session's state, and
// only then connects its handlers, which write a new choice to both. Building a menu therefore
// changes the session, not just the window. The handlers capture this object, so it must outlive
// their use.
QMenu* SettingsMenus::Arming() {
    const int kept = StationProfile::AutoArmMs();
    countdown_.sound = StationProfile::AutoArmSound();
    // A negative value means off, while 0 is a real delay: -1 configures (false, -1), 0 configures
    // (true, 0), arming right after the landing.
    session_.Arming().Configure(kept >= 0, kept);
    auto* menu = new QMenu(tr("自動で計測を開始(&A)"), parent_);
    auto* group = new QActionGroup(menu);
    const std::pair<int, QString> choices[] = {
        {-1, tr("しない (Enter で開始)")}, {0, tr("着地のすぐ後")},     {1000, tr("着地の 1 秒後")},
        {2000, tr("着地の 2 秒後")},       {3000, tr("着地の 3 秒後")}, {5000, tr("着地の 5 秒後")},
        {10000, tr("着地の 10 秒後")},
    };
    for (const auto& [ms, text] : choices) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QStringLiteral("autoarm-%1").arg(ms));
        a->setCheckable(true);
        // With arming off, the entry with the negative value is checked; otherwise the one whose
        // delay matches. A delay that is not in the list would leave every entry unchecked.
        a->setChecked(session_.Arming().On() ? ms == session_.Arming().DelayMs() : ms < 0);
        a->setStatusTip(tr("着地の後、次の跳躍の計測を自動で開始します。"));
        group->addAction(a);
        // triggered, unlike toggled, is not emitted by setChecked, so marking an entry from code
        // stores nothing.
        QObject::connect(a, &QAction::triggered, parent_, [this, ms = ms] {
            session_.Arming().Configure(ms >= 0, ms);
            StationProfile::SetAutoArmMs(ms);
            changed_();
        });
    }
    menu->addSeparator();
    // Rebound jumps: the device armed again at each landing, contact times.
    session_.SetRebound(StationProfile::Rebound());
    QAction* rebound = menu->addAction(tr("連続跳躍 (リバウンド ジャンプ)(&B)"));
    rebound->setObjectName(QStringLiteral("rebound"));
    rebound->setCheckable(true);
    rebound->setChecked(session_.Document().Rebound());
    rebound->setStatusTip(tr("着地のたびに次の跳躍をすぐに計測し、接地時間と RJ 指数を求めます。"));
    // toggled also fires when code changes the check mark, so a caller that only mirrors the state
    // must block signals, or the profile is written and news shown again. Connecting after the
    // first setChecked keeps menu building silent.
    QObject::connect(rebound, &QAction::toggled, parent_, [this](bool on) {
        session_.SetRebound(on);
        StationProfile::SetRebound(on);
        changed_();
        news_(on ? tr("次の計測から連続跳躍です。") : tr("次の計測から 1 回ずつの跳躍です。"));
    });
    QAction* sound = menu->addAction(tr("開始するときに音を鳴らす"));
    sound->setObjectName(QStringLiteral("autoarm-sound"));
    sound->setCheckable(true);
    sound->setChecked(countdown_.sound);
    QObject::connect(sound, &QAction::toggled, parent_, [this](bool on) {
        countdown_.sound = on;
        StationProfile::SetAutoArmSound(on);
    });
    return menu;
}

QMenu* SettingsMenus::Power() {
    // The user's choice, kept in the profile (the settings file is the
    // Windows stations').
    PowerFormula kept = PowerFormula::kNone;
    // The result is not examined: kept starts at kNone, which stays in force unless FromName
    // writes another formula.
    PowerFormulas::FromName(StationProfile::PowerFormula().toStdString(), kept);
    session_.SetPowerFormula(kept);
    auto* menu = new QMenu(tr("パワーの式(&P)"), parent_);
    auto* group = new QActionGroup(menu);
    const PowerFormula choices[] = {PowerFormula::kNone, PowerFormula::kSayersCmj,
                                    PowerFormula::kSayersSj, PowerFormula::kHarman,
                                    PowerFormula::kLewis};
    for (const PowerFormula formula : choices) {
        QAction* a = menu->addAction(
            QCoreApplication::translate("PowerFormula", PowerFormulas::Title(formula)));
        // The name is passed with its length, so the object name takes exactly the characters of
        // the formula's name after "power-".
        a->setObjectName(
            QStringLiteral("power-") +
            QString::fromLatin1(PowerFormulas::Name(formula).data(),
                                static_cast<qsizetype>(PowerFormulas::Name(formula).size())));
        a->setCheckable(true);
        a->setChecked(session_.Document().Power() == formula);
        a->setStatusTip(tr("パワー (W) を跳躍高と体重からこの式で求めます。"));
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, parent_, [this, formula] {
            session_.SetPowerFormula(formula);
            StationProfile::SetPowerFormula(
                QString::fromLatin1(PowerFormulas::Name(formula).data()));
        });
    }
    return menu;
}

}  // namespace brumo
