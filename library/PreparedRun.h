// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a prepared statement; false with the driver's words in `error`.
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace brumo {

inline bool Run(QSqlQuery& q, QString& error) {
    if (q.exec()) return true;
    error = q.lastError().text();
    return false;
}

}  // namespace brumo
