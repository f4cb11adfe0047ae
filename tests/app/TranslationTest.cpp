// SPDX-License-Identifier: GPL-3.0-or-later
// The station in English and in Japanese: the catalog in translations/, the
// language each environment gets, every text of the window and the dialog,
// Qt's own buttons, messages composed by the headless code, and files that
// stay the same bytes whatever language wrote them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/CMainFrame.h"
#include "dialogs/CCommDlg.h"
#include "files/CBrumoResultIo.h"
#include "language/InterfaceTranslation.h"
#include "platform/Cp932.h"
#include "tests/app/StationHarness.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/RecordingMessages.h"

namespace brumo {
namespace {

const InterfaceLanguages::Environment kEnglish{nullptr, nullptr, "en_US.UTF-8", "en"};
const InterfaceLanguages::Environment kJapanese{nullptr, nullptr, "ja_JP.UTF-8", nullptr};

// Kana, kanji and the full-width forms: what an English text must not hold.
bool HasJapanese(const QString& text) {
    // The first range starts at U+3000, so the ideographic space and Japanese punctuation such as
    // U+3002 count as Japanese too.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// Sorted, because a translation may reorder its arguments: "%2 of %1" and "%1: %2" both give {%1,
// %2}. Repeats are kept, so a placeholder used twice must be used twice in both texts.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

struct Message {
    QString context, source, translation;
    bool unfinished = false;
};

// Walks the file once, relying on its order: a context's name comes before its messages, and a
// message element opens before its source and translation, which fill messages.back().
std::vector<Message> ReadCatalog(const QString& path) {
    QFile file(path);
    // A failed open is only noted here, since gtest's ASSERT macros cannot return from a function
    // that yields a value; the caller's check on the size then stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context;
    // Carriage returns are written as <byte value="xd"/> inside the texts.
    auto text = [&xml] {
        QString t;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) t += xml.text();
            if (xml.isStartElement() && xml.name() == QLatin1String("byte")) t += QChar(0x0d);
            // The end of a byte element must not end the text. For a, byte, newline, b the loop
            // goes on past the byte and returns "a\r\nb".
            if (xml.isEndElement() && xml.name() != QLatin1String("byte")) break;
        }
        return t;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("message")) messages.push_back({context, {}, {}});
        if (xml.name() == QLatin1String("source")) messages.back().source = text();
        if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read before text() runs, because text() moves the reader on
            // and the start element's attributes are lost.
            messages.back().unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            messages.back().translation = text();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Every Japanese text has a finished English one that keeps the message's
// placeholders, line breaks and menu accelerator.
TEST(EnglishCatalog, EveryTextIsTranslated) {
    const auto messages = ReadCatalog(QStringLiteral(BRUMO_TRANSLATIONS "/brumotimer_en.ts"));
    // Without this an empty or cut-off list would pass the loop below with nothing checked.
    ASSERT_GT(messages.size(), 100u);
    for (const Message& m : messages) {
        const std::string where = (m.context + QStringLiteral(": ") + m.source).toStdString();
        EXPECT_FALSE(m.unfinished) << where;
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where;
        EXPECT_FALSE(HasJapanese(m.translation)) << where << " -> " << m.translation.toStdString();
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << where;
        EXPECT_EQ(m.translation.count(QStringLiteral("\r\n")),
                  m.source.count(QStringLiteral("\r\n")))
            << where;
        // Only the presence of an accelerator is compared, not its place: "ファイル(&F)" and "&File"
        // agree.
        EXPECT_EQ(m.translation.contains(QLatin1Char('&')), m.source.contains(QLatin1Char('&')))
            << where;
    }
}

TEST(InterfaceTranslation, TheLanguageEachEnvironmentGets) {
    EXPECT_TRUE(InterfaceTranslation::Available().contains(QStringLiteral("en")));
    struct Case {
        const char* name;
        InterfaceLanguages::Environment environment;
        const char* language;
        const char* fileMenu;
    };
    // The third value is LANG and the fourth LANGUAGE. A C locale ignores LANGUAGE and gives
    // Japanese, while under de_DE the list "de:en" falls through to English; with no usable
    // catalog the result is Japanese.
    const Case cases[] = {
        {"no LANG", {}, "ja", "ファイル(&F)"},
        {"C.UTF-8 with LANGUAGE=en", {nullptr, nullptr, "C.UTF-8", "en"}, "ja", "ファイル(&F)"},
        {"POSIX", {nullptr, nullptr, "POSIX", nullptr}, "ja", "ファイル(&F)"},
        {"Japanese", kJapanese, "ja", "ファイル(&F)"},
        {"English", kEnglish, "en", "&File"},
        {"British English, no LANGUAGE", {nullptr, nullptr, "en_GB.UTF-8", nullptr}, "en", "&File"},
        {"German, no catalog", {nullptr, nullptr, "de_DE.UTF-8", nullptr}, "ja", "ファイル(&F)"},
        {"German, then English", {nullptr, nullptr, "de_DE.UTF-8", "de:en"}, "en", "&File"},
    };
    for (const Case& c : cases) {
        InterfaceTranslation translation(c.environment);
        EXPECT_EQ(translation.Language(), QString::fromLatin1(c.language)) << c.name;
        EXPECT_EQ(CMainFrame::tr("ファイル(&F)"), QString::fromUtf8(c.fileMenu)) << c.name;
        // Qt's own buttons speak the same language.
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        // Compares two truths, so it works both ways: under "en" the label must be "&Yes", under
        // "ja" it must be anything else. The std::string makes this a comparison of contents, not
        // of pointers.
        EXPECT_EQ(box.button(QMessageBox::Yes)->text() == QStringLiteral("&Yes"),
                  c.language == std::string("en"))
            << c.name << ": " << box.button(QMessageBox::Yes)->text().toStdString();
    }
}

// What the program passes in: the process's own environment.
TEST(InterfaceTranslation, TheProcessEnvironmentIsRead) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // The value is copied before unsetenv, which may invalidate getenv's pointer. The optional
        // keeps a variable that was unset apart from one that was set but empty.
        kept.emplace_back(n, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    setenv("LANG", "en_US.UTF-8", 1);
    {
        InterfaceTranslation translation(InterfaceLanguages::FromProcess());
        EXPECT_EQ(translation.Language(), QStringLiteral("en"));
        EXPECT_EQ(CMainFrame::tr("ファイル(&F)"), QStringLiteral("&File"));
    }
    // LANG still says en_US.UTF-8 here, so the Japanese result shows that LC_ALL wins over it.
    setenv("LC_ALL", "C.UTF-8", 1);
    {
        InterfaceTranslation translation(InterfaceLanguages::FromProcess());
        EXPECT_EQ(translation.Language(), QStringLiteral("ja"));
    }
    // Puts the environment back for later tests in the same process. The checks above are EXPECTs,
    // so a failure there still reaches this loop.
    for (const auto& [n, v] : kept) {
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
}

// Gives each station test its own directory, an emulated device and a recorder for the messages
// shown.
class TranslatedStation : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
        EmulatorOptions o;
        // Equal bounds leave the emulator no spread in its wait.
        o.waitMinMs = o.waitMaxMs = 30;
        fx.AddDevice(5, o);
    }
    // Empties the recorder first, so a test can count the messages of the new frame alone. The
    // recorded answers are not reset; a test that needs them sets them itself.
    std::unique_ptr<CMainFrame> MakeFrame() {
        recorded.messages.clear();
        recorded.questions.clear();
        return test::StandInFrame(fx.Dir().Join("data/"), fx.Catalog(), recorded, jumps, dialogOk,
                                  chosen);
    }
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // so equality alone does not prove that anything was written.
    std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    test::LinkFixture fx;
    test::RecordingMessages recorded;
    uint32_t jumps = 2;
    const bool dialogOk = true;
    std::string chosen;
};

// Under English every text of the window and the conditions dialog is
// English: menus, commands and their tips, toolbar, status bar, labels and
// buttons (the document title and the subject's name are names).
TEST_F(TranslatedStation, TheWindowAndTheDialogInEnglish) {
    QImage english;
    {
        InterfaceTranslation translation(kEnglish);
        auto frame = MakeFrame();
        QStringList texts{frame->statusBar()->currentMessage(), frame->ToolBar()->windowTitle(),
                          frame->StatusPane()->text(), frame->StatePane()->text()};
        QStringList menus;
        for (QAction* menu : frame->menuBar()->actions()) {
            menus << menu->text();
            // Goes one level down, so each entry of the menu bar must have a menu. Separators add
            // empty strings, which pass the check.
            for (QAction* a : menu->menu()->actions())
                texts << a->text() << a->statusTip() << a->toolTip();
        }
        for (QAction* a : frame->actions()) texts << a->text();
        for (QDockWidget* d : frame->findChildren<QDockWidget*>()) texts << d->windowTitle();
        EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Settings"),
                                      QStringLiteral("Testing &day"), QStringLiteral("&Help")}));
        EXPECT_EQ(frame->StatePane()->text(), QStringLiteral("Ready"));
        {
            // The inner scope destroys the dialog before the frame that is its parent.
            CCommDlg dialog(frame->Session().Settings(), frame->Search(), frame.get(), &recorded);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Measurement Conditions"));
            for (QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) texts << b->text();
        }
        for (const QString& t : texts + menus) EXPECT_FALSE(HasJapanese(t)) << t.toStdString();
        // A copy of its own, because the picture is compared after this frame is gone.
        english = frame->Display().Paint().copy();
    }
    // The view's titles and units are translated too; Japanese again once
    // the catalog is gone.
    InterfaceTranslation japanese(kJapanese);
    auto again = MakeFrame();
    EXPECT_TRUE(again->Display().Paint() != english);
    EXPECT_EQ(again->menuBar()->actions().front()->text(), QString::fromUtf8("ファイル(&F)"));
}

// Messages composed by the headless code come through the same catalog: the
// load failure's sentence and the error table's text.
TEST_F(TranslatedStation, MessagesOfTheHeadlessCodeInEnglish) {
    InterfaceTranslation translation(kEnglish);
    auto frame = MakeFrame();
    // The first line is a version header and the second no valid content, so the load fails after
    // the file was opened.
    std::ofstream(fx.Dir().Join("bad.csv")) << "#V1.00.01\r\nbroken\r\n";
    chosen = fx.Dir().Join("bad.csv");
    frame->Action(Command::kLoad)->trigger();
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_EQ(recorded.messages[0], "The file\r\n(" + chosen + ")\r\ncould not be read. [-2112]");
    std::string text;
    // Called without a frame, so the text comes through the catalog installed by the translation
    // above. Each call replaces what the string held.
    CBrumoResultIo::ErrorText(-2118, text);
    EXPECT_EQ(text, "Error No. [-2118] : A measurement data line is malformed.");
    CTextFileQv::BaseErrorText(-1012, text);
    EXPECT_EQ(text, "Error No. [-1012] : Too many comment lines in a row.");
}

// A results file and the settings file written under English are the bytes
// written under Japanese.
TEST_F(TranslatedStation, FilesAreTheSameBytesInEitherLanguage) {
    const ResultSet three = test::ThreeJumps();
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(fx.Dir().Join("three.csv"), three, error));
    // Each call makes its own translation and frame and destroys both on return, so no English
    // catalog is left for the Japanese run.
    auto saveIn = [&](const InterfaceLanguages::Environment& environment, const std::string& name) {
        InterfaceTranslation translation(environment);
        auto frame = MakeFrame();
        chosen = fx.Dir().Join("three.csv");
        recorded.answers = {true};
        frame->Action(Command::kLoad)->trigger();
        EXPECT_TRUE(frame->Action(Command::kSave)->isEnabled());
        chosen = fx.Dir().Join(name);
        frame->Action(Command::kSave)->trigger();
        frame->Session().StoreSettings();
        EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
        // Both runs use the same data directory, so the settings are read now, before the next run
        // can write them again.
        return std::pair(Bytes(fx.Dir().Join(name)), Bytes(frame->Session().SettingsPath()));
    };
    const auto english = saveIn(kEnglish, "en.csv");
    const auto japanese = saveIn(kJapanese, "ja.csv");
    EXPECT_FALSE(english.first.empty());
    EXPECT_EQ(english.first, japanese.first);
    // The subject-name key stays Japanese in Cp932 bytes even under English; finding it also shows
    // that the settings file is not empty.
    EXPECT_NE(english.second.find(Cp932::Bytes("被験者名")), std::string::npos);
    EXPECT_EQ(english.second, japanese.second);
}

}  // namespace
}  // namespace brumo
