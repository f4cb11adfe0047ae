// SPDX-License-Identifier: GPL-3.0-or-later
// The single document: the settings record loaded from and stored to the
// settings file in the per-user data folder, the current series, and the
// question before measured results would be lost.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/MessageHost.h"
#include "core/StationDocument.h"
#include "files/CBrumoTimerIniIo.h"
#include "platform/DataFolder.h"

namespace brumo {

class CBrumoTimerQvDoc : public StationDocument {
public:
    static constexpr const char* kSettingsName = ".\\BrumoTimer.ini";  // as messages show it

    // `folderLookup` finds the data folder (the user's; tests put one of
    // their own).
    explicit CBrumoTimerQvDoc(MessageHost& host,
                              std::function<std::string()> folderLookup = &brumo::DataFolder::Path)
        : host_(host), folderLookup_(std::move(folderLookup)) {}

    // Creation and renewal: loads the settings (or makes defaults).
    bool OnNewDocument() { return LoadSettings(); }
    // Before closing the document: asks when unsaved jumps would be left
    // behind (the controller's UnsavedJumps()), then stores the settings.
    // False keeps everything as it is.
    bool SaveModified(bool unsavedJumps);
    bool LoadSettings();
    void StoreSettings();
    // The same without a box per refused key (they stay as they were in the
    // file); false with the operator's text when the file was not written.
    bool StoreSettingsQuietly(std::string& failure);
    // Settings of the caller's own for the next store (a command that
    // writes a settings file, not a station).
    void TakeSettings(const MeasurementSettings& s) { settings = s; }
    // While a testing day runs the settings file keeps its own subject and
    // series size: the day's athlete on the mat and its size are the day's,
    // never the station's settings. Kept as they are when `keep` begins.
    void KeepSettingsSubject(bool keep);

    // The settings file path in the data folder; empty before a folder was
    // found, so that nothing is written into the working folder.
    std::string SettingsPath() const {
        return dataFolder_.empty() ? std::string() : dataFolder_ + "BrumoTimer.ini";
    }
    // True when the last load found no settings file and made defaults.
    bool MadeDefaults() const { return madeDefaults_; }

    // The data folder the last load found ("" before one was found).
    const std::string& DataFolder() const { return dataFolder_; }

private:
    void FileMessage(const std::string& lead, const std::string& tail, int32_t code, int reason);
    void FillSettings();
    // "[code] - text" of the settings file's table, in an error box.
    void ReportRefusal(int32_t code);
    bool WriteSettings(bool sayRefusals, std::string& failure);

    MessageHost& host_;
    std::function<std::string()> folderLookup_;
    std::string dataFolder_;
    CBrumoTimerIniIo settingsFile;
    bool madeDefaults_ = false;
    std::optional<MeasurementSettings> keptSubject_;
};

}  // namespace brumo
