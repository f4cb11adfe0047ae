// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CBrumoResultIo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/JumpTestTerms.h"
#include "core/JumpType.h"
#include "core/ResultErrorText.h"
#include "core/SeriesStatistics.h"
#include "core/StartTime.h"
#include "files/StationComment.h"
#include "platform/Cp932.h"
#include "platform/ErrorNumberText.h"
#include "platform/NumberText.h"
#include "platform/PersonName.h"

namespace brumo {
namespace {

std::string F3(double v) {
    return NumberText::Fixed3(v);
}

// The file's fixed texts, as code page 932 bytes (converted once).
struct Labels {
    std::string startTime = Cp932::Bytes("計測開始時刻,");
    std::string subjectNumber = Cp932::Bytes("被験者番号,");
    std::string subjectName = Cp932::Bytes("被験者名,");
    std::string weight = Cp932::Bytes("被験者体重(kg),");
    std::string trialNumber = Cp932::Bytes("被験者試技番号,");
    std::string dataCount = Cp932::Bytes("データ数,");
    std::string columns = Cp932::Bytes("No.,離地時間,着地時間,滞空時間,跳躍高,");
    std::string statisticsTitle = Cp932::Bytes("名称,,,滞空時間,跳躍高,");
    std::string mean = Cp932::Bytes("平均,,,");
    std::string deviation = Cp932::Bytes("標準偏差,,,");
    std::string maximum = Cp932::Bytes("最大値,,,");
    std::string maximumPosition = Cp932::Bytes("最大値位置,,,");
    std::string minimum = Cp932::Bytes("最小値,,,");
    std::string minimumPosition = Cp932::Bytes("最小値位置,,,");
};

const Labels& Label() {
    static const Labels labels;
    return labels;
}

bool Refuse(int32_t code, int32_t& error) {
    error = code;
    return false;
}

// The text after the first comma, or false when there is none.
bool AfterComma(const std::string& line, std::string& rest) {
    size_t comma = line.find(',');
    if (comma == std::string::npos) return false;
    rest = line.substr(comma + 1);
    return true;
}

}  // namespace

void CBrumoResultIo::Reset() {
    series.Reset();
    declaredJumps_ = 0;
    file_.ResetFile();
}

bool CBrumoResultIo::ErrorText(int32_t code, std::string& text) {
    if (const char* message = ResultErrorMessage(code)) {
        text = ErrorNumberText::Own(code, message);
        return true;
    }
    return CTextFileQv::BaseErrorText(code, text);
}

bool CBrumoResultIo::Open(const std::string& path, OpenMode mode, int32_t& error) {
    error = 0;
    if (!file_.Open(path, mode, error)) return false;
    if (mode != kModeRead) return file_.SetVersion(1, 0, 1, error);
    return true;
}

bool CBrumoResultIo::WriteHeader(int32_t& error) {
    const Labels& l = Label();
    const std::string time = series.startTime.FileText() + ",";
    // The stations print the unsigned subject and trial numbers with %d.
    auto d = [](uint32_t v) { return std::to_string(static_cast<int32_t>(v)); };
    if (!file_.WriteVersion(error) || !file_.Write(l.startTime + time, error) ||
        !file_.Write(l.subjectNumber + d(series.subjectNumber), error) ||
        !file_.Write(l.subjectName + series.subjectName, error) ||
        !file_.Write(l.weight + F3(series.subjectWeightKg), error) ||
        !file_.Write(l.trialNumber + d(series.trialNumber), error) || !file_.Write("", error)) {
        return false;
    }
    std::vector<std::string> lines;
    if (!StatisticsLines(series, lines, error)) return false;
    lines.push_back("");
    lines.push_back(l.dataCount + d(series.GetJumpCount()) + ",");
    lines.push_back(l.columns);
    lines.push_back(",(sec),(sec),(sec),(cm),");
    // The whole name beside the nearest form line 4 holds; other stations
    // skip it as a comment.
    if (!series.personName.empty()) {
        lines.push_back(StationComment::Line(StationComment::kName, series.personName));
    }
    // Rebound jumps, and the jumps after a break (they have no contact time).
    if (series.rebound) {
        lines.push_back(StationComment::Line(StationComment::kMode, "rebound"));
        const std::string breaks = NumberText::Joined(series.breaks, ',');
        if (!breaks.empty()) lines.push_back(StationComment::Line(StationComment::kBreaks, breaks));
    }
    // The jump type where the mode does not say it, with its own terms.
    if (JumpTypes::Named(series)) {
        lines.push_back(StationComment::Line(StationComment::kType, JumpTypes::Code(JumpTypes::Of(series))));
    }
    if (series.dropCm != 0) lines.push_back(StationComment::Line(StationComment::kDrop, std::to_string(series.dropCm)));
    if (series.testSeconds != 0) {
        lines.push_back(StationComment::Line(StationComment::kSeconds, std::to_string(series.testSeconds)));
    }
    if (!series.drops.empty()) {
        std::vector<uint32_t> drops = series.drops;
        if (drops.size() > series.GetJumpCount()) drops.resize(series.GetJumpCount());
        if (!drops.empty()) {
            lines.push_back(StationComment::Line(StationComment::kDrops, NumberText::Joined(drops, ',')));
        }
    }
    // The device's microseconds: what is read back is what was measured,
    // so the heights of the data lines and of everything that reads the
    // file are one and the same.
    // Not written where the data lines already give every instant exactly.
    const size_t written = series.GetJumpCount() * size_t{2};
    bool exact = true;
    for (size_t i = 0; i < written && exact; ++i) {
        exact = ReadBack(series.instants[i]) == series.instants[i];
    }
    const size_t perLine =
        std::max(StationComment::kInstantsPerLine,
                 (written + StationComment::kMicrosecondLines - 1) / StationComment::kMicrosecondLines);
    for (size_t from = 0; !exact && from < written; from += perLine) {
        const size_t to = std::min(written, from + perLine);
        const std::vector<uint32_t> part(series.instants.begin() + static_cast<std::ptrdiff_t>(from),
                                         series.instants.begin() + static_cast<std::ptrdiff_t>(to));
        lines.push_back(
            StationComment::Line(StationComment::kMicroseconds, NumberText::Joined(part, ',')));
    }
    for (const std::string& l : lines) {
        if (!file_.Write(l, error)) return false;
    }
    return true;
}

bool CBrumoResultIo::StatisticsLines(const ResultSet& series, std::vector<std::string>& lines,
                                     int32_t& error) {
    SeriesStatistics statistics;
    if (!SeriesStatistics::Compute(series, PowerFormula::kNone, statistics, error)) return false;
    const JumpStatistics& f = statistics.flight;
    const JumpStatistics& h = statistics.height;
    auto pos = [](double v) { return std::to_string(static_cast<int32_t>(v)); };
    const Labels& l = Label();
    lines = {
        l.statisticsTitle,
        ",,,(sec),(cm),",
        l.mean + F3(f.mean) + "," + F3(h.mean * 100.0) + ",",
        l.deviation + F3(f.standardDeviation) + "," + F3(h.standardDeviation * 100.0) + ",",
        l.maximum + F3(f.maximum) + "," + F3(h.maximum * 100.0) + ",",
        l.maximumPosition + pos(f.maximumPosition) + "," + pos(h.maximumPosition) + ",",
        l.minimum + F3(f.minimum) + "," + F3(h.minimum * 100.0) + ",",
        l.minimumPosition + pos(f.minimumPosition) + "," + pos(h.minimumPosition) + ",",
    };
    return true;
}

bool CBrumoResultIo::GetDataLine(uint32_t k, std::string& text, int32_t& error) const {
    return DataLine(series, k, text, error);
}

bool CBrumoResultIo::DataLine(const ResultSet& series, uint32_t k, std::string& text,
                              int32_t& error) {
    JumpValues v;
    if (!series.GetJumpValues(k, v)) return Refuse(kResultBadDataNumber, error);
    text = std::to_string(static_cast<int32_t>(k)) + "," + F3(v.takeOffSeconds) + "," +
           F3(v.landingSeconds) + "," + F3(v.flightSeconds) + "," + F3(v.heightMetres * 100.0) +
           ",";
    return true;
}

bool CBrumoResultIo::Write(int32_t& error) {
    std::string line;
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        if (!GetDataLine(k, line, error) || !file_.Write(line, error)) return false;
    }
    return true;
}

bool CBrumoResultIo::ReadHeader(int32_t& error) {
    if (!file_.ReadVersion(error)) return false;
    std::string line, rest;
    if (!file_.Read(line, error)) return false;
    if (line.empty() || !AfterComma(line, rest) || rest.size() < 17) {
        error = kResultStartTimeLineForm;
        return false;
    }
    if (!StartTime::ParseFileText(rest, series.startTime)) {
        error = kResultBadStartTime;
        return false;
    }

    if (!file_.Read(line, error)) return false;
    if (!AfterComma(line, rest)) return Refuse(kResultSubjectNumberLineForm, error);
    int32_t subject = NumberText::Atoi(rest);
    if (subject == 0) return Refuse(kResultBadSubjectNumber, error);
    series.subjectNumber = static_cast<uint32_t>(subject);

    if (!file_.Read(line, error)) return false;
    if (!AfterComma(line, rest)) return Refuse(kResultSubjectNameLineForm, error);
    series.subjectName = rest;

    if (!file_.Read(line, error)) return false;
    if (!AfterComma(line, rest)) return Refuse(kResultWeightLineForm, error);
    float weight = static_cast<float>(NumberText::Strtod(rest));
    if (!(weight > 0.0f)) return Refuse(kResultBadWeight, error);
    series.subjectWeightKg = weight;

    if (!file_.Read(line, error)) return false;
    if (!AfterComma(line, rest)) return Refuse(kResultTrialNumberLineForm, error);
    int32_t trial = NumberText::Atoi(rest);
    if (trial == 0) return Refuse(kResultBadTrialNumber, error);
    series.trialNumber = static_cast<uint32_t>(trial);

    for (int i = 0; i < 8; ++i) {
        if (!file_.Read(line, error)) return false;
    }
    if (!file_.Read(line, error)) return false;
    if (!AfterComma(line, rest)) return Refuse(kResultDataCountLineForm, error);
    int32_t n = NumberText::Atoi(rest);
    declaredJumps_ = n;
    series.instants.clear();
    if (n >= 1) {
        series.instantCapacity = 2u * static_cast<uint32_t>(n);
        // The count is only a hint; a hand-edited file cannot make us reserve gigabytes.
        series.instants.reserve(2u *
                                std::min<uint32_t>(static_cast<uint32_t>(n), kJumpsPerSetBound));
    }
    for (int i = 0; i < 2; ++i) {
        if (!file_.Read(line, error)) return false;
    }
    return true;
}

bool CBrumoResultIo::SecondsToInstant(double seconds, uint32_t& instant) {
    double us = std::trunc(seconds * 1000000.0);
    if (!std::isfinite(us)) return false;
    double wrapped = std::fmod(us, 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    instant = static_cast<uint32_t>(wrapped);
    return true;
}

bool CBrumoResultIo::SetDataLine(const std::string& text, int32_t& error) {
    size_t comma = text.find(',');
    if (text.empty() || comma == std::string::npos) return Refuse(kResultDataLineForm, error);
    double values[4];
    for (double& v : values) {
        size_t next = text.find(',', comma + 1);
        if (next == std::string::npos) return Refuse(kResultDataLineForm, error);
        // Each field is a whole number: "1.9x1" or "abc" is not read as 1.9 or 0.
        if (!NumberText::WholeDecimal(std::string_view(text).substr(comma + 1, next - comma - 1),
                                      v)) {
            return Refuse(kResultDataLineForm, error);
        }
        comma = next;
    }
    // The instants are the device's 32-bit microsecond counter: 0 up to
    // 4294.967295 s (a landing below its take-off is the counter wrapping).
    uint32_t takeOff = 0, landing = 0;
    for (int i = 0; i < 2; ++i) {
        if (values[i] < 0.0 || values[i] * 1000000.0 >= 4294967296.0) {
            return Refuse(kResultDataLineForm, error);
        }
    }
    if (!SecondsToInstant(values[0], takeOff) || !SecondsToInstant(values[1], landing)) {
        return Refuse(kResultDataLineForm, error);
    }
    series.AppendInstant(takeOff);
    series.AppendInstant(landing);
    return true;
}

bool CBrumoResultIo::Read(int32_t& error) {
    std::string line;
    int32_t ended = 0;
    while (file_.Read(line, ended)) {
        if (!SetDataLine(line, error)) return false;
    }
    // A read error is not the end of the data: the file could not be read whole.
    if (ended > 0) return Refuse(ended, error);
    // Data that ends before the declared count was cut short (or hidden by
    // comment lines): a shorter series would pass for the whole one.
    if (declaredJumps_ > 0 && series.GetJumpCount() < static_cast<uint32_t>(declaredJumps_)) {
        return Refuse(kResultDataCountLineForm, error);
    }
    return true;
}

bool CBrumoResultIo::Save(const std::string& path, const ResultSet& series, int32_t& error,
                          int* reason) {
    CBrumoResultIo file;
    file.series = series;
    const bool ok = file.Open(path, kModeWrite, error) && file.WriteHeader(error) &&
                    file.Write(error) && file.Commit(error);
    if (reason != nullptr) *reason = ok ? 0 : file.File().OpenReason();
    return ok;
}

bool CBrumoResultIo::Load(const std::string& path, ResultSet& out, int32_t& error, int* reason) {
    CBrumoResultIo file;
    const bool ok = file.Open(path, kModeRead, error) && file.ReadAll(out, error);
    if (reason != nullptr) *reason = ok ? 0 : file.File().OpenReason();
    return ok;
}

bool CBrumoResultIo::Parse(std::string bytes, ResultSet& out, int32_t& error) {
    CBrumoResultIo file;
    return file.File().OpenBytes(std::move(bytes), error) && file.ReadAll(out, error);
}

bool CBrumoResultIo::ReadAll(ResultSet& out, int32_t& error) {
    if (!ReadHeader(error) || !Read(error)) return false;
    // A name line that no longer fits line 4 (edited elsewhere) is stale.
    std::string key, value, drops;
    std::vector<uint32_t> microseconds;
    for (const std::string& comment : file_.SkippedComments()) {
        if (!StationComment::Parse(comment, key, value)) continue;
        if (key == StationComment::kMicroseconds) {
            for (size_t at = 0; at < value.size();) {
                const size_t comma = std::min(value.find(',', at), value.size());
                microseconds.push_back(
                    NumberText::Strtoul32(std::string_view(value).substr(at, comma - at)));
                at = comma + 1;
            }
        }
        if (key == StationComment::kName && PersonName::Belongs(value, series.subjectName)) {
            series.personName = value;
        } else if (key == StationComment::kMode) {
            series.rebound = value == "rebound";
        } else if (key == StationComment::kType) {
            series.type = JumpTypes::Parse(value).value_or(JumpType::kCmj);
        } else if (key == StationComment::kDrop) {
            // Terms outside their bounds are not taken: a box height or a
            // test's time no station measures would give wrong values.
            const std::optional<uint32_t> cm = NumberText::Digits(value);
            series.dropCm = cm && JumpTestTerms::DropCm(*cm) ? *cm : 0;
        } else if (key == StationComment::kSeconds) {
            const std::optional<uint32_t> seconds = NumberText::Digits(value);
            series.testSeconds = seconds && JumpTestTerms::TestSeconds(*seconds) ? *seconds : 0;
        } else if (key == StationComment::kDrops) {
            drops = value;
        } else if (key == StationComment::kBreaks) {
            series.breaks.clear();
            for (size_t at = 0; at < value.size();) {
                const size_t comma = std::min(value.find(',', at), value.size());
                const int32_t k = NumberText::Atoi(std::string_view(value).substr(at, comma - at));
                if (k >= 1 && static_cast<uint32_t>(k) <= series.GetJumpCount()) {
                    series.breaks.push_back(static_cast<uint32_t>(k));
                }
                at = comma + 1;
            }
        }
    }
    TakeMicroseconds(series, microseconds);
    TakeDrops(series, drops);
    out = std::move(series);
    return true;
}

void CBrumoResultIo::TakeDrops(ResultSet& series, std::string_view value) {
    // The landings from the box, each the device's instant of its jump's
    // contact: taken only when every one is digits and gives a contact a
    // drop jump can have; otherwise the series reads without contacts.
    std::vector<uint32_t> drops;
    for (size_t at = 0; at < value.size() && drops.size() < series.GetJumpCount();) {
        const size_t comma = std::min(value.find(',', at), value.size());
        const std::optional<uint32_t> landing = NumberText::Digits(value.substr(at, comma - at));
        if (!landing || !JumpTestTerms::DropContact(*landing, series.instants[2 * drops.size()])) return;
        drops.push_back(*landing);
        at = comma + 1;
    }
    series.drops = std::move(drops);
}

void CBrumoResultIo::TakeMicroseconds(ResultSet& series, const std::vector<uint32_t>& microseconds) {
    // Taken only when each one, written as a data line writes it and read
    // back, is the instant its data line gave: a file changed elsewhere
    // keeps what its data lines say.
    if (microseconds.size() != series.instants.size()) return;
    for (size_t i = 0; i < microseconds.size(); ++i) {
        if (ReadBack(microseconds[i]) != series.instants[i]) return;
    }
    series.instants = microseconds;
}

uint32_t CBrumoResultIo::ReadBack(uint32_t instant) {
    double seconds = 0.0;
    uint32_t read = 0;
    NumberText::WholeDecimal(F3(static_cast<double>(instant) / 1000000.0), seconds);
    SecondsToInstant(seconds, read);
    return read;
}

}  // namespace brumo
