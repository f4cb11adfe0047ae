// SPDX-License-Identifier: GPL-3.0-or-later
// The result file: one series with its start time, subject, a statistics
// block for spreadsheet readers, and a data line per jump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ResultSet.h"
#include "files/CTextFileQv.h"

namespace brumo {

// Holds the text file it reads and writes (the line, version and comment
// rules of the base format); the file's own operations are reached through
// File().
class CBrumoResultIo {
public:
    static constexpr OpenMode kModeRead = OpenMode::kRead;
    static constexpr OpenMode kModeWrite = OpenMode::kWrite;

    CBrumoResultIo() = default;
    CBrumoResultIo(const CBrumoResultIo&) = delete;
    CBrumoResultIo& operator=(const CBrumoResultIo&) = delete;

    CTextFileQv& File() { return file_; }
    const CTextFileQv& File() const { return file_; }
    // Replaces the target with what was written (write mode); see CTextFileQv.
    bool Commit(int32_t& error) { return file_.Commit(error); }
    void Close() { file_.Close(); }

    // Empties the series and restores the file defaults.
    void Reset();
    bool Open(const std::string& path, OpenMode mode, int32_t& error);
    bool WriteHeader(int32_t& error);
    bool Write(int32_t& error);
    bool ReadHeader(int32_t& error);
    // Reads the data lines; fewer than the header declares is −2117.
    bool Read(int32_t& error);
    bool GetDataLine(uint32_t k, std::string& text, int32_t& error) const;
    // The data line of jump k of any series.
    static bool DataLine(const ResultSet& series, uint32_t k, std::string& text, int32_t& error);
    bool SetDataLine(const std::string& text, int32_t& error);
    static bool ErrorText(int32_t code, std::string& text);
    // The statistics block of the file (title, units and six rows).
    static bool StatisticsLines(const ResultSet& series, std::vector<std::string>& lines,
                                int32_t& error);

    // Writes `series` to `path` (replacing it only when all went well).
    // `reason`, when given, receives the errno behind a failed open (else 0).
    static bool Save(const std::string& path, const ResultSet& series, int32_t& error,
                     int* reason = nullptr);
    // Reads `path` into a fresh series; `out` is replaced only on success.
    static bool Load(const std::string& path, ResultSet& out, int32_t& error,
                     int* reason = nullptr);
    // Load on a file's bytes already in memory.
    static bool Parse(std::string bytes, ResultSet& out, int32_t& error);

    // Turns a time in seconds from a file into a counter instant: the
    // microseconds truncated toward zero, taken modulo 2^32 as the device's
    // counter wraps. False for a value that is not a finite number.
    static bool SecondsToInstant(double seconds, uint32_t& instant);
    // The instants of "!brumo:us=" lines in place of the data lines'
    // milliseconds, when they are the same instants.
    static void TakeMicroseconds(ResultSet& series, const std::vector<uint32_t>& microseconds);
    // The landings from the box of a "!brumo:drops=" line, when each is
    // digits and gives its jump a contact a drop jump can have.
    static void TakeDrops(ResultSet& series, std::string_view value);
    // An instant as a data line writes it and a reader takes it back.
    static uint32_t ReadBack(uint32_t instant);

    ResultSet series;

private:
    bool ReadAll(ResultSet& out, int32_t& error);

    CTextFileQv file_;
    int32_t declaredJumps_ = 0;  // the "データ数" of the header read last
};

}  // namespace brumo
