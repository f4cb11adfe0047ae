// BrumoTimerQv: the measuring station's window.
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QTranslator>

#include "app/CBrumoTimerQvDoc.h"
#include "app/CMainFrame.h"
#include "app/SingleInstance.h"
#include "platform/ProcessStart.h"

namespace {

// The document's messages: boxes owned by the main window once it exists.
class BoxMessages : public brumo::MessageHost {
public:
    void ShowMessage(const std::string& text, bool error) override {
        if (frame != nullptr) return frame->ShowMessage(text, error);
        QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QStringLiteral("BrumoTimerQv"), QString::fromStdString(text));
        box.exec();
    }
    bool AskYesNo(const std::string& text) override {
        if (frame != nullptr) return frame->AskYesNo(text);
        return QMessageBox::question(nullptr, QStringLiteral("BrumoTimerQv"),
                                     QString::fromStdString(text)) == QMessageBox::Yes;
    }
    brumo::CMainFrame* frame = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    brumo::ProcessStart::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrumoTimerQv"));
    QApplication::setApplicationVersion(QStringLiteral(BRUMO_VERSION));

    brumo::SingleInstance instance(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    if (!instance.Acquire()) return 0;

    // Qt's own buttons and dialogs in Japanese, whatever the user's locale.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtJapanese);
    }

    BoxMessages messages;
    brumo::CBrumoTimerQvDoc doc(messages);
    if (!doc.OnNewDocument()) return 1;
    brumo::CMainFrame frame(doc);
    messages.frame = &frame;
    instance.OnRaise([&frame] {
        frame.showNormal();
        frame.raise();
        frame.activateWindow();
    });
    // Logging off asks as the close box does; No keeps the session open.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                     [&doc](QSessionManager& session) {
                         if (!doc.SaveModified()) session.cancel();
                     });
    frame.show();
    frame.raise();
    frame.InitialUpdate();
    const int status = QApplication::exec();
    messages.frame = nullptr;
    return status;
}
