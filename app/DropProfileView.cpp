// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DropProfileView.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "display/DropProfileChart.h"
#include "language/DateText.h"

namespace brumo {

// Draws one drop-jump profile at a time. title_ and steps_ hold what is shown, and the chart's
// callback reads them at every repaint, so each change to them ends in chart_->update().
// ShowHistory fills days_ and the day box and goes through ShowDay; ShowSteps hides the box and
// sets both fields directly.
DropProfileView::DropProfileView(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kName));
    day_ = new QComboBox;
    day_->setObjectName(QString::fromLatin1(kDayName));
    dayRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(dayRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("ドロップジャンプ・プロファイル:"), dayRow_));
    row->addWidget(day_);
    row->addStretch(1);
    chart_ = new ChartView(
        [this](QPainter& p, const QRectF& area, const QPalette& palette) {
            DropProfileChart::Paint(p, area, palette, title_, steps_);
        },
        this);
    chart_->setMinimumSize(320, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dayRow_);
    layout->addWidget(chart_, 1);
    connect(day_, &QComboBox::currentIndexChanged, this, [this](int index) { ShowDay(index); });
}

void DropProfileView::ShowHistory(const std::vector<HistoryRow>& rows) {
    days_ = DropProfiles::Of(rows);
    // clear() and the first addItem() change the current index, which would run ShowDay in
    // mid-fill; ShowDay is called once below instead.
    const QSignalBlocker quiet(day_);
    day_->clear();
    for (auto d = days_.rbegin(); d != days_.rend(); ++d) {
        day_->addItem(DateText::Day(QDate::fromString(d->day, Qt::ISODate)));
    }
    dayRow_->show();
    ShowDay(days_.empty() ? -1 : 0);
}

void DropProfileView::ShowDay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= days_.size()) {
        title_.clear();
        steps_.clear();
        chart_->update();
        return;
    }
    // The box lists the newest day first while days_ is oldest first: of 3 days, index 0 is
    // days_[2] and index 2 is days_[0].
    const DropProfileDay& d = days_[days_.size() - 1 - static_cast<size_t>(index)];
    title_ = day_->itemText(index);
    steps_ = d.steps;
    chart_->update();
}

void DropProfileView::ShowSteps(const QString& title, std::vector<DropStep> steps) {
    dayRow_->hide();
    title_ = title;
    steps_ = std::move(steps);
    chart_->update();
}

}  // namespace brumo
