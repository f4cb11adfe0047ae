// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "app/CBrumoTimerQvView.h"
#include "app/DropProfilePanel.h"
#include "app/HistoryTestingDays.h"
#include "app/HistoryWindow.h"
#include "app/StationMenus.h"
#include "app/WindowFit.h"
#include "app/X11WindowName.h"
#include "core/BoscoPower.h"
#include "dialogs/CCommDlg.h"
#include "language/JumpTypeText.h"
#include "platform/Cp932.h"
#include "platform/PersonName.h"
#include "platform/PortCatalog.h"
#include "platform/TextCatalog.h"
#include "profile/StationProfile.h"
#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

CMainFrame::CMainFrame(std::function<std::string()> folderLookup, const PortCatalog* catalog)
    : search_(catalog),
      sink_([this](const LinkMessage& report) { session_.OnReport(report); }),
      session_(*this, sink_, std::move(folderLookup), catalog),
      controller_(session_.Controller()),
      doc_(session_.Document()),
      display_(doc_, *this, controller_.Statistics()),
      results_(doc_, controller_, *this,
               [this](const char* title, bool save) {
                   std::string path;
                   if (chooseFile) {
                       path = chooseFile(title, save);
                   } else {
                       const StationSession::BoxOpen open(session_);
                       const QString folder = QString::fromStdString(ResultFolder());
                       const QString caption = QCoreApplication::translate("ResultCommands", title);
                       const QString filter =
                           QCoreApplication::translate("ResultCommands", ResultCommands::kFilter);
                       // A save proposes a name in the athlete's folder (made now, so
                       // the dialog opens in it); any other name can be typed.
                       QString proposed = folder;
                       if (save) {
                           proposed = QString::fromStdString(
                               session_.Folders().ProposedSavePath(doc_.Series()));
                           QDir().mkpath(QFileInfo(proposed).absolutePath());
                       }
                       path = (save ? QFileDialog::getSaveFileName(this, caption, proposed, filter)
                                    : QFileDialog::getOpenFileName(this, caption, folder, filter))
                                  .toStdString();
                   }
                   session_.ChoseFile(path);
                   return path;
               }),
      reports_(doc_, controller_.Statistics(), *this, this) {
    reports_.proposedBase = [this] { return session_.Folders().ProposedBase(doc_.Series()); };
    session_.SetDisplay(&display_);
    session_.Observe(*this);
    // The packaged icon, and the desktop entry's name so task bars and docks
    // match the window to its entry.
    setWindowIcon(QIcon(QStringLiteral(":/brumotimer-qv-48.png")));
    if (QGuiApplication::desktopFileName().isEmpty()) {
        QGuiApplication::setDesktopFileName(QStringLiteral("BrumoTimerQv"));
    }
    setWindowTitle(U(kAppTitle));
    view_ = new CBrumoTimerQvView(display_, this);
    view_->onNext = [this] {
        session_.ArmNext();
        UpdateCommands();
    };
    view_->onRedo = [this] {
        session_.Redo();
        UpdateCommands();
    };
    view_->mayRelayout = [this] {
        return controller_.State() != ControllerState::kStarted &&
               controller_.State() != ControllerState::kCapturing;
    };
    display_.invalidate = [this](const QRegion& area) { view_->update(area); };
    setCentralWidget(view_);
    StationMenus::Build(this);
    CreateStatusBar();
    ReadSettings();
    countdown_.tick = [this] { state_->setText(StateText()); };
    countdown_.ranOut = [this](bool armed) {
        if (armed) ShowNews(tr("自動で計測を開始しました。"));
        UpdateCommands();
    };
    // The session's clock: a timed test's end and time left, the watch for
    // a device that went away.
    ticker_ = new QTimer(this);
    ticker_->setInterval(StationSession::kTickMs);
    connect(ticker_, &QTimer::timeout, this, [this] {
        session_.Tick();
        if (session_.TimedTestRunning()) {
            state_->setText(StateText());
            ShowTimeLeft();
        }
        WatchTicks();
    });
    UpdateCommands();
}

CMainFrame::~CMainFrame() {
    session_.Forget(*this);
}

bool CMainFrame::LoadSettings() {
    if (!session_.LoadSettings()) return false;
    // The whole name the settings file cannot hold, while it is still the
    // name the file has.
    session_.TakeWholeName(StationProfile::PersonName().toStdString());
    return true;
}

void CMainFrame::WatchTicks() {
    if (session_.WantsTicks() != ticker_->isActive()) {
        session_.WantsTicks() ? ticker_->start() : ticker_->stop();
    }
}

bool CMainFrame::AskRestore(const std::string& text) {
    if (questionBox) return questionBox(text);
    QMessageBox box(QMessageBox::Question, U(kAppTitle), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void CMainFrame::TakeJournal() {
    journalTaken_ = true;
    // A read-only journal says so at its first record (and then counts the
    // jumps not safe), so only the others are said here.
    std::string said;
    session_.TakeJournal(StationSession::ReadOnlyJournal::kRecordAndSayLater, said);
    if (!said.empty()) ShowMessage(said, true);
}

void CMainFrame::OpenLibrary() {
    library_.news = [this](const QString& text) { ShowNews(text); };
    library_.waiting = [this](int count) {
        outbox_->setText(tr("サーバーへ送信待ち: %1 件").arg(count));
        outbox_->setVisible(count > 0);
    };
    library_.Open(session_, StationProfile::Library(), ResultFolder(),
                  StationProfile::ServerWait());
}

void CMainFrame::OpenFile(const std::string& path) {
    // A file handed over while a dialog asks something waits until it is
    // answered (the load's own question must not come on top of it).
    if (QApplication::activeModalWidget() != nullptr) {
        const bool waiting = !pendingFile_.empty();
        pendingFile_ = path;
        if (!waiting) {
            auto* retry = new QTimer(this);
            connect(retry, &QTimer::timeout, this, [this, retry] {
                if (QApplication::activeModalWidget() != nullptr) return;
                retry->deleteLater();
                OpenFile(std::exchange(pendingFile_, std::string()));
            });
            retry->start(300);
        }
        return;
    }
    // While a jump is in the air the load command waits; so does a file handed over.
    if (!Action(Command::kLoad)->isEnabled()) {
        statusBar()->showMessage(
            tr("計測中のため開きませんでした: %1").arg(QString::fromStdString(path)), kNewsMs);
        return;
    }
    const std::string loaded = results_.LoadFile(path);
    if (!loaded.empty()) {
        titleFile_ = QFileInfo(QString::fromStdString(loaded)).fileName();
        session_.Loaded(loaded);
    }
    UpdateCommands();
}

void CMainFrame::ShowHistory() {
    if (history_ == nullptr) {
        history_ = new HistoryWindow(library_.Library(), this);
        history_->openSeries = [this](const std::string& path) { OpenFile(path); };
        history_->imported = [this] { library_.Send(); };
        history_->HandOuts().powerFormula = [this] { return doc_.Power(); };
        history_->HandOuts().resultFolder = [this] { return ResultFolder(); };
        HistoryTestingDays& days = history_->TestingDays();
        days.reopen = [this](const TestingSession& s) {
            day_->Reopen(s);
            raise();
            activateWindow();
        };
        days.folder = [this] { return QString::fromStdString(ResultFolder()); };
        days.said = [this](const QString& text) { ShowNews(text); };
    } else {
        history_->Refresh();
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
}

QAction* CMainFrame::Action(Command command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::CreateStatusBar() {
    // Empty, and out of the way of pane 0's news, until the station has
    // something to say there (a placeholder would read as a message).
    pane122_ = new QLabel(this);
    pane122_->setObjectName(QString::fromLatin1(kStatusPaneName));
    pane122_->setFixedWidth(400);
    pane122_->hide();
    warning_ = new QLabel(this);
    warning_->setObjectName(QString::fromLatin1(kWarningPaneName));
    warning_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    warning_->hide();
    // Pane 0 says what the station is doing; news and menu tips show over
    // it for a while (QStatusBar's temporary messages), then it is back.
    state_ = new QLabel(tr("レディ"), this);
    state_->setObjectName(QString::fromLatin1(kStatePaneName));
    statusBar()->addWidget(state_, 1);
    outbox_ = new QLabel(this);
    outbox_->setObjectName(QString::fromLatin1(kOutboxPaneName));
    outbox_->hide();
    statusBar()->addPermanentWidget(warning_);
    statusBar()->addPermanentWidget(outbox_);
    statusBar()->addPermanentWidget(pane122_);
}

QString CMainFrame::StateText() const {
    const uint32_t jumps = doc_.Series().GetJumpCount();
    const uint32_t planned = doc_.Settings().jumpsPerSet;
    if (countdown_.Running()) {
        const qint64 left = countdown_.LeftMs();
        return tr("%1 秒後に自動で計測を開始します (%2 / %3 回目)")
            .arg(static_cast<double>(left) / 1000.0, 0, 'f', 1)
            .arg(jumps + 1)
            .arg(planned);
    }
    if (session_.TimedTestRunning()) {
        return tr("残り %1 秒 (%2 回)").arg(session_.TimeLeftSeconds(), 0, 'f', 1).arg(jumps);
    }
    if (controller_.LinkLost()) {
        return tr("COM%1 の装置が応答しなくなりました。戻るのを待っています…")
            .arg(doc_.Settings().portNumber);
    }
    if (!controller_.LinkOpen()) {
        return tr("装置が接続されていません (COM%1)").arg(doc_.Settings().portNumber);
    }
    switch (controller_.State()) {
        case ControllerState::kStarted:
            return tr("跳躍を待っています (%1 / %2 回目)").arg(jumps + 1).arg(planned);
        case ControllerState::kCapturing:
            return tr("滞空中 (%1 / %2 回目)").arg(jumps + 1).arg(planned);
        case ControllerState::kPrepared:
            if (jumps >= 1 && controller_.SeriesComplete() && controller_.UnsavedJumps()) {
                QString done = tr("計測が終わりました。保存してください (%1 回)").arg(jumps);
                // A timed test's result is its power: said as it ends.
                const BoscoSummary bosco = BoscoPower::Summary(doc_.Series());
                for (const QString& more :
                     {JumpTypeText::Bosco(bosco), JumpTypeText::BoscoParts(bosco)}) {
                    if (!more.isEmpty()) done += QStringLiteral("  ") + more;
                }
                return done;
            }
            break;
        case ControllerState::kIdle:
            break;
    }
    return tr("レディ");
}

QString CMainFrame::TitleText() const {
    const MeasurementSettings& s = doc_.Settings();
    QString subject = tr("番号%1").arg(s.subjectNumber);
    const QString name = QString::fromStdString(PersonName::Shown(s.subjectName, s.personName));
    if (!name.isEmpty()) subject += QLatin1Char(' ') + name;
    // The file the series is from, while it is that file's series unchanged.
    if (!titleFile_.isEmpty() && doc_.Series().GetJumpCount() >= 1 && !controller_.UnsavedJumps()) {
        subject = titleFile_ + QStringLiteral(" \u2014 ") + subject;
    }
    return subject + U(" - ") + U(kAppTitle);
}

void CMainFrame::ReadSettings() {
    ApplyLook(StationProfile::ApplicationLook(static_cast<int>(Look::kFusion)));
    // First start: the whole frame is 1024 x 768 where the work area has room
    // (the inside until the window manager says how much its frame takes).
    firstFrame_ = !restoreGeometry(StationProfile::Geometry());
    if (firstFrame_) resize(WindowFit::kFirstFrame);
    FitToScreen();
    restoreState(StationProfile::WindowState());
    session_.Folders().Set(
        StationProfile::ResultFolder().toStdString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    Action(Command::kToolBar)
        ->setChecked(!toolBar_->isHidden() || !StationProfile::HasWindowState());
}

void CMainFrame::WriteSettings() {
    StationProfile::SetWindow(saveGeometry(), saveState());
    StationProfile::SetPersonName(QString::fromStdString(doc_.Settings().personName));
}

void CMainFrame::SetApplicationLook(Look look) {
    ApplyLook(static_cast<int>(look));
    StationProfile::SetApplicationLook(static_cast<int>(look_));
}

void CMainFrame::DrawToolBarIcons() {
    const QColor ink = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    for (Command command :
         {Command::kConditions, Command::kSave, Command::kHistory, Command::kAbout})
        Action(command)->setIcon(ApplicationLooks::ToolIcon(command, ink));
}

void CMainFrame::ApplyLook(int profileValue) {
    look_ = ApplicationLooks::FromProfile(profileValue);
    ApplicationLooks::Apply(look_);
    if (toolBar_ != nullptr) DrawToolBarIcons();
}

void CMainFrame::ApplyFlightLimit() {
    session_.SetFlightLimits(StationProfile::MaxFlightSeconds(),
                             StationProfile::SteppedOffSeconds());
}

void CMainFrame::InitialUpdate() {
    display_.Resize(view_->size());
    display_.SetInitialising(false);
    ApplyFlightLimit();
    if (session_.MadeDefaults()) {
        statusBar()->showMessage(tr("設定ファイルはまだありません。条件設定の OK で作ります: %1")
                                     .arg(Homed(session_.SettingsPath())),
                                 kNewsMs);
        firstStartNews_ = true;
    }
    if (!journalTaken_) {
        OpenLibrary();
        TakeJournal();
        if (session_.FoundUnsaved()) {
            session_.OfferFound([this](const std::string& text) { return AskRestore(text); });
        } else {
            controller_.InitialUpdate();
        }
        // A testing day still open (the station stopped during it) goes on
        // at the athlete whose jumps the journal held.
        day_->Resume();
        UpdateCommands();
        view_->setFocus();
        return;
    }
    controller_.InitialUpdate();
    UpdateCommands();
    view_->setFocus();
}

void CMainFrame::ShowTimeLeft() {
    const bool running = session_.TimedTestRunning();
    day_->Screen().ShowTimeLeft(
        running ? std::optional<double>(session_.TimeLeftSeconds()) : std::nullopt,
        doc_.Series().GetJumpCount());
}

void CMainFrame::SessionChanged(SessionChanges what) {
    if (what.Has(SessionChange::kStatus) || what.Has(SessionChange::kLink)) {
        // Shown with the view in the one repaint that follows the report.
        const QString text = QString::fromStdString(session_.StatusText());
        pane122_->setText(text);
        pane122_->setVisible(!text.isEmpty());
    }
    if (what.Has(SessionChange::kWarning)) {
        warning_->setText(QString::fromStdString(session_.Warning()));
        warning_->setVisible(!session_.Warning().empty());
    }
    // A reply's text or a warning alone changes no command: each reply of
    // a landing's batch costs its pane only.
    const SessionChanges more = SessionChange::kJump | SessionChange::kSeries |
                                SessionChange::kPhase | SessionChange::kLink |
                                SessionChange::kSettings | SessionChange::kTestingDay |
                                SessionChange::kLibrary | SessionChange::kFolder;
    if (!what.Shares(more)) return;
    if (what.Has(SessionChange::kLink)) {
        // A device back after a loss: its news stays until the next failure
        // or the series' end.
        if (wasLost_ && !controller_.LinkLost() && controller_.LinkOpen()) reconnectNews_ = true;
        wasLost_ = controller_.LinkLost();
    }
    if (what.Has(SessionChange::kSettings)) {
        StationProfile::SetPersonName(QString::fromStdString(doc_.Settings().personName));
        if (session_.SettingsStored() && firstStartNews_) statusBar()->clearMessage();  // made now
        if (session_.SettingsStored()) firstStartNews_ = false;
    }
    if (what.Has(SessionChange::kLibrary) && history_ != nullptr && history_->isVisible()) {
        history_->Refresh();
    }
    if (what.Has(SessionChange::kFolder)) {
        StationProfile::SetResultFolder(QString::fromStdString(session_.Folders().Folder()));
    }
    ShowTimeLeft();
    UpdateCommands();
    WatchTicks();
    if (drops_) drops_->Refresh();
}

void CMainFrame::Renew() {
    // A new series, not quitting: what happens to the unsaved jumps is said.
    if (controller_.UnsavedJumps() &&
        !AskYesNo(TextCatalog::Arg(Tr("Messages",
                                      "保存されていない計測結果（%1 回）は recovered フォルダに"
                                      "移します。新しい計測を始めますか？"),
                                   std::to_string(doc_.Series().GetJumpCount())))) {
        return;
    }
    if (!session_.Renew()) return;
    InitialUpdate();
}

void CMainFrame::UpdateCommands() {
    if (day_) day_->UpdateCommands();
    if (reconnectNews_ && (controller_.LinkLost() || controller_.SeriesComplete())) {
        statusBar()->clearMessage();  // the news is old
        reconnectNews_ = false;
    }
    if (const QString state = StateText(); state_->text() != state) state_->setText(state);
    if (const QString title = TitleText(); windowTitle() != title) SetTitle(title);
    view_->RelayoutIfPending();
    countdown_.Watch();
    Action(Command::kSave)->setEnabled(results_.SaveEnabled());
    Action(Command::kUndo)->setEnabled(controller_.CanUndoRedo());
    for (Command command :
         {Command::kExportReport, Command::kExport, Command::kPrint, Command::kPrintPreview}) {
        Action(command)->setEnabled(reports_.Enabled());
    }
    Action(Command::kLoad)->setEnabled(controller_.State() != ControllerState::kCapturing);
    Action(Command::kConditions)->setEnabled(controller_.IsCommandEnabled(Command::kConditions));
    Action(Command::kNext)->setEnabled(controller_.IsCommandEnabled(Command::kNext));
    Action(Command::kRedo)->setEnabled(controller_.IsCommandEnabled(Command::kRedo));
}

void CMainFrame::ShowMessage(const std::string& text, bool error) {
    const StationSession::BoxOpen open(session_);
    if (messageBox) return messageBox(text, error);
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, U(kAppTitle),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

bool CMainFrame::AskYesNo(const std::string& text) {
    const StationSession::BoxOpen open(session_);
    if (questionBox) return questionBox(text);
    return QMessageBox::question(this, U(kAppTitle), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CMainFrame::Soon(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

bool CMainFrame::RunConditionsDialog(MeasurementSettings& copy) {
    if (conditionsDialog) return conditionsDialog(copy);
    CCommDlg dialog(copy, search_, this);
    dialog.confirmOk = [this](const MeasurementSettings& chosen) {
        return session_.ConfirmConditions(chosen);
    };
    dialog.knownSubject = [this](uint32_t subject, CCommDlg::KnownSubject& known) {
        AthleteRow row;
        if (!library_.Library().Local().Athlete(subject, row, known.nextTrial)) return false;
        known.name = row.name;
        known.weightKg = row.weightKg;
        return true;
    };
    // A first start: the name is what is missing.
    if (session_.MadeDefaults()) {
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.FocusSubjectName(); });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    copy = dialog.settings;
    // A name code page 932 cannot hold: said once, when it is new.
    if (!copy.personName.empty() && copy.personName != doc_.Settings().personName) {
        statusBar()->showMessage(
            tr("結果ファイルの被験者名は「%"
               "1」になります。名前全体はライブラリとファイルの注記行に残ります。")
                .arg(QString::fromStdString(Cp932::Show(copy.subjectName))),
            kNewsMs);
    }
    return true;
}

void CMainFrame::SetTitle(const QString& title) {
    setWindowTitle(title);
    X11WindowName::Write(*this, title);
}

namespace {

// What the window manager's frame adds around the window's inside.
QMargins Decorations(const QRect& inside, const QRect& outside) {
    return QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                    outside.right() - inside.right(), outside.bottom() - inside.bottom());
}

}  // namespace

QString CMainFrame::Homed(const std::string& path) {
    // "~/..." for a path in the home folder: the part a coach reads.
    const QString whole = QString::fromStdString(path);
    const QString home = QDir::homePath();
    if (home.size() > 1 && whole.startsWith(home + u'/')) return u'~' + whole.mid(home.size());
    return whole;
}

void CMainFrame::FitToScreen() {
    const QScreen* s = screen();
    if (s == nullptr) return;
    const QRect inside = geometry();
    const QRect outside = isVisible() ? frameGeometry() : inside;
    fitted_ = Decorations(inside, outside);
    const QRect frame = WindowFit::Frame(s->availableGeometry(), fitted_, inside, firstFrame_);
    const QSize size = frame.size().shrunkBy(fitted_);
    if (size != inside.size()) resize(size);
    if (frame.topLeft() != outside.topLeft()) move(frame.topLeft());
    // Sized with the real frame: from now on the operator's size is kept.
    if (!fitted_.isNull()) firstFrame_ = false;
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager has framed the window (or framed it anew): fitted
    // again with the frame it really has.
    if (isVisible() && Decorations(geometry(), frameGeometry()) != fitted_) FitToScreen();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FitToScreen();
    // Qt names the native window when it makes it: named again, readable.
    X11WindowName::Write(*this, windowTitle());
}

void CMainFrame::ShowNews(const QString& text) {
    statusBar()->showMessage(text, kNewsMs);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (day_->Day().Saving()) {
        // An athlete's series is being written: the close waits for it.
        ShowNews(tr("前の選手の計測結果を保存しています。"));
        e->ignore();
        return;
    }
    if (!session_.MayClose()) {
        e->ignore();
        return;
    }
    closing_ = true;
    WriteSettings();
    e->accept();
}

}  // namespace brumo
