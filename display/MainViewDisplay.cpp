// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/MainViewDisplay.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "display/FontFaces.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "platform/PersonName.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Draws the main measurement view: the enabled graphs, a row of current values, a row of recent
// heights and a statistics table. A background holds frames and labels, a white overlay the
// changing texts, and the composition is the AND of both with the graphs' data layers. Resize and
// RebuildDisplay lay out, draw the background, reset the plot positions and replay the stored
// jumps; PlotJump adds one jump. Changes gather in pending_, and Paint composes only the pending
// part of the area asked for. The kind of series is fixed at layout in laidOutRebound_, so frames
// and texts agree until the next layout.
constexpr int kHeaderHeight = 18;

constexpr const char* kContext = "MainViewDisplay";

// The translation of a program text that is drawn.
QString Translated(const char* utf8) {
    return QCoreApplication::translate(kContext, utf8);
}

// A drawn program text in its translation, as UTF-8: interface texts stay
// Unicode (a "Sprunghöhe" is drawn as written); converted again only when
// its translation changed.
const std::string& Text(const char* utf8) {
    // Keyed by the address of the text, not its content, so callers must pass literals or other
    // storage that lives as long as the program. The returned reference stays valid because map
    // nodes do not move, but the string behind it is replaced when the translation changes.
    static std::map<const char*, std::pair<QString, std::string>> converted;
    const QString shown = Translated(utf8);
    auto it = converted.find(utf8);
    if (it == converted.end() || it->second.first != shown) {
        it = converted.insert_or_assign(utf8, std::pair(shown, shown.toStdString())).first;
    }
    return it->second.second;
}

// A drawn text with a number in it ("%1 回").
std::string Numbered(const char* pattern, const std::string& number) {
    return TextCatalog::Arg(Text(pattern), number);
}

QString Shown(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen pen(Qt::black);
    pen.setWidth(1);
    // A cosmetic pen stays one device pixel wide under any painter transform.
    pen.setCosmetic(true);
    p.setPen(pen);
}

// The least size a text is shrunk to when it does not fit its cell.
constexpr int kLeastPixels = 7;

// Single line, black, vertically centred. A text wider than its cell is
// drawn with the largest font size that fits (a cut number is a wrong
// number); one that does not fit even at the least size starts at the
// cell's left edge, so the leading digits are never the ones cut.
void DrawCell(QPainter& p, const QRect& cell, const QString& text,
              int horizontal = Qt::AlignHCenter) {
    const QFont original = p.font();
    const QFontMetrics metrics = p.fontMetrics();
    // Most texts are far narrower than their cells: no shaping needed to see it.
    const bool surelyFits =
        static_cast<qsizetype>(metrics.maxWidth()) * text.size() <= cell.width();
    if (!surelyFits && metrics.horizontalAdvance(text) > cell.width()) {
        QFont smaller = original;
        int pixels = QFontInfo(original).pixelSize();
        bool fits = false;
        // Tries one pixel less at a time: a 20-pixel font is tested at 19, 18 and so on down to 7,
        // stopping at the first size that fits. A font already at 7 or below skips the loop and is
        // drawn left-aligned. The painter's own font is put back at the end, because callers set
        // it once for many cells.
        while (!fits && pixels > kLeastPixels) {
            smaller.setPixelSize(--pixels);
            fits = QFontMetrics(smaller).horizontalAdvance(text) <= cell.width();
        }
        p.setFont(smaller);
        if (!fits) horizontal = Qt::AlignLeft;
    }
    p.drawText(cell, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.setFont(original);
}

// Right and bottom are exclusive here, while QRect's two-point constructor includes both corners.
// Cell(0, 0, 100, 25) is therefore 100 by 25 pixels, and neighbouring cells that share an edge
// value do not overlap.
QRect Cell(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The path closes by ending where it starts. Its right and bottom lines lie on b.right and
// b.bottom themselves, one pixel outside the cells that Cell makes from the same box.
void Outline(QPainter& p, const Box& b) {
    const QPoint path[] = {{b.left, b.top},
                           {b.right, b.top},
                           {b.right, b.bottom},
                           {b.left, b.bottom},
                           {b.left, b.top}};
    p.drawPolyline(path, 5);
}

std::string Int(int64_t v) {
    return std::to_string(v);
}

}  // namespace

MainViewDisplay::MainViewDisplay(const StationDocument& doc, MessageHost& messages,
                                 const SeriesStatistics& statistics)
    : doc_(doc), messages_(messages), statistics_(statistics) {
    // Only values and plot positions are reset here. The images come with the first Resize; until
    // then Paint returns a null image and RebuildDisplay does nothing.
    ClearDisplayValues();
    ResetPlotting();
}

bool MainViewDisplay::GraphShown(int k) const {
    return k < doc_.Settings().GraphSlotCount() && doc_.Settings().graphEnabled[k];
}

int MainViewDisplay::HeightCellCount() const {
    const uint32_t perSet = doc_.Settings().jumpsPerSet;
    // A setting of 0 still gives one cell, so the divisions by the cell count are defined. The
    // upper limit is the size of the height ring, and clamping before the cast keeps a huge
    // setting from turning negative.
    return static_cast<int>(std::clamp<uint32_t>(perSet, 1, kHeightCells));
}

void MainViewDisplay::ClearDisplayValues() {
    // The header is left out, as it shows no jump values. Cells prepared earlier are dropped with
    // the numbers they were made from, or UpdateOverlay would draw the old ones.
    pending_ |= ValueRegion();
    nextCells_.reset();
    jumpHeights_.fill(0.0);
    currentJumpNumber_ = 0;
    currentFlightTime_ = 0.0;
    currentHeight_ = 0.0;
    currentRebound_ = {};
}

void MainViewDisplay::ResetPlotting() {
    // These four belong together: thirdGraphX_ remembers where each jump was plotted in slot 2, so
    // it is void once the positions restart. plotFirst_ set to true makes the next value start a
    // line instead of joining the one before.
    thirdGraphX_.clear();
    plotXPosition_.fill(0);
    plotFraction_.fill(0.0);
    plotFirst_.fill(true);
}

void MainViewDisplay::Resize(QSize client) {
    // At least one pixel each way: a QImage without width or height is null, and Paint and
    // RebuildDisplay read a null background as "not sized yet".
    client_ = QSize(std::max(client.width(), 1), std::max(client.height(), 1));
    background_ = QImage(client_, QImage::Format_RGB32);
    overlay_ = QImage(client_, QImage::Format_RGB32);
    composition_ = QImage(client_, QImage::Format_RGB32);
    background_.fill(Qt::white);
    overlay_.fill(Qt::white);
    composition_.fill(Qt::white);
    pending_ = Whole();
    // The order matters. The layout yields the boxes and graphs, the background is drawn from
    // them, and the replay needs fresh graphs and reset positions. Unlike RebuildDisplay, this
    // leaves the shown values alone; the replay sets them again from the stored jumps.
    LayoutGraphs();
    DrawBackgroundSurface();
    ResetPlotting();
    ReplayJumps();
}

void MainViewDisplay::LayoutGraphs() {
    const MeasurementSettings& s = doc_.Settings();
    // The fonts follow the settings; made here once per layout, not per paint.
    fonts_.header = FontFaces::Make(s.fontName, kHeaderHeight);
    fonts_.currentValue = FontFaces::Make(s.fontName, s.currentValueFontPt);
    fonts_.allHeights = FontFaces::Make(s.fontName, s.allHeightsFontPt);
    fonts_.statistics = FontFaces::Make(s.fontName, s.statisticsFontPt);
    const int left = 0, top = 0, right = client_.width(), bottom = client_.height();
    const int W = right - left, H = bottom - top;
    // Percentage of the client height shared by the graphs and the value band; less when the table
    // needs room below. For a height of 800 with the table, three graphs and a value row, h is 480
    // and S becomes 480 / 4 = 120.
    const int e = s.showStatistics ? 60 : 90;
    const int h = H * e / 100;
    int j = 0;
    for (int k = 0; k < kGraphSlots; ++k) j += GraphShown(k) ? 1 : 0;
    // Current values and heights share one band as high as a graph slot, so it counts once even
    // when both are shown. With neither graphs nor band, S keeps its former value instead of
    // dividing by zero.
    const int f = (s.showCurrentValue || s.showAllHeights) ? 1 : 0;
    int S = slotHeight_;
    if (j + f > 0) S = h / (j + f);
    slotHeight_ = S;
    static const char* const kTitles[kGraphSlots] = {
        QT_TRANSLATE_NOOP("MainViewDisplay", "滞空時間"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "跳躍高"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "パワー")};
    static const float kGridSteps[kGraphSlots] = {1.0f, 10.0f, 100.0f};
    int i = 0;
    for (int k = 0; k < kGraphSlots; ++k) {
        if (!GraphShown(k)) continue;
        ++i;
        CJumpGraph& g = graphs_[k];
        // i counts the graphs shown so far, not the slots, so a disabled slot leaves no hole. The
        // last graph is 20 pixels taller because it alone carries the jump-count labels; the plot
        // size passed below is the same for each.
        const int cy = i == j ? S + 20 : S;
        if (!g.Create(left, top + 30 + (i - 1) * S, W, cy, W - 120, S - 26)) {
            messages_.ShowMessage(
                Translated(
                    QT_TRANSLATE_NOOP("MainViewDisplay", "Graph クラスのCreateに失敗しました。"))
                    .toStdString());
            return;
        }
        g.gridStep = kGridSteps[k];
        if (!g.SetFgColor(k + 1)) {
            messages_.ShowMessage(
                Translated(QT_TRANSLATE_NOOP("MainViewDisplay",
                                             "Graph クラスのSetFgColorに失敗しました。"))
                    .toStdString());
            return;
        }
        const float upper = s.effectiveRangeUpper[k], lower = s.effectiveRangeLower[k];
        // Distance of the zero line from the top of the plot, if zero lies in the range. For -50
        // to 150 on a plot 200 pixels high it is 200 * 150 / 200 = 150. Finiteness and bounds are
        // checked before the cast, since converting a float that does not fit an int is undefined.
        if (lower > 0.0f || upper < 0.0f) {
            g.zeroLineOffset = CJumpGraph::kNoZeroLine;
        } else if (upper != lower) {
            const float b = static_cast<float>(g.PlotHeight()) * upper / (upper - lower);
            if (std::isfinite(b) && b >= 0.0f && b <= static_cast<float>(g.PlotHeight())) {
                g.zeroLineOffset = static_cast<int>(b);
            }
        }
        float labelUpper = upper, labelLower = lower;
        // Heights are plotted in metres but labelled in centimetres: a limit of 0.5 is shown as
        // 50. Range type 3 already holds centimetres, so it is left alone here and divided by 100
        // in PlotJump instead.
        if (k == 1 && s.graphRangeType[k] != 3) {
            labelUpper *= 100.0f;
            labelLower *= 100.0f;
        }
        // Equal limits would leave the background no span to divide into grid lines, so 20 and 20
        // become 19 and 21. Only the labels and the background use these widened values.
        if (labelUpper == labelLower) {
            labelUpper += 1.0f;
            labelLower -= 1.0f;
        }
        g.DrawBackground(labelUpper, labelLower);
        // Power from a formula in whole watts, as its table gives it.
        const bool watts = k == 2 && !Rebound() && doc_.Power() != PowerFormula::kNone;
        const int places = watts ? JumpTable::Column(JumpField::kPower).decimals : 3;
        g.SetLeftLabels(NumberText::Fixed(labelLower, places) + " ",
                        NumberText::Fixed(labelUpper, places) + " ", "");
        if (i == j) {
            const uint32_t n = std::max(doc_.GraphJumpCount(), doc_.Series().GetJumpCount());
            g.SetBottomLabels(
                "0", Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "%1 (回)"), Int(n)), "");
        }
        std::string title = Text(kTitles[k]);
        if (k == 2 && Rebound()) title = Text(QT_TRANSLATE_NOOP("MainViewDisplay", "RJ指数"));
        // Watts with a formula; without the weight to put in it, said so
        // rather than drawn as a negative number.
        if (k == 2 && !Rebound() && doc_.Power() != PowerFormula::kNone) {
            title +=
                doc_.Settings().subjectWeightKg > 0.0f
                    ? std::string(" (W)")
                    : Text(QT_TRANSLATE_NOOP("MainViewDisplay", " (パワーには体重が必要です)"));
        }
        g.SetTitle(title);
        g.ClearPlot(g.PlotWidth());
    }
    if (s.showCurrentValue) {
        // With both rows shown, current values take the upper half of the band and heights the
        // lower. For S = 120 they run from base + 6 to base + 55 and from base + 66 to base + 115.
        // A row on its own moves down by S / 4, except current values without any graph, which
        // start right under the header.
        int base = top + 40 + j * S + (s.showAllHeights ? 0 : S / 4);
        if (j == 0) base = top + 30;
        const int m = W * 20 / 100;
        currentValueBox_ = {left + m, base + 6, right - m, base + S / 2 - 5};
    } else {
        currentValueBox_ = {};
    }
    if (s.showAllHeights) {
        const int base = j == 0 ? top + 30 : top + 40 + j * S;
        const int offset = s.showCurrentValue ? S / 2 : S / 4;
        allHeightsBox_ = {left + 60, base + 6 + offset, right - 60, base + 6 + offset + S / 2 - 11};
    } else {
        allHeightsBox_ = {};
    }
    statisticsTop_ = top + 50 + h;
    // Must be set before CollectContentRects: the statistics rectangle depends on the column
    // count, and that depends on the kind of series laid out.
    laidOutRebound_ = Rebound();
    CollectContentRects();
}

void MainViewDisplay::CollectContentRects() {
    const MeasurementSettings& s = doc_.Settings();
    // The list from TextCells holds at least the header, so an emptied overlayCells_ differs in
    // size from it. UpdateOverlay takes that difference as the sign to whiten each text place and
    // draw each text anew.
    overlayCells_.clear();  // a new layout: every text is drawn again
    nextCells_.reset();
    textRects_.clear();
    // The header has to stay the first entry, because ValueRegion leaves out index 0.
    textRects_.push_back(QRect(0, 0, client_.width(), 25));  // the header
    auto box = [&](const Box& b) {
        textRects_.push_back(QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)));
    };
    if (s.showCurrentValue) box(currentValueBox_);
    if (s.showAllHeights) box(allHeightsBox_);
    if (s.showStatistics) {
        const TableGrid g = StatisticsGrid();
        // Only the figures: column 0 with the row names and rows 0 and 1 with titles and units
        // belong to the background. The figures fill rows 2 to 7, hence six row heights.
        textRects_.push_back(QRect(g.left + g.column, statisticsTop_ + 2 * g.row,
                                   (StatisticsColumns() - 1) * g.column, 6 * g.row));
    }
}

void MainViewDisplay::DrawBackgroundSurface() {
    const MeasurementSettings& s = doc_.Settings();
    pending_ = Whole();
    background_.fill(Qt::white);
    // Graph backgrounds are copied in before the painter opens, so the frames drawn afterwards lie
    // on top of them.
    for (int k = 0; k < kGraphSlots; ++k) {
        if (GraphShown(k) && graphs_[k].IsCreated()) graphs_[k].BlitBackground(background_);
    }
    QPainter p(&background_);
    Prepare(p);
    if (s.showCurrentValue) {
        const Box& b = currentValueBox_;
        Outline(p, b);
        if (laidOutRebound_) {
            // Jump, flight, height, contact time, RJ index.
            for (int i = 1; i < 5; ++i) {
                const int x = b.left + (b.right - b.left) * i / 5;
                p.drawLine(x, b.top, x, b.bottom);
            }
        } else {
            // Cuts the row into a quarter, a quarter and a half. TextCells computes its cell edges
            // with the same expressions; change both together or the texts will cross the lines.
            p.drawLine(b.left + (b.right - b.left) / 4, b.top, b.left + (b.right - b.left) / 4,
                       b.bottom);
            p.drawLine((b.left + b.right) / 2, b.top, (b.left + b.right) / 2, b.bottom);
        }
    }
    if (s.showAllHeights) {
        const Box& b = allHeightsBox_;
        Outline(p, b);
        const int cells = HeightCellCount();
        for (int i = 1; i < cells; ++i) {
            const int x = b.left + (b.right - b.left) * i / cells;
            p.drawLine(x, b.top, x, b.bottom);
        }
    }
    // Ended by hand because DrawStatisticsGrid opens a painter of its own on this image, and Qt
    // allows one active painter per paint device.
    p.end();
    if (s.showStatistics) DrawStatisticsGrid(background_);
}

void MainViewDisplay::DrawStatisticsGrid(QImage& surface) const {
    const TableGrid g = StatisticsGrid();
    const int c = g.column, x0 = g.left, r = g.row;
    QPainter p(&surface);
    Prepare(p);
    const int columns = StatisticsColumns();
    for (int n = 0; n <= columns; ++n)
        p.drawLine(x0 + n * c, statisticsTop_, x0 + n * c, statisticsTop_ + 8 * r);
    for (int m = 0; m <= 8; ++m)
        p.drawLine(x0, statisticsTop_ + m * r, x0 + columns * c, statisticsTop_ + m * r);
    p.setFont(fonts_.statistics);
    for (int m = 0; m < kStatisticsRows; ++m) {
        const int top = statisticsTop_ + m * r;
        DrawCell(p, Cell(x0, top, x0 + c, top + r), Translated(StatisticsRowTitle(m)));
    }
    // Titles and units go to the background, the figures come through the overlay from TextCells.
    // Both walk this list in the same order, so entry n stands in column n + 1, to the right of
    // the row names.
    const std::vector<SeriesStatistics::Column> list = StatisticsColumnList();
    for (size_t n = 0; n < list.size(); ++n) {
        const int left = x0 + static_cast<int>(n + 1) * c;
        const JumpColumn column = JumpTable::Column(list[n].field);
        DrawCell(p, Cell(left, statisticsTop_, left + c, statisticsTop_ + r),
                 QCoreApplication::translate("JumpTable", column.title));
        DrawCell(p, Cell(left, statisticsTop_ + r, left + c, statisticsTop_ + 2 * r),
                 QStringLiteral("(%1)").arg(QLatin1String(column.unit)));
    }
}

std::vector<MainViewDisplay::TextCell> MainViewDisplay::TextCells() const {
    // Collects the changing texts with place, font and alignment but draws nothing. The order is a
    // contract: the header comes first, as DrawValues removes the first cell, and ChangedCells and
    // UpdateOverlay compare two lists index by index. Cells without text therefore stay in the
    // list instead of being left out.
    const MeasurementSettings& s = doc_.Settings();
    std::vector<TextCell> cells;
    const std::string header = Text(QT_TRANSLATE_NOOP("MainViewDisplay", "番号：")) +
                               Int(static_cast<int32_t>(s.subjectNumber)) + " " +
                               PersonName::Shown(s.subjectName, s.personName) + " (" +
                               NumberText::Fixed(s.subjectWeightKg, 2) + " kg) " +
                               Text(QT_TRANSLATE_NOOP("MainViewDisplay", "試技番号：")) +
                               Int(static_cast<int32_t>(s.trialNumber));
    cells.push_back({Cell(0, 0, client_.width(), 25), Shown(header), &fonts_.header});
    // Asks for the kind laid out, not the document's present one, because the dividers in the
    // background were drawn for that kind.
    if (s.showCurrentValue && laidOutRebound_) {
        const Box& b = currentValueBox_;
        const ReboundValues& v = currentRebound_;
        const std::string none = "-";
        const std::string texts[5] = {
            Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "%1 回"), Int(currentJumpNumber_)),
            Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "%1 秒"),
                     NumberText::Fixed3(currentFlightTime_)),
            NumberText::Fixed3(currentHeight_ * 100.0) + " cm",
            Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "接地 %1 秒"),
                     v.hasContact ? NumberText::Fixed3(v.contactSeconds) : none),
            Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "RJ %1"),
                     v.hasContact ? NumberText::Fixed3(v.rjIndex) : none)};
        for (int i = 0; i < 5; ++i) {
            // Both edges are computed from the full width, so rounding neither opens gaps nor adds
            // up. A box 103 pixels wide is cut at 20, 41, 61, 82 and 103.
            cells.push_back({Cell(b.left + (b.right - b.left) * i / 5, b.top,
                                  b.left + (b.right - b.left) * (i + 1) / 5, b.bottom),
                             Shown(texts[i]), &fonts_.currentValue});
        }
    } else if (s.showCurrentValue) {
        const Box& b = currentValueBox_;
        const int quarter = b.left + (b.right - b.left) / 4, half = (b.left + b.right) / 2;
        cells.push_back({Cell(b.left, b.top, quarter, b.bottom),
                         Shown(Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "%1 回"),
                                        Int(currentJumpNumber_))),
                         &fonts_.currentValue});
        cells.push_back({Cell(quarter, b.top, half, b.bottom),
                         Shown(Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "%1 秒"),
                                        NumberText::Fixed3(currentFlightTime_))),
                         &fonts_.currentValue});
        cells.push_back({Cell(half, b.top, b.right, b.bottom),
                         Shown(NumberText::Fixed3(currentHeight_ * 100.0) + " cm "),
                         &fonts_.currentValue, Qt::AlignRight});
    }
    if (s.showAllHeights) {
        const Box& b = allHeightsBox_;
        const int count = HeightCellCount();
        const uint32_t jumps = doc_.Series().GetJumpCount();
        // A series longer than the row shows its last jumps; cells beyond
        // the series are empty.
        const uint32_t first = jumps > static_cast<uint32_t>(count) ? jumps - count + 1 : 1;
        // With 10 cells and 13 jumps, first is 13 - 10 + 1 = 4 and the row shows jumps 4 to 13.
        // PlotJump stores heights in a ring under the same index, (n - 1) % kHeightCells; since
        // the row is never longer than the ring, the jumps shown have not overwritten each other.
        for (int i = 0; i < count; ++i) {
            const uint32_t n = first + static_cast<uint32_t>(i);
            const int x1 = b.left + (b.right - b.left) * i / count;
            const int x2 = b.left + (b.right - b.left) * (i + 1) / count;
            const QString text =
                n <= jumps
                    ? Shown(NumberText::Fixed3(jumpHeights_[(n - 1) % kHeightCells] * 100.0) +
                            " cm")
                    : QString();
            cells.push_back({Cell(x1, b.top, x2, b.bottom), text, &fonts_.allHeights});
        }
    }
    if (s.showStatistics) {
        const TableGrid g = StatisticsGrid();
        const int c = g.column, x0 = g.left, r = g.row;
        const std::vector<SeriesStatistics::Column> list = StatisticsColumnList();
        for (size_t i = 0; i < list.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            // Rows 0 and 1 are title and unit, already on the background; StatisticsText knows
            // rows 2 to 7 only.
            for (int m = 2; m <= 7; ++m) {
                const int top = statisticsTop_ + m * r;
                cells.push_back({Cell(x0 + n * c, top, x0 + (n + 1) * c, top + r),
                                 Shown(StatisticsText(*list[i].values, m, list[i].scale,
                                                      JumpTable::Column(list[i].field).decimals)),
                                 &fonts_.statistics});
            }
        }
    }
    return cells;
}

void MainViewDisplay::DrawCells(QImage& surface, const std::vector<TextCell>& cells) const {
    QPainter p(&surface);
    Prepare(p);
    for (const TextCell& cell : cells) {
        // Nothing is erased here: where a text has become empty, the caller must already have
        // whitened the cell, as UpdateOverlay does.
        if (cell.text.isEmpty()) continue;
        p.setFont(*cell.font);
        DrawCell(p, cell.cell, cell.text, cell.alignment);
    }
}

void MainViewDisplay::DrawValues(QImage& surface) const {
    std::vector<TextCell> cells = TextCells();
    // Drops the header, which TextCells puts first. The texts go straight onto the given surface,
    // and the record of what the overlay holds is not touched.
    cells.erase(cells.begin());
    DrawCells(surface, cells);
}

QRegion MainViewDisplay::ChangedCells() {
    // Kept for the compose that follows, so the texts are made once.
    nextCells_ = TextCells();
    const std::vector<TextCell>& cells = *nextCells_;
    // Lists of different length cannot be compared cell by cell, so the whole value region counts
    // as changed. The overlay itself is not updated here; that waits for the next Paint that
    // touches a text place.
    if (cells.size() != overlayCells_.size()) return ValueRegion();
    QRegion changed;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!(cells[i] == overlayCells_[i])) changed |= cells[i].cell;
    }
    return changed;
}

void MainViewDisplay::UpdateOverlay() {
    // Prepared cells are moved out and reused once. This is correct only as long as each change of
    // the shown values resets nextCells_, as PlotJump and ClearDisplayValues do.
    std::vector<TextCell> cells = nextCells_ ? std::move(*nextCells_) : TextCells();
    nextCells_.reset();
    const bool stale = cells.size() != overlayCells_.size();
    std::vector<TextCell> draw;
    {
        // Whitening is finished for all changed cells before any text is drawn, so clearing one
        // cell cannot wipe a text just drawn beside it. The block also ends this painter before
        // DrawCells opens another on the same image.
        QPainter white(&overlay_);
        if (stale) {
            for (const QRect& r : textRects_) white.fillRect(r, Qt::white);
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            if (stale || !(cells[i] == overlayCells_[i])) {
                if (!stale) white.fillRect(cells[i].cell, Qt::white);
                draw.push_back(cells[i]);
            }
        }
    }
    DrawCells(overlay_, draw);
    overlayCells_ = std::move(cells);
}

std::vector<SeriesStatistics::Column> MainViewDisplay::StatisticsColumnList() const {
    // Without a power formula and rebound jumps the table is the station's
    // three columns.
    return statistics_.Columns(doc_.Power() != PowerFormula::kNone, laidOutRebound_);
}

int MainViewDisplay::StatisticsColumns() const {
    return 1 + static_cast<int>(StatisticsColumnList().size());
}

MainViewDisplay::TableGrid MainViewDisplay::StatisticsGrid() const {
    const int W = client_.width(), H = client_.height();
    // A column is a sixth of the width. At 600 pixels, three columns start at 150, four at 100 and
    // five at (600 - 500) / 2 = 50; the lower limit of 0 keeps a table wider than the view from
    // starting off its left edge.
    const int c = W / 6, columns = StatisticsColumns();
    // The station's three- and four-column tables keep their places.
    const int left = columns == 3   ? W / 2 - W / 4
                     : columns == 4 ? W / 2 - 2 * c
                                    : std::max(0, (W - columns * c) / 2);
    // Dividing by nine for eight rows leaves about one row height free below the table.
    return {left, c, (H - statisticsTop_) / 9};
}

const char* MainViewDisplay::StatisticsRowTitle(int row) {
    static const char* const kRows[kStatisticsRows] = {
        QT_TRANSLATE_NOOP("MainViewDisplay", "項目"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "単位"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "平均"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "標準偏差"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "最大値"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "最大値回"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "最小値"),
        QT_TRANSLATE_NOOP("MainViewDisplay", "最小値回"),
    };
    return row >= 0 && row < kStatisticsRows ? kRows[row] : "";
}

std::string MainViewDisplay::StatisticsText(const JumpStatistics& st, int row, double scale,
                                            int decimals) {
    // Rows 5 and 7 are the numbers of the jumps with the highest and lowest value, so scale and
    // decimals do not apply to them. Any other row outside 2 to 7 gives an empty text.
    switch (row) {
        case 2:
            return NumberText::Fixed(st.mean * scale, decimals);
        case 3:
            return NumberText::Fixed(st.standardDeviation * scale, decimals);
        case 4:
            return NumberText::Fixed(st.maximum * scale, decimals);
        case 5:
            return Int(static_cast<int64_t>(st.maximumPosition));
        case 6:
            return NumberText::Fixed(st.minimum * scale, decimals);
        case 7:
            return Int(static_cast<int64_t>(st.minimumPosition));
        default:
            return {};
    }
}

const QImage& MainViewDisplay::Paint() {
    return Paint(QRegion(Whole()));
}

const QImage& MainViewDisplay::Paint(const QRegion& area) {
    static const QImage kNothing;
    if (initialising_ || background_.isNull()) return kNothing;
    // Repaints for other reasons (a status text, an expose) show the picture
    // as it is; only what changed, and only within the area asked for, is
    // composed again.
    const QRegion compose = pending_ & area;
    if (compose.isEmpty()) return composition_;
    // Only the part composed now is taken off. The rest stays pending until a later call asks for
    // an area that covers it.
    pending_ -= compose;
    // Outside the text places and the plot areas the picture is the background.
    for (const QRect& r : compose) {
        // Restoring the background has to come first: an AND can clear bits but not set them, so
        // an old text would otherwise stay under the new one. RGB32 has 32 bits per pixel, which
        // lets a row be copied as plain words.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memcpy(reinterpret_cast<uint32_t*>(composition_.scanLine(y)) + r.left(),
                        reinterpret_cast<const uint32_t*>(background_.constScanLine(y)) + r.left(),
                        static_cast<size_t>(r.width()) * sizeof(uint32_t));
        }
    }
    // Text places: the overlay holds every text; a cell is drawn again only
    // when its text changed (a landing: the current value, the new height,
    // the statistics that moved; never the header), then ANDed in.
    QRegion texts;
    for (const QRect& r : textRects_) texts |= r;
    texts &= compose;
    if (!texts.isEmpty()) {
        // Updates every changed cell, even those outside the region composed now, so overlayCells_
        // keeps describing the whole overlay. Cells not composed yet are picked up later through
        // pending_.
        UpdateOverlay();
        for (const QRect& r : texts) AndInto(composition_, background_, overlay_, r, QPoint(0, 0));
    }
    // The plot areas hold nothing but the graphs' data: their layers are
    // ANDed in directly, as a copy onto a white overlay would give the same.
    for (int k = 0; k < kGraphSlots; ++k) {
        if (!GraphShown(k) || !graphs_[k].IsCreated()) continue;
        const CJumpGraph& g = graphs_[k];
        const QRect plot(g.X() + g.PlotLeft(), g.Y() + g.PlotTop(), g.PlotWidth() + 1,
                         g.PlotHeight());
        // The data layer has the graph's own coordinates; the origin passed along shifts it to the
        // graph's place in the view.
        for (const QRect& r : compose& plot) {
            AndInto(composition_, background_, g.DataLayer(), r, QPoint(g.X(), g.Y()));
        }
    }
    return composition_;
}

QRegion MainViewDisplay::ValueRegion() const {
    QRegion values;
    // Starts at 1 to pass over the header. Before the first layout the list is empty and so is the
    // region.
    for (size_t i = 1; i < textRects_.size(); ++i) values |= textRects_[i];
    return values;
}

void MainViewDisplay::Changed(const QRegion& area) {
    // The area is noted even during a replay or without a callback, so the next Paint that covers
    // it still composes it.
    pending_ |= area;
    if (!replaying_ && invalidate) invalidate(area);
}

void MainViewDisplay::AndInto(QImage& target, const QImage& background, const QImage& overlay) {
    AndInto(target, background, overlay, QRect(QPoint(0, 0), target.size()), QPoint(0, 0));
}

void MainViewDisplay::AndInto(QImage& target, const QImage& background, const QImage& overlay,
                              const QRect& area, QPoint overlayOrigin) {
    if (target.size() != background.size() ||
        (overlayOrigin.isNull() && target.size() != overlay.size()) ||
        target.format() != QImage::Format_RGB32 || background.format() != QImage::Format_RGB32 ||
        overlay.format() != QImage::Format_RGB32) {
        // Images that cannot be combined word by word take the slow way: the target is replaced as
        // a whole and QPainter does the AND.
        target = background.convertToFormat(QImage::Format_RGB32);
        QPainter p(&target);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(0, 0, overlay);
        return;
    }
    // Same size and format: a plain word-wise AND, row by row.
    // The overlay lies at `overlayOrigin` of the target: only where both are.
    const QRect r = area.intersected(QRect(QPoint(0, 0), target.size()))
                        .intersected(QRect(overlayOrigin, overlay.size()));
    // Row and column of the overlay are those of the target less the origin: with an origin of (0,
    // 30), target row 35 reads overlay row 5. If the rectangles do not meet, the height is 0 and
    // the loop does not run.
    const int left = r.left(), width = r.width(), ox = overlayOrigin.x(), oy = overlayOrigin.y();
    for (int y = r.top(); y < r.top() + r.height(); ++y) {
        // __restrict promises that the rows do not overlap, so the target must not be one of the
        // two input images.
        uint32_t* __restrict dst = reinterpret_cast<uint32_t*>(target.scanLine(y)) + left;
        const uint32_t* __restrict a =
            reinterpret_cast<const uint32_t*>(background.constScanLine(y)) + left;
        const uint32_t* __restrict b =
            reinterpret_cast<const uint32_t*>(overlay.constScanLine(y - oy)) + (left - ox);
        // White is all ones and leaves the other layer's pixel as it is: 0xFFFFFFFF & 0xFF0000FF
        // gives 0xFF0000FF. That is why the overlay is cleared to white.
        for (int x = 0; x < width; ++x) dst[x] = a[x] & b[x];
    }
}

void MainViewDisplay::PlotJump(uint32_t n) {
    JumpValues v;
    // n counts from 1. A jump the series does not have is ignored before any value or plot
    // position has changed.
    if (!doc_.Series().GetJumpValues(n, v)) return;
    const double t = v.flightSeconds, height = v.heightMetres;
    double watts = 0.0;
    PowerFormulas::Watts(doc_.Power(), height, doc_.Series().subjectWeightKg, watts);
    const ReboundValues rebound = laidOutRebound_
                                      ? ReboundJumps::Of(doc_.Series(), n, doc_.Series().breaks)
                                      : ReboundValues{};
    // Slot 2 serves two quantities: the RJ index when laid out for rebound jumps, otherwise the
    // power.
    const double values[kGraphSlots] = {t, height, laidOutRebound_ ? rebound.rjIndex : watts};
    const MeasurementSettings& s = doc_.Settings();
    for (int k = 0; k < kGraphSlots; ++k) {
        if (!s.graphEnabled[k] || !graphs_[k].IsCreated()) continue;
        double upper = s.effectiveRangeUpper[k], lower = s.effectiveRangeLower[k];
        // Limits of type 3 are in centimetres while the plotted height is in metres, so 60 becomes
        // 0.6.
        if (k == 1 && s.graphRangeType[k] == 3) {
            upper /= 100.0;
            lower /= 100.0;
        }
        const int count = static_cast<int>(doc_.GraphJumpCount());
        if (k == 2 && laidOutRebound_ && !rebound.hasContact) {
            // No RJ index (the first jump, one after a break): a gap, and
            // the next index starts a line of its own.
            graphs_[k].Skip(count, plotXPosition_[k], plotFraction_[k]);
            plotFirst_[k] = true;
        } else {
            graphs_[k].PlotValue(values[k], upper, lower, count, plotXPosition_[k],
                                 plotFraction_[k], plotFirst_[k]);
            plotFirst_[k] = false;
        }
        if (k == 2) {
            // Grows to hold jump n but never shrinks when a lower number is plotted. The position
            // is read after Skip or PlotValue, so jumps without an RJ index get an entry too and
            // index n - 1 stays right for DrawFatigueLine.
            thirdGraphX_.resize(std::max<size_t>(thirdGraphX_.size(), n));
            thirdGraphX_[n - 1] = plotXPosition_[k];
        }
    }
    jumpHeights_[(n - 1) % kHeightCells] = height;
    currentJumpNumber_ = n;
    currentFlightTime_ = t;
    currentHeight_ = height;
    currentRebound_ = rebound;
    // A replay returns just below, before ChangedCells could make new cells; without this reset
    // UpdateOverlay would draw those made before the jump.
    nextCells_.reset();
    // A replay shows everything once it ends.
    if (replaying_) return;
    DrawFatigueLine();
    // What changed: the new segment of each graph and the numbers that moved.
    QRegion changed = ChangedCells();
    for (int k = 0; k < kGraphSlots; ++k) {
        // The rectangle is in the graph's coordinates: it is widened by one pixel on each side and
        // then moved to its place in the view.
        const QRect plotted = graphs_[k].TakePlotted();
        if (!plotted.isNull())
            changed |= plotted.adjusted(-1, -1, 1, 1).translated(graphs_[k].X(), graphs_[k].Y());
    }
    Changed(changed);
}

// Draws the fitted RJ line from the first to the last jump of the fit, using the statistics as
// they stand at the call. Jump numbers count from 1, so a first jump of 0 or a last jump beyond
// the recorded positions is turned away before thirdGraphX_ is indexed with them.
void MainViewDisplay::DrawFatigueLine() {
    const ReboundStatistics& st = statistics_.rebound;
    const uint32_t jumps = doc_.Series().GetJumpCount();
    CJumpGraph& g = graphs_[2];
    // Only once the series is complete: a line that moves with every jump
    // would leave its old places on the data layer.
    if (!laidOutRebound_ || !st.hasSlope || jumps == 0 || jumps < doc_.GraphJumpCount() ||
        !GraphShown(2) || !g.IsCreated() || st.lastJump > thirdGraphX_.size() ||
        st.firstJump == 0) {
        return;
    }
    const MeasurementSettings& s = doc_.Settings();
    std::string slope = NumberText::Fixed3(st.rjSlopePerJump);
    // A negative number brings its own sign; the plus makes a rise as plain, so 0.012 reads
    // "+0.012".
    if (st.rjSlopePerJump >= 0.0) slope = "+" + slope;
    g.DrawFitLine(thirdGraphX_[st.firstJump - 1], st.FittedRj(st.firstJump),
                  thirdGraphX_[st.lastJump - 1], st.FittedRj(st.lastJump), s.effectiveRangeUpper[2],
                  s.effectiveRangeLower[2],
                  Numbered(QT_TRANSLATE_NOOP("MainViewDisplay", "傾き %1 /回"), slope));
    if (replaying_) return;
    const QRect drawn = g.TakePlotted();
    if (!drawn.isNull()) Changed(drawn.translated(g.X(), g.Y()));
}

void MainViewDisplay::ReplayJumps() {
    // One painter per graph for the whole series, and one request to show
    // the picture at the end instead of one per jump.
    std::vector<std::unique_ptr<CJumpGraph::Replay>> replays;
    for (int k = 0; k < kGraphSlots; ++k) {
        if (doc_.Settings().graphEnabled[k] && graphs_[k].IsCreated()) {
            replays.push_back(std::make_unique<CJumpGraph::Replay>(graphs_[k]));
        }
    }
    replaying_ = true;
    for (uint32_t n = 1; n <= doc_.Series().GetJumpCount(); ++n) PlotJump(n);
    replaying_ = false;
    // Ends the replay on each graph before DrawFatigueLine draws on the same data layer.
    replays.clear();
    DrawFatigueLine();
    // The rectangles gathered during the replay are discarded, as the whole view is marked pending
    // next. Left in place, they would widen the area reported for the next jump.
    for (CJumpGraph& g : graphs_) g.TakePlotted();
    pending_ = Whole();
    // An empty series asks for no repaint here; RebuildDisplay makes its own request when `erase`
    // is set.
    if (doc_.Series().GetJumpCount() > 0 && invalidate) invalidate(Whole());
}

void MainViewDisplay::RebuildDisplay(bool erase) {
    if (background_.isNull()) return;  // no surfaces before the initial update
    // Same sequence as in Resize, but on the surfaces already there.
    LayoutGraphs();
    DrawBackgroundSurface();
    ResetPlotting();
    // The values shown are those of the stored jumps only (a redo or a
    // shorter series leaves none of the discarded ones behind).
    ClearDisplayValues();
    ReplayJumps();
    if (erase && invalidate) invalidate(Whole());
}

void MainViewDisplay::ClearDisplay(bool clearPlots) {
    // The dividers and the table columns depend on the kind of series, so clearing values alone
    // would leave the wrong frame. The rebuild replays whatever jumps the document still holds.
    if (!background_.isNull() && laidOutRebound_ != Rebound()) {
        // A series of the other kind: its value row and table are laid out anew.
        RebuildDisplay(true);
        return;
    }
    ClearDisplayValues();
    ResetPlotting();
    // Without clearPlots the drawn curves stay, yet the positions are reset, so the next jump is
    // plotted from the start again over them.
    if (clearPlots) {
        for (int k = 0; k < kGraphSlots; ++k) {
            if (GraphShown(k) && graphs_[k].IsCreated())
                graphs_[k].ClearPlot(graphs_[k].PlotWidth());
        }
    }
    // Shown at once: the screen never keeps a series that is gone.
    pending_ = Whole();
    if (invalidate) invalidate(Whole());
}

}  // namespace brumo
