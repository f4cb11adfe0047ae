// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CCommDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "device/CPulsewrightLib.h"
#include "device/DeviceDiscovery.h"
#include "platform/Cp932.h"
#include "platform/PersonName.h"
#include "platform/NumberText.h"
#include "platform/PortCatalog.h"
#include "dialogs/ControlId.h"
#include "settings/SubjectRules.h"

namespace brumo {
namespace {

// Runs the condition dialog over a private copy of the settings and accepts only once the entries
// pass and a device search has found a port. The constructor creates the controls, sizes them from
// their texts, then fills them from the copy. OK leads from OnOk through CheckEntries and
// confirmOk to StartSearch, whose result returns to SearchDone as a queued call on the UI thread.
// In between, searching_ turns away a second OK, Cancel and the close box, so the dialog is still
// there when the result arrives.
constexpr int kDialogWidthDu = 343;
constexpr int kDialogHeightDu = 228;
constexpr const char* kNoDevice =
    QT_TRANSLATE_NOOP("CCommDlg", "装置が未接続です。装置を接続してからＯＫボタンを押してください");

// "%.2f" in the "C" locale whatever the user's locale is.
QString TwoDecimals(double value) {
    // Rounds to two places with a decimal point: 61.238 gives "61.24" and 65 gives "65.00".
    return QString::fromStdString(NumberText::Fixed(value, 2));
}

// C's atoi/atof on the edit's text, in the "C" locale.
int32_t ReadInt(const QLineEdit* e) {
    // Text with no leading number reads as 0, so an emptied edit reaches the range checks as 0;
    // "12abc" reads as 12.
    return NumberText::Atoi(e->text().toStdString());
}
double ReadReal(const QLineEdit* e) {
    // Parsing stops at the first character that cannot belong to the number; a decimal comma is
    // such a character, so "72,5" reads as 72.
    return NumberText::Strtod(e->text().toStdString());
}

}  // namespace

CCommDlg::CCommDlg(const MeasurementSettings& copy, PortSearch& search, QWidget* parent,
                   MessageHost* messages)
    : QDialog(parent), settings(copy), search_(search), messages_(messages) {
    // The loaded number counts as already filled in, so leaving the field unchanged does not
    // overwrite the loaded name, weight and trial. The cap keeps the conversion to int32_t in
    // range: 4000000000 becomes 2147483647.
    filledFor_ = static_cast<int32_t>(std::min<uint32_t>(copy.subjectNumber, INT32_MAX));
    setObjectName(QString::fromLatin1(ControlId::kDialog));
    setWindowTitle(tr(kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The order matters: PlaceControls works through the placements recorded here, and InitFields
    // writes to the widgets created here. InitFields comes last also because it hides unused graph
    // rows; hidden controls are not measured, so the scale would otherwise depend on graphCount.
    BuildControls();
    PlaceControls();
    InitFields();
}

// search_ belongs to the owner and outlives the dialog, while its callback holds `this`. A
// SearchDone call still queued after the wait is dropped by Qt together with the dialog.
CCommDlg::~CCommDlg() {
    // The search reports to this dialog: it must have ended first.
    search_.Wait();
}

// Creates each control as a child of the dialog, which deletes it, and records its place in dialog
// units only. Pixels have to wait for PlaceControls, since the scale depends on the texts of all
// the visible controls.
void CCommDlg::BuildControls() {
    std::vector<Placement>& at = placements_;
    // A label without an id gets no object name and so cannot be looked up by one.
    auto label = [&](const QString& text, int x, int y, int w, int h, const char* id = nullptr) {
        auto* l = new QLabel(text, this);
        if (id != nullptr) l->setObjectName(QString::fromLatin1(id));
        at.push_back({l, x, y, w, h});
        return l;
    };
    auto edit = [&](const char* id, int x, int y, int w, int h) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(id));
        at.push_back({e, x, y, w, h});
        return e;
    };
    auto check = [&](const char* id, const QString& text, int x, int y, int w, int h) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(id));
        at.push_back({c, x, y, w, h});
        return c;
    };
    auto radio = [&](const char* id, const QString& text, int x, int y, int w, int h) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::fromLatin1(id));
        at.push_back({r, x, y, w, h});
        return r;
    };
    // Every radio button has the dialog as its parent, and Qt would treat them all as one
    // exclusive set. A group for each pair lets every graph row keep its own choice.
    auto group = [&](QRadioButton* a, QRadioButton* b) {
        auto* g = new QButtonGroup(this);
        g->addButton(a);
        g->addButton(b);
    };

    // In the order of the tab chain.
    label(tr("被験者番号："), 19, 10, 45, 8);
    subjectNumber_ = edit(ControlId::kSubjectNumber, 104, 7, 49, 14);
    label(tr("被験者名："), 19, 25, 37, 8);
    subjectName_ = edit(ControlId::kSubjectName, 104, 21, 114, 14);
    label(tr("被験者体重(kg)："), 19, 39, 58, 8);
    weight_ = edit(ControlId::kWeight, 104, 34, 49, 14);
    label(tr("試技番号："), 19, 53, 37, 8);
    trialNumber_ = edit(ControlId::kTrialNumber, 104, 49, 49, 14);
    label(tr("測定回数："), 19, 71, 37, 8);
    jumpsPerSet_ = edit(ControlId::kJumpsPerSet, 104, 66, 49, 14);
    label(tr("抜重キャンセル時間(ms)："), 19, 87, 82, 8);
    unweight_ = edit(ControlId::kUnweight, 104, 85, 49, 14);
    struct RowIds {
        const char *check, *text, *automatic, *slash, *manual, *lower, *tilde, *upper;
        int y, w;
    };
    // The row index is also the index into the settings' graph arrays and kRangeMessages, so the
    // order of the rows must match theirs. The texts are only marked for translation here;
    // tr(r.text) looks them up when a dialog is built.
    static const RowIds kRows[kGraphSlots] = {
        {ControlId::kFlightGraph, QT_TRANSLATE_NOOP("CCommDlg", "滞空時間のグラフレンジ："),
         ControlId::kFlightAutomatic, ControlId::kFlightSlash, ControlId::kFlightManual,
         ControlId::kFlightLower, ControlId::kFlightTilde, ControlId::kFlightUpper, 108, 94},
        {ControlId::kHeightGraph, QT_TRANSLATE_NOOP("CCommDlg", "跳躍高のグラフレンジ："),
         ControlId::kHeightAutomatic, ControlId::kHeightSlash, ControlId::kHeightManual,
         ControlId::kHeightLower, ControlId::kHeightTilde, ControlId::kHeightUpper, 123, 86},
        {ControlId::kPowerGraph, QT_TRANSLATE_NOOP("CCommDlg", "パワーのグラフレンジ："),
         ControlId::kPowerAutomatic, ControlId::kPowerSlash, ControlId::kPowerManual,
         ControlId::kPowerLower, ControlId::kPowerTilde, ControlId::kPowerUpper, 138, 81},
    };
    // Radios and edits have y positions of their own because they sit slightly above the row's
    // labels: in the second row the check box is at 123, the radios at 121 and the edits at 120.
    static const int kRadioY[kGraphSlots] = {107, 121, 137};
    static const int kEditY[kGraphSlots] = {105, 120, 135};
    for (int k = 0; k < kGraphSlots; ++k) {
        const RowIds& r = kRows[k];
        GraphRow& row = rows_[k];
        row.enabled = check(r.check, tr(r.text), 12, r.y, r.w, 10);
        row.automatic = radio(r.automatic, tr("オートスケール"), 115, kRadioY[k], 59, 10);
        row.slash = label(QStringLiteral("/"), 175, r.y, 8, 8, r.slash);
        row.manual = radio(r.manual, tr("マニュアル"), 183, kRadioY[k], 46, 10);
        row.lower = edit(r.lower, 229, kEditY[k], 40, 14);
        row.tilde = label(tr("～"), 271, r.y, 8, 8, r.tilde);
        row.upper = edit(r.upper, 283, kEditY[k], 40, 14);
        group(row.automatic, row.manual);
        // clicked is not emitted by setChecked, so code that sets these buttons must call
        // ApplyRowRule itself, as InitFields does. k is captured by value because the loop
        // variable is gone when the click comes.
        connect(row.enabled, &QCheckBox::clicked, this, [this, k] { ApplyRowRule(k); });
        connect(row.automatic, &QRadioButton::clicked, this, [this, k] { ApplyRowRule(k); });
        connect(row.manual, &QRadioButton::clicked, this, [this, k] { ApplyRowRule(k); });
    }
    currentValue_.shown =
        check(ControlId::kCurrentValueShown, tr("現在値の表示："), 12, 162, 67, 10);
    label(tr("フォントサイズ："), 115, 162, 46, 8);
    currentValue_.fontSize = edit(ControlId::kCurrentValueFont, 164, 160, 40, 14);
    allHeights_.shown =
        check(ControlId::kAllHeightsShown, tr("全測定跳躍高の表示："), 12, 177, 91, 10);
    label(tr("フォントサイズ："), 116, 178, 46, 8);
    allHeights_.fontSize = edit(ControlId::kAllHeightsFont, 164, 175, 40, 14);
    statistics_.shown = check(ControlId::kStatisticsShown, tr("統計情報の表示："), 12, 192, 75, 10);
    label(tr("フォントサイズ："), 115, 192, 46, 8);
    statistics_.fontSize = edit(ControlId::kStatisticsFont, 164, 190, 40, 14);
    for (DisplayRow* row : {&currentValue_, &allHeights_, &statistics_}) {
        // The captured pointer refers to a member of the dialog, so it stays valid as long as the
        // connection does.
        connect(row->shown, &QCheckBox::clicked, this, [this, row] { ApplyDisplayRule(*row); });
    }
    QLabel* autoLabel = label(tr("自動次計測："), 196, 7, 45, 8, ControlId::kAutoLabel);
    autoResetOff_ = radio(ControlId::kAutoResetOff, tr("なし"), 272, 7, 29, 10);
    autoResetOn_ = radio(ControlId::kAutoResetOn, tr("あり"), 308, 7, 28, 10);
    group(autoResetOff_, autoResetOn_);
    // Hidden but kept: the dialog still carries the automatic-next setting
    // (autoReset) from and to the settings file, as the stations' dialog does.
    for (QWidget* w : std::initializer_list<QWidget*>{autoLabel, autoResetOff_, autoResetOn_}) {
        // Hidden before PlaceControls runs, so these texts take no part in the scaling.
        w->hide();
        w->setFocusPolicy(Qt::NoFocus);
    }
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setObjectName(QString::fromLatin1(ControlId::kOk));
    at.push_back({ok_, 224, 207, 50, 14});
    cancel_ = new QPushButton(tr("キャンセル"), this);
    cancel_->setObjectName(QString::fromLatin1(ControlId::kCancel));
    at.push_back({cancel_, 277, 207, 50, 14});
    // Enter never presses a button by itself: only a click or Space does.
    for (QPushButton* b : {ok_, cancel_}) {
        // Push buttons in a QDialog are auto-default from the start, so clearing the default flag
        // alone would still let Enter press them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    // editingFinished comes on Enter and again when the focus leaves, so one number can arrive
    // twice; filledFor_ makes the second a no-op.
    connect(subjectNumber_, &QLineEdit::editingFinished, this, [this] { FillKnownSubject(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

// Dialog units become pixels through the font's average character size, as
// the table was drawn for; where a Japanese text needs more room than that
// gives (IPAPGothic is wider than the font the table assumed), the whole
// dialog is scaled up alike, so the arrangement stays and nothing is clipped.
void CCommDlg::PlaceControls() {
    const QFontMetrics metrics(font());
    // One horizontal dialog unit is a quarter of the average character width, one vertical unit an
    // eighth of the font height. These are the smallest scales used; the loop below can only raise
    // them.
    double unitX = metrics.averageCharWidth() / 4.0;
    double unitY = metrics.height() / 8.0;
    for (const Placement& p : placements_) {
        // Only controls with a fixed text are measured. A line edit scrolls its content, so it
        // needs no minimum width.
        const bool text = qobject_cast<QLabel*>(p.widget) || qobject_cast<QCheckBox*>(p.widget) ||
                          qobject_cast<QRadioButton*>(p.widget) ||
                          qobject_cast<QPushButton*>(p.widget);
        // A width of zero or less would also make the division below meaningless.
        if (!text || p.widget->isHidden() || p.w <= 0) continue;
        const QSize hint = p.widget->sizeHint();
        // With 8 px characters the unit starts at 2.0, and a label 45 units wide gets 90 px. If
        // its text needs 108 px, the unit rises to 108 / 45 = 2.4 and the dialog becomes 343 *
        // 2.4, rounded to 823 px wide.
        unitX = std::max(unitX, static_cast<double>(hint.width()) / p.w);
        // Heights below 10 units count as 10, so the 8-unit labels do not stretch the whole
        // dialog: a 20 px hint asks for 2.0 px per unit, not 2.5.
        unitY = std::max(unitY, static_cast<double>(hint.height()) / std::max(p.h, 10));
    }
    auto px = [](int du, double unit) { return static_cast<int>(std::lround(du * unit)); };
    // A second pass, because the units are final only when every text has been measured.
    for (const Placement& p : placements_) {
        p.widget->setGeometry(px(p.x, unitX), px(p.y, unitY), px(p.w, unitX), px(p.h, unitY));
    }
    setFixedSize(px(kDialogWidthDu, unitX), px(kDialogHeightDu, unitY));
}

// Fills the controls from the settings copy and then applies the enabling rules by hand, since
// setting a check mark in code triggers no click handler.
void CCommDlg::InitFields() {
    const MeasurementSettings& s = settings;
    subjectNumber_->setText(QString::number(static_cast<int32_t>(s.subjectNumber)));
    // The name is stored in two forms and both are needed to show it; CheckEntries writes both
    // back through PersonName::Take.
    subjectName_->setText(QString::fromStdString(PersonName::Shown(s.subjectName, s.personName)));
    weight_->setText(TwoDecimals(s.subjectWeightKg));
    trialNumber_->setText(QString::number(static_cast<int32_t>(s.trialNumber)));
    jumpsPerSet_->setText(QString::number(static_cast<int32_t>(s.jumpsPerSet)));
    for (int k = 0; k < kGraphSlots; ++k) {
        GraphRow& row = rows_[k];
        // Rows beyond graphCount are hidden: with a count of 2, rows 0 and 1 are filled and row 2
        // disappears.
        if (s.graphCount >= k + 1) {
            row.lower->setText(TwoDecimals(s.graphRangeLower[k]));
            row.upper->setText(TwoDecimals(s.graphRangeUpper[k]));
            (s.graphRangeType[k] == 1 ? row.automatic : row.manual)->setChecked(true);
            row.enabled->setChecked(s.graphEnabled[k]);
            // Must follow both setChecked calls, because the rule reads the check box and the
            // manual button.
            ApplyRowRule(k);
        } else {
            for (QWidget* w :
                 std::initializer_list<QWidget*>{row.enabled, row.automatic, row.manual, row.slash,
                                                 row.tilde, row.lower, row.upper}) {
                // The widgets are hidden, not deleted: ApplyRowRule still reaches every row when
                // SetInert(false) runs. CheckEntries skips such a row by graphCount.
                w->hide();
            }
        }
    }
    // Sizes are filled in even for a display that is off, so the stored size is already there when
    // its box is ticked.
    currentValue_.fontSize->setText(QString::number(s.currentValueFontPt));
    allHeights_.fontSize->setText(QString::number(s.allHeightsFontPt));
    statistics_.fontSize->setText(QString::number(s.statisticsFontPt));
    currentValue_.shown->setChecked(s.showCurrentValue);
    allHeights_.shown->setChecked(s.showAllHeights);
    statistics_.shown->setChecked(s.showStatistics);
    for (const DisplayRow* row : {&currentValue_, &allHeights_, &statistics_})
        ApplyDisplayRule(*row);
    (s.autoReset ? autoResetOn_ : autoResetOff_)->setChecked(true);
    unweight_->setText(QString::number(static_cast<int64_t>(s.unweightCancelMs)));
}

// Derives the row's enabled state from its buttons alone, so it can be called at any time and
// repeated without harm. Disabled fields keep their text.
void CCommDlg::ApplyRowRule(int k) {
    GraphRow& row = rows_[k];
    const bool on = row.enabled->isChecked();
    row.automatic->setEnabled(on);
    row.manual->setEnabled(on);
    // The bounds can be edited only when the graph is on and set to manual; a manual choice in an
    // unticked row leaves them disabled.
    const bool manual = on && row.manual->isChecked();
    row.lower->setEnabled(manual);
    row.upper->setEnabled(manual);
}

void CCommDlg::ApplyDisplayRule(const DisplayRow& row) {
    row.fontSize->setEnabled(row.shown->isChecked());
}

// Hands the text to the message host when there is one. Otherwise exec() runs an event loop of its
// own and returns only when the box is closed, so state the user can act on must be settled before
// this call.
void CCommDlg::Show(const std::string& text) {
    if (messages_ != nullptr) {
        messages_->ShowMessage(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("BrumoTimerQv"),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

// Each value goes into `settings` as soon as its own check passes, and the first failure returns
// at once. A bad weight therefore leaves the new number and name stored, the later fields
// untouched.
bool CCommDlg::CheckEntries() {
    MeasurementSettings& s = settings;
    constexpr SubjectRules rules = SubjectRules::Dialog();
    // Returns false so that a failing check can show its message and leave in one statement.
    auto fail = [&](const QString& message) {
        Show(message.toStdString());
        return false;
    };
    const int32_t subject = ReadInt(subjectNumber_);
    if (!SubjectRules::NumberOk(subject)) return fail(tr("被験者番号が正しくありません。"));
    // Stored only after the check, since the cast would turn a negative entry into a huge number:
    // -1 becomes 4294967295.
    s.subjectNumber = static_cast<uint32_t>(subject);
    // Any name a person writes: the Shift-JIS files get its nearest form and
    // the whole name is kept beside it. A control character would break the
    // file's line.
    const std::string typed = subjectName_->text().toStdString();
    if (typed.empty()) return fail(tr("被験者名が入力されていません。"));
    if (!SubjectRules::NameOk(typed)) return fail(tr("被験者名が正しくありません。"));
    PersonName::Take(typed, s.subjectName, s.personName);
    // Narrowed to float before the check, so the value tested is exactly the value stored.
    const float weight = static_cast<float>(ReadReal(weight_));
    if (!rules.WeightOk(weight)) return fail(tr("被験者体重(kg)が正しくありません。"));
    s.subjectWeightKg = weight;
    const int32_t trial = ReadInt(trialNumber_);
    if (!SubjectRules::NumberOk(trial)) return fail(tr("被験者試技番号が正しくありません。"));
    s.trialNumber = static_cast<uint32_t>(trial);
    const int32_t jumps = ReadInt(jumpsPerSet_);
    if (!rules.JumpsOk(jumps)) return fail(tr("測定回数が正しくありません。(1 <= x <= 10)"));
    s.jumpsPerSet = static_cast<uint32_t>(jumps);
    static const char* const kRangeMessages[kGraphSlots] = {
        QT_TRANSLATE_NOOP("CCommDlg", "滞空時間のグラフレンジが正しくありません。"),
        QT_TRANSLATE_NOOP("CCommDlg", "跳躍高のグラフレンジが正しくありません。"),
        QT_TRANSLATE_NOOP("CCommDlg", "パワーのグラフレンジが正しくありません。")};
    int enabledGraphs = 0;
    for (int k = 0; k < kGraphSlots; ++k) {
        const GraphRow& row = rows_[k];
        // Cleared first, so a graph that is unticked or beyond graphCount ends up off. Its range
        // type and bounds keep their earlier values.
        s.graphEnabled[k] = false;
        if (s.graphCount < k + 1 || !row.enabled->isChecked()) continue;
        s.graphEnabled[k] = true;
        ++enabledGraphs;
        if (row.manual->isChecked()) {
            // Manual is stored as 3 and automatic as 1; InitFields reads 1 as automatic and any
            // other value as manual.
            s.graphRangeType[k] = 3;
            const double lower = ReadReal(row.lower), upper = ReadReal(row.upper);
            // Equal bounds are refused too, so two empty edits, both read as 0, do not pass.
            if (lower >= upper) return fail(tr(kRangeMessages[k]));
            s.graphRangeLower[k] = static_cast<float>(lower);
            s.graphRangeUpper[k] = static_cast<float>(upper);
        } else {
            // The bounds are not read here: whatever stands in the disabled edits cannot block OK,
            // and the stored bounds remain.
            s.graphRangeType[k] = 1;
        }
    }
    s.showCurrentValue = currentValue_.shown->isChecked();
    // The size is read only for a ticked display. A wrong number in a disabled edit is ignored and
    // the stored size stays, as for the two displays below.
    if (s.showCurrentValue) {
        const int32_t size = ReadInt(currentValue_.fontSize);
        if (size < 1) return fail(tr("現在値のフォントサイズが正しくありません。"));
        s.currentValueFontPt = size;
    }
    // At least one graph or the current value must be shown; the list of all heights and the
    // statistics do not count. Needs both the graph loop and showCurrentValue to be done.
    if (enabledGraphs == 0 && !s.showCurrentValue) {
        return fail(tr("グラフも現在値も表示対象になっていません。"));
    }
    s.showAllHeights = allHeights_.shown->isChecked();
    if (s.showAllHeights) {
        const int32_t size = ReadInt(allHeights_.fontSize);
        if (size < 1) return fail(tr("全跳躍高のフォントサイズが正しくありません。"));
        s.allHeightsFontPt = size;
    }
    s.showStatistics = statistics_.shown->isChecked();
    if (s.showStatistics) {
        const int32_t size = ReadInt(statistics_.fontSize);
        if (size < 1) return fail(tr("統計情報のフォントサイズが正しくありません。"));
        s.statisticsFontPt = size;
    }
    s.autoReset = autoResetOn_->isChecked();
    // Checked last although the field stands above the graph rows, so a wrong range or font size
    // is reported before a wrong time.
    const int32_t unweight = ReadInt(unweight_);
    if (!SubjectRules::UnweightOk(unweight)) {
        return fail(tr("抜重キャンセル時間(ms)が正しくありません。"));
    }
    s.unweightCancelMs = static_cast<uint32_t>(unweight);
    return true;
}

// The search starts only after the entries and the owner's question have both passed. confirmOk
// sees the values just checked, while port and baud rate are still the earlier ones; when it is
// not set, the answer counts as yes.
void CCommDlg::OnOk() {
    if (searching_) return;
    if (!CheckEntries()) return;
    if (confirmOk && !confirmOk(settings)) return;
    StartSearch();
}

// Switches the controls off for the search and back on afterwards. The dialog itself stays
// enabled, so closeEvent and reject have to guard against closing on their own.
void CCommDlg::SetInert(bool inert) {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!inert) continue;
        w->setEnabled(false);
    }
    if (inert) {
        // Qt stacks override cursors, so each SetInert(true) needs exactly one SetInert(false);
        // StartSearch and SearchDone form that pair.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Enables everything first and lets the rules switch off what should be off. In the reverse
    // order the bounds of an automatic graph would become editable. Enabling a hidden control does
    // not show it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(true);
    for (int k = 0; k < kGraphSlots; ++k) ApplyRowRule(k);
    for (const DisplayRow* row : {&currentValue_, &allHeights_, &statistics_})
        ApplyDisplayRule(*row);
}

void CCommDlg::StartSearch() {
    // Set before the search starts, so the guards already hold when the result comes.
    searching_ = true;
    SetInert(true);
    search_.Wait();
    // The callback does not touch the dialog's controls. It posts a call that carries its own copy
    // of the result, because the reference need not be valid by the time the UI thread gets to it.
    search_.Start(settings.parity, settings.dataBits, settings.stopBits,
                  [this](const PortSearchResult& result) {
                      // Back to the UI thread; the dialog waits for the search before it goes.
                      QMetaObject::invokeMethod(
                          this, [this, result] { SearchDone(result); }, Qt::QueuedConnection);
                  });
}

// Takes the result on the UI thread. Waiting first lets the worker finish, as it may still be
// returning from the callback that posted this call.
void CCommDlg::SearchDone(const PortSearchResult& result) {
    search_.Wait();
    SetInert(false);
    // Cleared before the message box below, so that after a failed search OK, Cancel and the close
    // box work again.
    searching_ = false;
    if (result.found) {
        // Port and rate are stored before accept(), because the caller reads `settings` once the
        // dialog has ended.
        settings.portNumber = result.port;
        settings.baudRate = result.baudRate;
        accept();
        return;
    }
    Show(tr(kNoDevice).toStdString() + result.RefusalText());
    // Back to OK, where the keyboard user was: the inert dialog and the box
    // moved focus away, and a Space on the first field would edit it.
    ok_->setFocus(Qt::OtherFocusReason);
}

// Does nothing without a library, for a number below 1, or for the number the fields already
// belong to. With 7 loaded, typing 7 again changes nothing, while 12 starts a lookup and a return
// to 7 starts another.
void CCommDlg::FillKnownSubject() {
    const int32_t subject = ReadInt(subjectNumber_);
    if (!knownSubject || subject < 1 || subject == filledFor_) return;
    // Recorded before the lookup, so an unknown number counts as handled too; a repeated signal
    // for it would otherwise clear a name typed in the meantime.
    filledFor_ = subject;
    KnownSubject known;
    if (!knownSubject(static_cast<uint32_t>(subject), known)) {
        // Clears the previous subject's data so that it cannot be saved under the new number; the
        // emptied name makes CheckEntries refuse OK until one is typed.
        subjectName_->clear();
        weight_->clear();
        trialNumber_->setText(QStringLiteral("1"));
        return;
    }
    subjectName_->setText(known.name);
    // QString::number ignores the user's locale, so the text has the same form as TwoDecimals
    // gives and ReadReal expects.
    weight_->setText(QString::number(known.weightKg, 'f', 2));
    trialNumber_->setText(QString::number(known.nextTrial));
}

void CCommDlg::FocusSubjectName() {
    subjectName_->setFocus(Qt::OtherFocusReason);
    // With the whole name selected, typing replaces it.
    subjectName_->selectAll();
}

void CCommDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape do nothing here: the dialog ends through its buttons
    // or its close box only.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Accepting the event stops it here. QDialog would take Escape as a call to reject().
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// QDialog's own handler ends the dialog through reject(), so outside a search the close box has
// the same effect as Cancel.
void CCommDlg::closeEvent(QCloseEvent* event) {
    if (searching_) {
        event->ignore();  // inert while the search runs
        return;
    }
    QDialog::closeEvent(event);
}

// Cancel and the close box both arrive here. Refusing during a search keeps the dialog open until
// SearchDone has restored the cursor and the controls.
void CCommDlg::reject() {
    if (searching_) return;
    QDialog::reject();
}

}  // namespace brumo
