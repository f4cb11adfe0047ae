// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/CBrumoTimerQvDoc.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/DataFolder.h"
#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"

namespace brumo {

using Ini = CBrumoTimerIniIo;

// Moves the measurement settings between the settings file in the data folder and the settings
// structure the program works with. LoadSettings finds the folder, reads the file or falls back to
// defaults, and then has FillSettings translate the entries into fields. Both store methods go
// through WriteSettings, which puts the fields back into the same settingsFile object and writes
// it out, with the subject's fields taken from keptSubject_ while one is held. Problems reach the
// user through host_, except in the quiet store, which hands its failure text to the caller.
void CBrumoTimerQvDoc::FileMessage(const std::string& lead, const std::string& tail, int32_t code,
                                   int reason) {
    host_.ShowMessage(ResultFileTexts::Failure(lead, kSettingsName, tail, code, reason), true);
}

// Returns false when no data folder is found, an opened file cannot be read, or the defaults
// cannot be set. In these cases FillSettings does not run, so the settings fields are not
// refilled.
bool CBrumoTimerQvDoc::LoadSettings() {
    madeDefaults_ = false;
    // An unset lookup is treated like one that found nothing: both leave the path empty and end
    // the load.
    dataFolder_ = folderLookup_ ? folderLookup_() : std::string();
    if (dataFolder_.empty()) {
        // No XDG_CONFIG_HOME and no home folder: the folder lookup itself failed.
        host_.ShowMessage(
            Tr("Messages",
               "データフォルダが見つかりません (XDG_CONFIG_HOME もホーム フォルダもありません)。"));
        return false;
    }
    // A folder that cannot be made is reported but does not end the load; the attempt to open the
    // file below decides whether defaults are used.
    if (int made = brumo::DataFolder::MakeSure(dataFolder_); made != 0) {
        // Said first: the settings messages that follow only name the file.
        std::string text = Tr("Messages", "データフォルダ\r\n(") + dataFolder_ +
                           Tr("Messages", ")\r\nが作成できません。[") + std::to_string(made) +
                           "]\r\n" + ErrorNumberText::Reason(made);
        const char* home = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // Only a value beginning with "/" counts, so an empty or relative HOME is treated as
        // unset. The note is added when neither variable gives an absolute path.
        if ((xdg == nullptr || xdg[0] != '/') && (home == nullptr || home[0] != '/')) {
            text += Tr("Messages",
                       "\r\nHOME が設定されていないため、アカウントのホームフォルダを使いました。");
        }
        host_.ShowMessage(text, true);
    }
    settingsFile.Reset();
    int32_t error = 0;
    if (settingsFile.Open(SettingsPath(), CTextFileQv::kModeRead, error)) {
        bool read = settingsFile.Read(error);
        // Closed before the result is examined, so that the failing return leaves no open file
        // behind.
        settingsFile.Close();
        if (!read) {
            FileMessage(Tr("Messages", "ファイル\r\n("),
                        Tr("Messages", ")\r\nの読込みに失敗しました。"), error, 0);
            return false;
        }
    } else {
        // A first start (no file yet) is no fault: the defaults are used and
        // the front end says that a settings file will be made. Any other
        // reason (no permission, a folder in its place) is named.
        const int reason = settingsFile.OpenReason();
        // Any reason other than a missing file is reported, yet both cases go on to the defaults.
        // madeDefaults_ therefore also becomes true when an existing file could not be opened.
        if (reason != ENOENT) {
            FileMessage(Tr("Messages", "読込みファイル\r\n("),
                        Tr("Messages", ")\r\nがオープンできません。"), error, reason);
        }
        if (!settingsFile.SetDefault(error)) {
            FileMessage(Tr("Messages", "ｉｎｉファイル\r\n("),
                        Tr("Messages", ")\r\nが初期化できません。"), error, 0);
            return false;
        }
        madeDefaults_ = true;
    }
    phase.Reopen();
    FillSettings();
    return true;
}

// Shows a refused value's code with its text, in the form "[-2019] - ...". The buffer limits the
// whole line to 511 bytes.
void CBrumoTimerQvDoc::ReportRefusal(int32_t code) {
    std::string text;
    Ini::ErrorText(code, text);
    char line[512];
    std::snprintf(line, sizeof line, "[%d] - %s", code, text.c_str());
    host_.ShowMessage(line, true);
}

// Two kinds of replacement are at work: a key that is not in the file takes its value from
// Absent(), whereas a value that is present but refused takes the constant of a new file. Keep
// them apart when adding a field.
void CBrumoTimerQvDoc::FillSettings() {
    MeasurementSettings& s = settings;
    const MeasurementSettings absent = MeasurementSettings::Absent();
    auto text = [&](const std::string& key, const std::string& fallback) {
        const Ini::Entry* e = settingsFile.Find(key);
        if (e == nullptr) return fallback;
        // The text ends at the first NUL, if there is one; otherwise find() gives npos and
        // substr() returns the whole value.
        return e->value.substr(0, e->value.find('\0'));
    };
    auto unsignedValue = [&](const std::string& key, uint32_t fallback) {
        const Ini::Entry* e = settingsFile.Find(key);
        return e == nullptr ? fallback : Ini::ReadUnsigned(e->value);
    };
    auto signedValue = [&](const std::string& key, int32_t fallback) {
        const Ini::Entry* e = settingsFile.Find(key);
        return e == nullptr ? fallback : Ini::ReadSigned(e->value);
    };
    // Unlike the other readers this one has no fallback argument: a missing key reads as false.
    auto flag = [&](const std::string& key) {
        const Ini::Entry* e = settingsFile.Find(key);
        return e != nullptr && Ini::ReadFlag(e->value);
    };
    // A value the file cannot hold is said once with the file's own code and
    // replaced by a new file's value (not reinterpreted: port 265 is not
    // COM9); the line is written again with the next store.
    // The setters' own rules decide (a scratch file takes the value).
    Ini probe;
    // The setter runs on probe, so settingsFile keeps the refused entry until a store replaces it.
    // A missing key skips the test, and its fallback is returned as it is.
    auto checked = [&](const std::string& key, auto value, auto set, auto fresh) {
        int32_t refused = 0;
        if (settingsFile.Find(key) == nullptr || (probe.*set)(value, refused)) return value;
        ReportRefusal(refused);
        return static_cast<decltype(value)>(fresh);
    };
    // The cast to 8 bits has to stay outside checked(). Done earlier, it would turn 265 into 265 -
    // 256 = 9, and the setter would accept a port the file never named.
    s.portNumber = static_cast<uint8_t>(checked(Ini::kPortNumber,
                                                unsignedValue(Ini::kPortNumber, absent.portNumber),
                                                &Ini::SetPortNumber, Ini::kNewPort));
    s.baudRate = unsignedValue(Ini::kBaudRate, absent.baudRate);
    s.parity = static_cast<uint8_t>(unsignedValue(Ini::kParity, absent.parity));
    s.stopBits = static_cast<uint8_t>(unsignedValue(Ini::kStopBits, absent.stopBits));
    s.dataBits = static_cast<uint8_t>(unsignedValue(Ini::kDataBits, absent.dataBits));
    s.subjectNumber = unsignedValue(Ini::kSubjectNumber, absent.subjectNumber);
    s.subjectName = text(Ini::kSubjectName, absent.subjectName);
    const Ini::Entry* weight = settingsFile.Find(Ini::kSubjectWeight);
    s.subjectWeightKg = weight == nullptr ? absent.subjectWeightKg
                                          : static_cast<float>(Ini::ReadReal(weight->value));
    // Only a weight that is no number at all ("1e40" becomes infinity) is
    // replaced; a weight of 0 stays, and the series' own check says why it
    // cannot be measured.
    if (weight != nullptr && !std::isfinite(s.subjectWeightKg)) {
        ReportRefusal(-2019);
        s.subjectWeightKg = Ini::kNewWeightKg;
    }
    s.trialNumber = unsignedValue(Ini::kTrialNumber, absent.trialNumber);

    s.edgeCount = settingsFile.GetEdgeCount();
    // Every entry gets a value first, so those past EdgeEntryCount() hold 1 and not a mode from an
    // earlier load. The file numbers its entries from 1, the array from 0.
    s.edgeModes.fill(1);
    for (int n = 1; n <= s.EdgeEntryCount(); ++n) settingsFile.GetEdgeMode(n, s.edgeModes[n - 1]);

    s.jumpsPerSet = unsignedValue(Ini::kJumpsPerSet, absent.jumpsPerSet);
    s.autoReset = flag(Ini::kAutoReset);
    s.unweightCancelMs =
        checked(Ini::kUnweightCancel, unsignedValue(Ini::kUnweightCancel, absent.unweightCancelMs),
                &Ini::SetUnweightCancelTime, Ini::kNewUnweightCancelMs);

    // The count from the file is capped at kGraphSlots, which bounds the loop that indexes the
    // graph arrays below.
    s.graphCount = std::min<uint8_t>(settingsFile.GetGraphCount(), kGraphSlots);
    // Graphs past the file's count end up switched off, with range type 0 and a range from -1 to
    // 1, whatever an earlier load left there.
    s.graphEnabled.fill(false);
    s.graphRangeType.fill(0);
    s.graphRangeUpper.fill(1.0f);
    s.graphRangeLower.fill(-1.0f);
    for (int n = 1; n <= s.graphCount; ++n) {
        settingsFile.GetGraphFlag(n, s.graphEnabled[n - 1]);
        settingsFile.GetGraphRangeType(n, s.graphRangeType[n - 1]);
        settingsFile.GetGraphRangeUpper(n, s.graphRangeUpper[n - 1]);
        settingsFile.GetGraphRangeLower(n, s.graphRangeLower[n - 1]);
    }
    s.ResetGraphAxes();

    s.showCurrentValue = flag(Ini::kCurrentValueFlag);
    s.currentValueFontPt = signedValue(Ini::kCurrentValueFont, absent.currentValueFontPt);
    s.showAllHeights = flag(Ini::kAllHeightsFlag);
    s.allHeightsFontPt = signedValue(Ini::kAllHeightsFont, absent.allHeightsFontPt);
    s.showStatistics = flag(Ini::kStatisticsFlag);
    s.statisticsFontPt = signedValue(Ini::kStatisticsFont, absent.statisticsFontPt);
    s.fontName = text(Ini::kFontName, absent.fontName);
}

// False means the user chose not to quit, and then nothing is stored. A yes stores the settings
// only, not the jumps. A failed store is shown by StoreSettings but does not change the result, so
// it does not hold up the exit.
bool CBrumoTimerQvDoc::SaveModified(bool unsavedJumps) {
    if (unsavedJumps) {
        if (!host_.AskYesNo(Tr("Messages", "計測結果が保存されていません。終了しますか？")))
            return false;
    }
    StoreSettings();
    return true;
}

// The first call with true takes a copy, and further calls with true leave it alone. If subject 3
// is kept and settings then moves to subject 7, another true still has 3 written to the file;
// after a false, 7 is written.
void CBrumoTimerQvDoc::KeepSettingsSubject(bool keep) {
    if (!keep) {
        keptSubject_.reset();
    } else if (!keptSubject_) {
        keptSubject_ = settings;
    }
}

// Returns false, with failure filled, only when the file cannot be opened, written or committed. A
// refused key does not count as failure, and on success failure is left untouched.
bool CBrumoTimerQvDoc::WriteSettings(bool sayRefusals, std::string& failure) {
    // A copy, so that putting the kept subject in for the file does not disturb the settings in
    // use.
    MeasurementSettings s = settings;
    // Only these five fields come from the kept copy. Everything else in it may be out of date, so
    // the current values are written for the rest.
    if (keptSubject_) {
        s.subjectNumber = keptSubject_->subjectNumber;
        s.subjectName = keptSubject_->subjectName;
        s.subjectWeightKg = keptSubject_->subjectWeightKg;
        s.trialNumber = keptSubject_->trialNumber;
        s.jumpsPerSet = keptSubject_->jumpsPerSet;
    }
    Ini& f = settingsFile;
    int32_t e = 0;
    // Reads the code after the setter ran; a refused key is reported and the
    // next setter runs all the same.
    auto report = [&](bool ok) {
        if (!ok && sayRefusals) ReportRefusal(e);
    };
    report(f.SetPortNumber(s.portNumber, e));
    report(f.SetBaudRate(s.baudRate, e));
    report(f.SetParity(s.parity, e));
    report(f.SetStopBits(s.stopBits, e));
    report(f.SetDataBits(s.dataBits, e));
    report(f.SetSubjectNumber(s.subjectNumber, e));
    report(f.SetSubjectName(s.subjectName, e));
    report(f.SetSubjectWeight(s.subjectWeightKg, e));
    report(f.SetTrialNumber(s.trialNumber, e));
    report(f.SetEdgeCount(s.edgeCount, e));
    // Entries are numbered from 1 in the file and from 0 in the array, as when loading; the graph
    // loop below does the same.
    for (int n = 1; n <= s.EdgeEntryCount(); ++n) report(f.SetEdgeMode(n, s.edgeModes[n - 1], e));
    report(f.SetJumpsPerSet(s.jumpsPerSet, e));
    report(f.SetAutoReset(s.autoReset, e));
    report(f.SetUnweightCancelTime(s.unweightCancelMs, e));
    report(f.SetGraphCount(s.graphCount, e));
    for (int n = 1; n <= s.GraphSlotCount(); ++n) {
        report(f.SetGraphFlag(n, s.graphEnabled[n - 1], e));
        report(f.SetGraphRangeType(n, s.graphRangeType[n - 1], e));
        report(f.SetGraphRangeUpper(n, s.graphRangeUpper[n - 1], e));
        report(f.SetGraphRangeLower(n, s.graphRangeLower[n - 1], e));
    }
    report(f.SetCurrentValueFlag(s.showCurrentValue, e));
    report(f.SetCurrentValueFontPoint(s.currentValueFontPt, e));
    report(f.SetAllHeightsFlag(s.showAllHeights, e));
    report(f.SetAllHeightsFontPoint(s.allHeightsFontPt, e));
    report(f.SetStatisticsFlag(s.showStatistics, e));
    report(f.SetStatisticsFontPoint(s.statisticsFontPt, e));
    report(f.SetFontName(s.fontName, e));

    // The entries were already changed in memory by the setters above, so a failure here leaves
    // settingsFile with the new values although the file was not written.
    if (!f.Open(SettingsPath(), CTextFileQv::kModeWrite, e)) {
        failure = ResultFileTexts::Failure(Tr("Messages", "書込みファイル\r\n("), kSettingsName,
                                           Tr("Messages", ")\r\nがオープンできません。"), e,
                                           f.OpenReason());
        return false;
    }
    // Commit runs only after a successful write, and e holds the code of whichever of the two
    // failed.
    const bool written = f.Write(e) && f.Commit(e);
    if (!written) {
        failure = ResultFileTexts::Failure(Tr("Messages", "ファイル\r\n("), kSettingsName,
                                           Tr("Messages", ")\r\nの書込みに失敗しました。"), e, 0);
    }
    f.Close();
    return written;
}

// The store that speaks: refused keys are shown one by one as they occur, and a file failure
// afterwards.
void CBrumoTimerQvDoc::StoreSettings() {
    std::string failure;
    if (!WriteSettings(true, failure)) host_.ShowMessage(failure, true);
}

// Refused keys go unmentioned here and do not appear in failure either; the caller learns only of
// trouble with the file itself and decides how to tell it.
bool CBrumoTimerQvDoc::StoreSettingsQuietly(std::string& failure) {
    return WriteSettings(false, failure);
}

}  // namespace brumo
