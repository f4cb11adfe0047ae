// SPDX-License-Identifier: GPL-3.0-or-later
// Groups of athletes a coach tests together (a team, a training group):
// named, with members the library knows; an athlete may be in several. In
// the library they are kept in (a station's file or a club's server).
#pragma once

#include <QSqlQuery>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "library/AthleteLibrary.h"

namespace brumo {

struct GroupRow {
    QString name;
    int members = 0;
};

class AthleteGroups {
public:
    // The groups of `library` (open; it outlives this).
    explicit AthleteGroups(AthleteLibrary& library) : library_(library) {}

    // Adds `numbers` to `group`, making the group when it is new; all or
    // nothing: a number the library does not know is refused and named.
    bool Add(const QString& group, const std::vector<uint32_t>& numbers, QString& error);
    // Takes `numbers` out of `group`; with none, the group goes (its
    // athletes and their series stay). A group that is not there is said.
    bool Remove(const QString& group, const std::vector<uint32_t>& numbers, QString& error);
    // Every group by name, with its members counted.
    std::vector<GroupRow> List(QString& error) const;
    // `group`'s athletes by number (number, name, latest weight); false for
    // a group that is not there.
    bool Members(const QString& group, std::vector<AthleteRow>& members, QString& error) const;

    // A group's name: 1..100 characters, no control characters, not only
    // spaces.
    static bool ValidName(const QString& name);

private:
    // Whether `group` is there; false says why (not there, or a failure).
    bool Known(const QString& group, QString& error) const;
    bool Write(const std::function<bool(QSqlQuery&)>& change, QString& error);

    AthleteLibrary& library_;
};

}  // namespace brumo
