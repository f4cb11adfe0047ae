// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultCommands.h"

#include <sys/stat.h>

#include "app/ResultFileTexts.h"
#include "files/CBrumoResultIo.h"

namespace brumo {

void ResultCommands::Load() {
    // Unsaved jumps (a finished series, or one measured in part) are asked
    // about: loading replaces them (they are filed first).
    if (controller_.UnsavedJumps()) {
        if (!host_.AskYesNo(Tr("Messages", "計測結果が保存されていません。上書きしますか？")))
            return;
    }
    const std::string chosen = choose_(kLoadTitle, false);
    if (chosen.empty()) return;
    const std::string path = ResultFileTexts::ResultPath(chosen);
    ResultSet series;
    int32_t code = 0;
    int reason = 0;
    if (!CBrumoResultIo::Load(path, series, code, &reason)) {
        host_.ShowMessage(ResultFileTexts::LoadFailure(path, code, reason), true);
        return;
    }
    if (!controller_.AdoptSeries(std::move(series), true, code)) {
        host_.ShowMessage(ResultFileTexts::LoadFailure(path, code), true);
    }
}

void ResultCommands::Save() {
    if (!controller_.Saveable()) return;
    const std::string chosen = choose_(kSaveTitle, true);
    if (chosen.empty()) return;
    const std::string path = ResultFileTexts::ResultPath(chosen);
    // The file dialog asked about the name as typed; the file written is
    // the one with ".csv", so a file of that name is asked about here.
    struct stat st {};
    if (path != chosen && ::lstat(path.c_str(), &st) == 0 &&
        !host_.AskYesNo(ResultFileTexts::OverwriteQuestion(path))) {
        return;
    }
    controller_.SaveSeries(path);
}

}  // namespace brumo
