// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli demo-settings: the demo's settings file, made once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/MessageHost.h"
#include "platform/Cp932.h"
#include "session/CBrumoTimerQvDoc.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/Commands.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Makes the settings file for a demo through the same document class that the settings normally
// pass through, with its messages collected instead of shown. OnNewDocument loads the settings or
// makes defaults; only when it made defaults are the demo's values put in and stored. The message
// list is emptied between the two steps, so what it holds at the end comes from the storing. On
// success stdout gets the path of the settings file.
const char kDemoHelp[] =
    "Usage: brumotimer-cli demo-settings --port N\n"
    "Makes the settings file of a demo in the data folder: subject 1 \"山田 太郎\",\n"
    "60 kg, trial 1, five jumps a series, the device on COM<N>. A settings file\n"
    "that is there already is left as it is.\n";

// Records what the document would show, for a command that says it itself.
class QuietMessages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool) override { shown.push_back(text); }
    // Questions are answered no, so the command never stops to wait for a person.
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> shown;
};

}  // namespace

int DemoSettings(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--port"}, {}, args, error)) {
        return UsageError("demo-settings", error);
    }
    if (args.help) return std::fputs(kDemoHelp, stdout), kOk;
    uint32_t port = 0;
    // --port is the one option ParseArgs was told of, so the name needs no look. Port 0 is refused
    // here, which lets 0 mean "not given" below.
    for (const auto& [name, value] : args.values) {
        if (!ParseNumber(value, 1, 255, port)) {
            return UsageError("demo-settings", "--port: expected 1..255, got " + value);
        }
    }
    if (port == 0 || !args.positional.empty()) {
        return UsageError("demo-settings", "expected --port N");
    }
    QuietMessages quiet;
    CBrumoTimerQvDoc doc(quiet);
    // The first start's "cannot open" is expected here: the file is made now.
    const bool loaded = doc.OnNewDocument();
    // Two cases end here: a failed load returns kFailed after its messages, and settings that were
    // already there are kept, their path printed, with kOk.
    if (!loaded || !doc.MadeDefaults()) {
        for (const std::string& m : quiet.shown) {
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(m).c_str());
        }
        if (loaded) std::printf("%s\n", doc.SettingsPath().c_str());
        return loaded ? kOk : kFailed;
    }
    MeasurementSettings s = doc.Settings();
    s.subjectNumber = 1;
    // The name is held as code page 932 bytes, so the literal is converted first.
    s.subjectName = Cp932::Bytes("山田 太郎");
    s.subjectWeightKg = 60.0f;
    s.trialNumber = 1;
    s.jumpsPerSet = 5;
    s.portNumber = static_cast<uint8_t>(port);
    quiet.shown.clear();
    doc.TakeSettings(s);
    doc.StoreSettings();
    for (const std::string& m : quiet.shown) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(m).c_str());
    }
    // Success is judged by silence: a message collected while storing means the file was not
    // written as wanted.
    if (!quiet.shown.empty()) return kFailed;
    std::printf("%s\n", doc.SettingsPath().c_str());
    return kOk;
}

}  // namespace brumo::cli
