// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ResultFolders.h"

#include <sys/stat.h>

#include <utility>

#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The folder part of a path ("" for a bare name), without a trailing '/'.
std::string Above(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // "/a.csv" lies in the root, which has to stay "/": an empty result would mean a bare name.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void ResultFolders::Set(std::string kept, std::string documents) {
    kept_ = std::move(kept);
    documents_ = std::move(documents);
}

std::string ResultFolders::Folder() const {
    // Looked up at each call and kept_ is not cleared, so a folder that comes back is used again.
    return IsFolder(kept_) ? kept_ : documents_;
}

std::string ResultFolders::ProposedSavePath(const ResultSet& series) const {
    // The athlete's folder may not exist yet. Nothing is made here; SeriesFiler::WriteFree makes
    // the folder it writes into.
    const std::string folder = Folder() + "/" + ResultFileTexts::AthleteFolderName(series);
    return ResultFileTexts::FreeName(folder, ResultFileTexts::ProposedFileName(series), &Exists);
}

std::string ResultFolders::ProposedBase(const ResultSet& series) const {
    std::string name = ResultFileTexts::ProposedFileName(series);
    // The name ends in ".csv", so the last dot is the extension's even when the athlete's name has
    // dots.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return InAthletesFolder(ResultFileTexts::AthleteFolderName(series), name);
}

std::string ResultFolders::InAthletesFolder(const std::string& stem,
                                            const std::string& name) const {
    const std::string athletes = Folder() + "/" + stem;
    return (IsFolder(athletes) ? athletes : Folder()) + "/" + name;
}

std::string ResultFolders::Chosen(const std::string& file, const ResultSet& series) {
    std::string folder = Above(file);
    // For athlete "No1-A" the file "/r/No1-A/x.csv" keeps "/r". Without this step the next
    // athlete's files would be proposed in "/r/No1-A/No2-B".
    if (LastPart(folder) == ResultFileTexts::AthleteFolderName(series)) folder = Above(folder);
    kept_ = folder;
    return kept_;
}

}  // namespace brumo
