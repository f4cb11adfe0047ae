// SPDX-License-Identifier: GPL-3.0-or-later
// The result load and save commands (Command::kLoad, kSave) of the station window.
// The file dialogs are behind a seam so tests can choose paths. Lives on the
// UI thread.
#pragma once

#include <functional>
#include <string>

#include "core/MessageHost.h"
#include "core/StationDocument.h"
#include "measuring/MeasurementController.h"
#include "platform/TextCatalog.h"

namespace brumo {

class ResultCommands {
public:
    // Sources of the window's translations (context "ResultCommands").
    static constexpr const char* kLoadTitle =
        BRUMO_TR_NOOP("ResultCommands", "読込み計測結果ファイルの指定");
    static constexpr const char* kSaveTitle =
        BRUMO_TR_NOOP("ResultCommands", "計測結果ファイルの指定");
    static constexpr const char* kFilter =
        BRUMO_TR_NOOP("ResultCommands", "csvファイル (*.csv);;全てのファイル (*)");

    // Asks for a path (title, true for saving); empty when cancelled.
    using ChooseFile = std::function<std::string(const char* title, bool save)>;

    ResultCommands(const StationDocument& doc, MeasurementController& controller, MessageHost& host,
                   ChooseFile choose)
        : doc_(doc), controller_(controller), host_(host), choose_(std::move(choose)) {}

    // Load: a failed load leaves the series and the picture as they were.
    // The path loaded, or empty.
    std::string Load();
    // The same for a file already chosen (the history's series): the same
    // question first when unsaved jumps would be lost.
    std::string LoadFile(const std::string& path);
    // The path written, or empty.
    std::string Save();
    // Save is enabled exactly while a finished result waits to be saved.
    bool SaveEnabled() const { return controller_.Saveable(); }

private:
    bool MayReplace();
    std::string Adopt(const std::string& path);

    const StationDocument& doc_;
    MeasurementController& controller_;
    MessageHost& host_;
    ChooseFile choose_;
};

}  // namespace brumo
