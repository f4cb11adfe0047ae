// The single document: the settings record loaded from and stored to the
// settings file in the per-user data folder, the current series, and the
// question before measured results would be lost.
#pragma once

#include <string>

#include "core/MessageHost.h"
#include "core/StationDocument.h"
#include "files/CBrumoTimerIniIo.h"

namespace brumo {

class CBrumoTimerQvDoc : public StationDocument {
public:
    static constexpr const char* kTitle = "ペロリカ";
    static constexpr const char* kSettingsName = ".\\BrumoTimer.ini";  // as messages show it

    explicit CBrumoTimerQvDoc(MessageHost& host) : host_(host) {}

    // Creation and renewal: loads the settings (or makes defaults).
    bool OnNewDocument() { return LoadSettings(); }
    // Before closing or replacing the document: asks while results would be
    // lost, then stores the settings. False keeps everything as it is.
    bool SaveModified();
    bool LoadSettings();
    void StoreSettings();

    // The settings file path in the data folder.
    std::string SettingsPath() const { return dataFolder + "BrumoTimer.ini"; }
    // True when the last load found no settings file and made defaults.
    bool MadeDefaults() const { return madeDefaults_; }

    std::string dataFolder;
    CBrumoTimerIniIo settingsFile;
    std::string title;

private:
    void FileMessage(const char* lead, const char* tail, int32_t code);
    void FillSettings();

    MessageHost& host_;
    bool madeDefaults_ = false;
};

}  // namespace brumo
