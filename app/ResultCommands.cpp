// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultCommands.h"

#include <sys/stat.h>

#include "files/CBrumoResultIo.h"
#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"

namespace brumo {

bool ResultCommands::MayReplace() {
    // Unsaved jumps (a finished series, or one measured in part) are asked
    // about: loading replaces them (they are filed first).
    return !controller_.UnsavedJumps() ||
           host_.AskYesNo(Tr("Messages", "計測結果が保存されていません。上書きしますか？"));
}

std::string ResultCommands::Load() {
    if (!MayReplace()) return {};
    const std::string chosen = choose_(kLoadTitle, false);
    if (chosen.empty()) return {};
    return Adopt(ResultFileTexts::ResultPath(chosen));
}

std::string ResultCommands::LoadFile(const std::string& path) {
    return MayReplace() ? Adopt(path) : std::string();
}

std::string ResultCommands::Adopt(const std::string& path) {
    ResultSet series;
    int32_t code = 0;
    int reason = 0;
    if (!CBrumoResultIo::Load(path, series, code, &reason)) {
        host_.ShowMessage(ResultFileTexts::LoadFailure(path, code, reason), true);
        return {};
    }
    if (!controller_.AdoptSeries(std::move(series), true, code)) {
        if (code != 0) host_.ShowMessage(ResultFileTexts::LoadFailure(path, code), true);
        return {};
    }
    return path;
}

std::string ResultCommands::Save() {
    if (!controller_.Saveable()) return {};
    // A series the athlete could not finish is saved too, once asked.
    const uint32_t jumps = doc_.Series().GetJumpCount();
    const uint32_t planned = doc_.Settings().jumpsPerSet;
    if (jumps < planned &&
        !host_.AskYesNo(TextCatalog::Arg(
            TextCatalog::Arg(Tr("Messages", "計測は %1 回中 %2 回です。この %2 回を保存しますか？"),
                             std::to_string(planned)),
            std::to_string(jumps)))) {
        return {};
    }
    const std::string chosen = choose_(kSaveTitle, true);
    if (chosen.empty()) return {};
    const std::string path = ResultFileTexts::ResultPath(chosen);
    // The file dialog asked about the name as typed; the file written is
    // the one with ".csv", so a file of that name is asked about here.
    struct stat st {};
    if (path != chosen && ::lstat(path.c_str(), &st) == 0 &&
        !host_.AskYesNo(ResultFileTexts::OverwriteQuestion(path))) {
        return {};
    }
    return controller_.SaveSeries(path) == MeasurementController::SaveOutcome::kSaved
               ? path
               : std::string();
}

}  // namespace brumo
