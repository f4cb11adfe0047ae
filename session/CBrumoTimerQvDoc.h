// SPDX-License-Identifier: GPL-3.0-or-later
// The single document: the settings record loaded from and stored to the
// settings file in the per-user data folder, the current series, and the
// question before measured results would be lost.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/MessageHost.h"
#include "core/StationDocument.h"
#include "files/CBrumoTimerIniIo.h"
#include "platform/DataFolder.h"

namespace brumo {

class CBrumoTimerQvDoc : public StationDocument {
public:
    static constexpr const char* kSettingsName = ".\\BrumoTimer.ini";  // as messages show it

    explicit CBrumoTimerQvDoc(MessageHost& host) : host_(host) {}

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
    // While a testing day runs the settings file keeps its own subject and
    // series size: the day's athlete on the mat and its size are the day's,
    // never the station's settings. Kept as they are when `keep` begins.
    void KeepSettingsSubject(bool keep);

    // The settings file path in the data folder; empty before a folder was
    // found, so that nothing is written into the working folder.
    std::string SettingsPath() const {
        return dataFolder.empty() ? std::string() : dataFolder + "BrumoTimer.ini";
    }
    // True when the last load found no settings file and made defaults.
    bool MadeDefaults() const { return madeDefaults_; }

    std::string dataFolder;
    // Where the data folder is looked up; tests put a folder of their own.
    std::function<std::string()> folderLookup = &DataFolder::Path;
    CBrumoTimerIniIo settingsFile;

private:
    void FileMessage(const std::string& lead, const std::string& tail, int32_t code, int reason);
    void FillSettings();
    // "[code] - text" of the settings file's table, in an error box.
    void ReportRefusal(int32_t code);
    bool WriteSettings(bool sayRefusals, std::string& failure);

    MessageHost& host_;
    bool madeDefaults_ = false;
    std::optional<MeasurementSettings> keptSubject_;
};

}  // namespace brumo
