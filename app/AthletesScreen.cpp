// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AthletesScreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "core/SessionBoard.h"

namespace brumo {
namespace {

// Keeps the values last handed over and draws them all anew on each paint. Show, ShowTimeLeft and
// SetFlags store their part and request an update; paintEvent then splits the window into four
// bands by its height and shrinks the main text of each band to fit. While a time left is set,
// LineText gives it in place of the best and the rank. FillScreen only picks the monitor and
// touches none of these values.
QString Value(const std::optional<double>& v, bool rebound) {
    return QString::fromStdString(SessionBoard::Value(v, rebound));
}

// The largest pixel size at which `text` fits `box` (at most `pixels`),
// measured once at `pixels` and scaled: a font engine per size tried would
// cost a landing's worth of time.
QFont Fitted(QFont font, const QString& text, const QRectF& box, int pixels) {
    font.setPixelSize(std::max(pixels, 1));
    const QFontMetricsF m(font);
    const qreal wide = m.horizontalAdvance(text), high = m.height();
    // The tighter of the two directions wins: at 90 pixels, a text 1200 wide in a box 600 wide
    // gives 0.5, so 45 pixels. A text that already fits keeps its size, as the scale never exceeds
    // 1.
    qreal scale = 1.0;
    if (wide > box.width() && wide > 0) scale = std::min(scale, box.width() / wide);
    if (high > box.height() && high > 0) scale = std::min(scale, box.height() / high);
    font.setPixelSize(std::max(static_cast<int>(pixels * scale), 1));
    return font;
}

}  // namespace

AthletesScreen::AthletesScreen() : QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus) {
    // The operator's keys (a presenter remote's PageDown) stay the main
    // window's while this one is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QString::fromLatin1(kObjectName));
    setWindowTitle(tr("選手用画面 - BrumoTimerQv"));
    setAutoFillBackground(true);
    resize(960, 540);
}

void AthletesScreen::Show(const Shown& shown) {
    shown_ = shown;
    update();
}

void AthletesScreen::ShowTimeLeft(std::optional<double> seconds, uint32_t jumps) {
    // Whole seconds: a tenth changing ten times a second is not read across a gym.
    const std::optional<double> shown =
        seconds ? std::optional<double>(std::ceil(*seconds)) : std::nullopt;
    // Rounded up, 12.4 and 12.1 are both 13, so calls within one second cost no repaint unless the
    // jump count changed; 0 appears only when no time is left.
    if (shown == timeLeft_ && jumps == timedJumps_) return;
    timeLeft_ = shown;
    timedJumps_ = jumps;
    update();
}

QString AthletesScreen::Unit() const {
    return shown_.rebound ? tr("RJ 指数") : QStringLiteral("cm");
}

QString AthletesScreen::LineText() const {
    if (timeLeft_) return tr("残り %1 秒 (%2 回)").arg(*timeLeft_, 0, 'f', 0).arg(timedJumps_);
    const QString unit = Unit();
    // Rank 0 means none yet and is drawn as a dash, without the count.
    const QString rank =
        shown_.rank > 0 ? tr("順位 %1 / %2").arg(shown_.rank).arg(shown_.ranked) : tr("順位 -");
    return tr("本日の最高 %1 %2").arg(Value(shown_.best, shown_.rebound), unit) +
           QStringLiteral("    ") + rank;
}

void AthletesScreen::SetFlags(bool on) {
    flags_ = on;
    update();
}

QString AthletesScreen::LastText() const {
    return Value(shown_.last, shown_.rebound);
}

void AthletesScreen::FillScreen(const QString& name, const QWidget* beside) {
    QScreen* target = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        // An empty name matches no screen, which leaves the choice to the fallback below.
        if (!name.isEmpty() && s->name() == name) target = s;
    }
    if (target == nullptr && beside != nullptr) {
        for (QScreen* s : QGuiApplication::screens()) {
            // With more than two screens the last one that is not the main window's is taken.
            if (s != beside->screen()) target = s;
        }
        if (target == nullptr) target = beside->screen();
    }
    if (target != nullptr) {
        setGeometry(target->geometry());
        // Before the first show there may be no native window yet; the geometry set above then
        // places it.
        if (windowHandle() != nullptr) windowHandle()->setScreen(target);
    }
    showFullScreen();
}

void AthletesScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const QColor ink = pal.color(QPalette::WindowText);
    const qreal w = width(), h = height();
    // The bands scale with the height and do not overlap: at 1000 pixels the name takes 40 to 170,
    // the last value 180 to 680, the best 690 to 820 and the flag 830 to 950.
    const qreal margin = h * 0.04;
    // Name on top, the last value in the middle (a third of the height),
    // the best and the rank below, the flag last.
    const QRectF nameBox(margin, margin, w - 2 * margin, h * 0.13);
    const QRectF lastBox(margin, h * 0.18, w - 2 * margin, h * 0.5);
    const QRectF bestBox(margin, h * 0.69, w - 2 * margin, h * 0.13);
    const QRectF flagBox(margin, h * 0.83, w - 2 * margin, h * 0.12);

    p.setPen(ink);
    const QString athlete = shown_.athlete.isEmpty() ? tr("選手を待っています") : shown_.athlete;
    p.setFont(Fitted(font(), athlete, nameBox, static_cast<int>(h * 0.09)));
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, athlete);

    const QString unit = Unit();
    QFont big = font();
    big.setBold(true);
    const QString last = LastText();
    p.setFont(Fitted(big, last, lastBox, static_cast<int>(h * 0.42)));
    // Measured with the font after fitting, because the unit is placed by the real width of the
    // digits.
    const QFontMetricsF lastMetrics(p.font());
    const qreal lastWidth = lastMetrics.horizontalAdvance(last);
    p.drawText(lastBox, Qt::AlignHCenter | Qt::AlignVCenter, last);
    QFont small = font();
    small.setPixelSize(static_cast<int>(h * 0.06));
    p.setFont(small);
    // The digits are centred, so their right edge is the centre plus half their width; the unit
    // starts half a margin beyond it. The width is kept at 1 or more for digits that fill the box.
    const QRectF unitBox(lastBox.center().x() + lastWidth / 2 + margin / 2, lastBox.top(),
                         std::max<qreal>(lastBox.right() - lastBox.center().x() - lastWidth / 2, 1),
                         lastBox.height() * 0.8);
    p.drawText(unitBox, Qt::AlignLeft | Qt::AlignBottom, unit);

    const QString best = LineText();
    p.setFont(Fitted(font(), best, bestBox, static_cast<int>(h * 0.08)));
    p.drawText(bestBox, Qt::AlignHCenter | Qt::AlignVCenter, best);

    if (flags_ && shown_.flagged) {
        // Said in words, the colour only underlining them.
        const QString flag = QCoreApplication::translate("Report", "基準値より低い");
        p.setFont(Fitted(font(), flag, flagBox, static_cast<int>(h * 0.07)));
        // A dark window gets the lighter red and a light one the deeper red, so the words keep
        // their contrast.
        const QColor red = pal.color(QPalette::Window).lightness() < 128 ? QColor(255, 110, 110)
                                                                         : QColor(192, 0, 0);
        p.setPen(red);
        p.drawText(flagBox, Qt::AlignHCenter | Qt::AlignVCenter, flag);
    }
    // Ended before the callback, so it runs with the drawing finished.
    p.end();
    if (painted) painted();
}

}  // namespace brumo
