// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/GroupCommand.h"

#include <cstdio>

#include "library/AthleteGroups.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/LibraryReader.h"

namespace brumo::cli {

// Checks and runs the group commands on a library that the caller has opened. Group() settles the
// shape of the words first, then the athlete numbers, and only then touches the library, so a
// usage error changes nothing. GroupReads() lets the caller tell listing from changing beforehand,
// which matters when a local copy stands in for the server.
const char kGroupHelp[] =
    "  group add NAME N...            athletes N (known to the library) into the\n"
    "                                 group NAME, made when new; an athlete may be\n"
    "                                 in several groups\n"
    "  group remove NAME [N...]       athletes N out of the group; without N the\n"
    "                                 group itself (its athletes and series stay)\n"
    "  group list                     every group: name, members (tab-separated)\n"
    "  group members NAME             the group's athletes: number, name, latest\n"
    "                                 weight (tab-separated)\n";

bool GroupReads(const std::vector<std::string>& words) {
    // No words at all counts as a change; Group() then answers with a usage error.
    return !words.empty() && (words[0] == "list" || words[0] == "members");
}

int Group(AthleteLibrary& library, const std::vector<std::string>& words) {
    const std::string verb = words.empty() ? "" : words[0];
    // Verbs that need a NAME. The length check that follows is what makes words[1] safe to read
    // further down.
    const bool named = verb == "add" || verb == "remove" || verb == "members";
    if (verb != "list" && !named) return UsageError("library", "group: expected add, remove, list or members");
    if (named && words.size() < 2) return UsageError("library", "group " + verb + ": expected a NAME");
    if (verb == "list" && words.size() != 1) return UsageError("library", "group list: takes nothing more");
    if (verb == "members" && words.size() != 2) {
        return UsageError("library", "group members: expected one NAME");
    }
    std::vector<uint32_t> numbers;
    // Numbers start at the third word, after verb and NAME. The loop also runs for list and
    // members, but their length checks leave it nothing to read.
    for (size_t i = 2; i < words.size(); ++i) {
        uint32_t n = 0;
        if (!ParseNumber(words[i], 1, 0xFFFFFFFFu, n)) {
            return UsageError("library", "group " + verb + ": expected subject numbers, got " + words[i]);
        }
        numbers.push_back(n);
    }
    // Only add needs a number: remove with an empty list is a request of its own and takes away
    // the group itself.
    if (verb == "add" && numbers.empty()) {
        return UsageError("library", "group add: expected NAME and one or more numbers");
    }
    AthleteGroups groups(library);
    QString error;
    if (verb == "list") {
        // List has no success flag, so the error text alone tells a failure from a library without
        // groups.
        const std::vector<GroupRow> rows = groups.List(error);
        if (!error.isEmpty()) return LibraryReader::Said(error), kFailed;
        for (const GroupRow& g : rows) std::printf("%s\t%d\n", g.name.toStdString().c_str(), g.members);
        return kOk;
    }
    const QString name = QString::fromStdString(words[1]);
    if (verb == "members") {
        std::vector<AthleteRow> members;
        if (!groups.Members(name, members, error)) return LibraryReader::Said(error), kFailed;
        for (const AthleteRow& a : members) {
            std::printf("%u\t%s\t%.2f\n", a.subjectNumber, a.name.toStdString().c_str(), a.weightKg);
        }
        return kOk;
    }
    const bool done = verb == "add" ? groups.Add(name, numbers, error) : groups.Remove(name, numbers, error);
    if (!done) return LibraryReader::Said(error), kFailed;
    return kOk;
}

}  // namespace brumo::cli
