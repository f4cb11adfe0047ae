// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryIndex.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "files/CBrumoResultIo.h"
#include "platform/TextCatalog.h"

namespace brumo {

LibraryIndex::LibraryIndex(AthleteLibrary& library, std::string dataFolder)
    : library_(library), pendingPath_(std::move(dataFolder) + kPendingName) {}

std::vector<std::string> LibraryIndex::Pending() const {
    std::vector<std::string> paths;
    std::ifstream in(pendingPath_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) paths.push_back(line);
    }
    return paths;
}

bool LibraryIndex::Keep(const std::vector<std::string>& paths) {
    // A whole new list renamed over the old one: never a half-written list.
    const std::string temporary = pendingPath_ + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text;
    for (const std::string& p : paths) text += p + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), pendingPath_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool LibraryIndex::Index(const ResultSet& series, const SeriesTerms& terms,
                         const std::string& path, std::string& failure) {
    QString error;
    AthleteLibrary::Recorded outcome{};
    if (library_.IsOpen() &&
        library_.Record(series, terms, QString::fromStdString(path), outcome, error)) {
        std::string later;
        RecordPending(later);  // the library answers again: what waited goes in now
        if (outcome == AthleteLibrary::Recorded::kAdded && recorded_) recorded_();
        return true;
    }
    std::vector<std::string> paths = Pending();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    Keep(paths);
    failure = (error.isEmpty() ? Tr("Messages", "ライブラリが開かれていません。")
                               : error.toStdString()) +
              Tr("Messages", "\r\n結果ファイルは保存されています。ライブラリには後で記録します。");
    return false;
}

bool LibraryIndex::RecordPending(std::string& failure) {
    const std::vector<std::string> paths = Pending();
    if (paths.empty()) return true;
    if (!library_.IsOpen()) {
        failure = Tr("Messages", "ライブラリが開かれていません。");
        return false;
    }
    std::vector<std::string> left;
    for (const std::string& p : paths) {
        ResultSet series;
        int32_t code = 0;
        if (!CBrumoResultIo::Load(p, series, code)) continue;  // gone or changed: nothing to record
        QString error;
        AthleteLibrary::Recorded outcome{};
        if (!library_.Record(series, SeriesTerms{series.GetJumpCount(), 0},
                             QString::fromStdString(p), outcome, error)) {
            left.push_back(p);
            failure = error.toStdString();
        }
    }
    Keep(left);
    return left.empty();
}

}  // namespace brumo
