// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/StationLibrary.h"

#include <QDir>

#include "library/LibraryLocation.h"
#include "library/ServerAddress.h"

namespace brumo {

bool StationLibrary::Open(const QString& location, const QString& dataFolder, QString& error,
                          AthleteLibrary::Create create) {
    server_.clear();
    if (!ServerAddress::IsServer(location)) return local_.Open(location, error, create);
    // A club's station keeps its own copy in the data folder, made as needed.
    // A location the station cannot use is said now, not at the first send.
    ServerAddress address;
    if (!ServerAddress::Parse(location, address, error)) return false;
    server_ = location;
    local_.SetQueueing(true);
    QDir().mkpath(dataFolder);
    return local_.Open(dataFolder + QString::fromLatin1(AthleteLibrary::kFileName), error);
}

bool StationLibrary::OpenResolved(const QString& option, const QString& profile,
                                  const QString& dataFolder, QString& error,
                                  AthleteLibrary::Create create) {
    location_ = LibraryLocation::Resolve(option, profile, dataFolder);
    return Open(location_, dataFolder, error, create);
}

LibrarySync::Outcome StationLibrary::Sync() const {
    if (server_.isEmpty() || !local_.IsOpen()) return {};
    return LibrarySync::Run(local_.Path(), server_);
}

}  // namespace brumo
