// SPDX-License-Identifier: GPL-3.0-or-later
// Where a station's result files go, for every front end: the folder last
// used (the front end keeps it in the profile), else the user's documents
// folder; each athlete's files in a folder of their own in it ("No1-山田太郎");
// the names proposed for a save and for a report of the series on show.
#pragma once

#include <string>

#include "core/ResultSet.h"

namespace brumo {

class ResultFolders {
public:
    // `kept`: the folder last used (may be gone); `documents`: the user's
    // documents folder, where files go without one.
    void Set(std::string kept, std::string documents);
    // Where the file dialogs open and the athletes' folders are made.
    std::string Folder() const;
    // What a save proposes for `series`: its athlete's folder in Folder()
    // and "YYYYMMDD-No<n>-<name>-T<trial>.csv", never a file already there.
    std::string ProposedSavePath(const ResultSet& series) const;
    // A hand-out's name without its extension: the result file's proposed
    // name, in the athlete's folder when there is one.
    std::string ProposedBase(const ResultSet& series) const;
    // `name` in the athlete's folder (`stem`, as ResultFileTexts names it)
    // where the athlete has one, else in Folder(): where a hand-out's
    // dialog opens, never the program's working folder.
    std::string InAthletesFolder(const std::string& stem, const std::string& name) const;
    // A file was chosen for `series`: its folder is kept, or for a file in
    // the athlete's own folder the folder above, so that the next athlete's
    // folder goes beside it. The folder kept, for the profile.
    std::string Chosen(const std::string& file, const ResultSet& series);

private:
    std::string kept_;
    std::string documents_;
};

}  // namespace brumo
