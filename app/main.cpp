// SPDX-License-Identifier: GPL-3.0-or-later
// BrumoTimerQv: the measuring station's window.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/CMainFrame.h"
#include "app/SingleInstance.h"
#include "language/InterfaceTranslation.h"
#include "platform/ProcessStart.h"

namespace {

// How long the box of a start that found a station closing stays.
constexpr int kClosingBoxMs = 6000;

}  // namespace

// What --help prints (also the source of the manual page).
const char kHelp[] =
    "Usage: BrumoTimerQv [--help] [--version] [FILE.csv]\n"
    "\n"
    "The measuring station for vertical jumps: a window that measures a series\n"
    "of jumps with the timing device, shows flight times, jump heights, graphs\n"
    "and statistics, and loads and saves Shift-JIS CSV result files.\n"
    "\n"
    "At start the conditions dialog opens; its OK searches the serial ports for\n"
    "the device (the account needs the dialout group). Enter or F12 measures the\n"
    "next jump, Space or F1 redoes the last one, Ctrl+S saves the series, Ctrl+N\n"
    "begins a new series (the conditions dialog opens again). A series that was\n"
    "never saved (the program or the machine died) is offered at the next start.\n"
    "\n"
    "FILE.csv, a result file, is loaded as the load command loads it (asking\n"
    "first when unsaved jumps would be lost); when the station runs already,\n"
    "the file is handed to it.\n"
    "\n"
    "Files: the settings file BrumoTimer.ini, the journal series.journal and the\n"
    "recovered/ folder in $XDG_CONFIG_HOME/qelmira/BrumoTimer/ (~/.config when\n"
    "XDG_CONFIG_HOME is not set); registered ports in its ports/ folder.\n"
    "\n"
    "Options:\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return std::fputs(kHelp, stdout), 0;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return std::printf("BrumoTimerQv %s\n", BRUMO_VERSION), 0;
    }
    brumo::ProcessStart::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrumoTimerQv"));
    QApplication::setApplicationVersion(QStringLiteral(BRUMO_VERSION));

    // A result file to open (the file manager's "Open with"): the first
    // argument. Qt has taken its own options by now; any other is a
    // mistake, said as the command line says its usage errors.
    QString file;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(u'-')) {
            std::fprintf(stderr, "BrumoTimerQv: unknown option %s\nTry 'BrumoTimerQv --help'.\n",
                         arguments[i].toLocal8Bit().constData());
            return 2;
        }
        if (file.isEmpty()) file = QFileInfo(arguments[i]).absoluteFilePath();
    }
    // Japanese (also under the C locales) or the user's language where the
    // station has a catalog for it; Qt's own dialogs follow.
    brumo::InterfaceTranslation translation(brumo::InterfaceLanguages::FromProcess());

    // A later start of the same account's station says what it found: the
    // running window brought to the front, or one still closing.
    using Start = brumo::SingleInstance::Start;
    brumo::SingleInstance instance(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    const Start start = instance.Acquire(file);
    if (start != Start::kFirst) {
        const QString said = brumo::SingleInstance::Said(start);
        if (!said.isEmpty()) std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
        if (start != Start::kClosing) return 0;
        // Nothing of this station is on the screen: said in a box that
        // closes by itself.
        QMessageBox box(QMessageBox::Information, QStringLiteral("BrumoTimerQv"), said);
        QTimer::singleShot(kClosingBoxMs, &box, &QMessageBox::accept);
        box.exec();
        return 1;
    }

    brumo::CMainFrame frame;
    if (!frame.LoadSettings()) return 1;
    instance.OnRaise([&frame] {
        frame.showNormal();
        frame.raise();
        frame.activateWindow();
    });
    instance.OnOpen([&frame](const QString& path) { frame.OpenFile(path.toStdString()); });
    // Logging off asks as the close box does; No keeps the session open.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                     [&frame](QSessionManager& session) {
                         if (!frame.Session().MayClose()) session.cancel();
                     });
    frame.show();
    frame.raise();
    frame.InitialUpdate();
    if (!file.isEmpty()) frame.OpenFile(file.toStdString());
    const int status = QApplication::exec();
    // The window is gone; what is left (a send cut off) ends at once, and
    // a start meanwhile waits for it instead of asking this one.
    instance.Closing();
    return status;
}
