// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/StationLibrary.h"

#include <QDir>

#include "files/RecoveredSeries.h"
#include "library/DamagedCopy.h"
#include "library/LibraryImport.h"
#include "library/LibraryLocation.h"
#include "library/LibraryOutbox.h"
#include "library/ServerAddress.h"
#include "platform/TextCatalog.h"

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
    const QString copy = dataFolder + QString::fromLatin1(AthleteLibrary::kFileName);
    setAside_.clear();
    requeued_ = 0;
    if (local_.Open(copy, error)) return true;
    // A damaged copy never keeps the station from its club: it is set aside
    // and a new one made; a busy or forbidden one is said as it is.
    QString why;
    if (!DamagedCopy::IsDamaged(copy) || !DamagedCopy::SetAside(copy, setAside_, why)) return false;
    error.clear();
    if (!local_.Open(copy, error)) return false;
    // What the copy still had to send goes out again from its result files
    // (the server keeps each series once), with the recovered folder's.
    Requeue(DamagedCopy::WaitingFiles(setAside_),
            {(dataFolder + QString::fromLatin1(RecoveredSeries::kFolder)).toStdString()});
    return true;
}

QString StationLibrary::Notice() const {
    if (setAside_.isEmpty()) return local_.Notice();
    return QString::fromStdString(TextCatalog::Arg(
        TextCatalog::Arg(
            Tr("Messages",
               "ライブラリの手元の写しが壊れていたため %1 として残し、新しく作りました。"
               "%2 件の計測結果をサーバーへ送り直します。"),
            setAside_.toStdString()),
        std::to_string(requeued_)));
}

void StationLibrary::Requeue(std::vector<std::string> all,
                             const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::string unreadable;
        if (folder.empty() || !LibraryImport::ResultFiles({folder}, files, unreadable)) continue;
        all.insert(all.end(), files.begin(), files.end());
    }
    LibraryImport::Run(local_, all);
    requeued_ = LibraryOutbox(local_).QueuedCount();  // what is said is what waits
}

bool StationLibrary::OpenResolved(const QString& option, const QString& profile,
                                  const QString& dataFolder, QString& error,
                                  AthleteLibrary::Create create) {
    location_ = LibraryLocation::Resolve(option, profile, dataFolder);
    return Open(location_, dataFolder, error, create);
}

LibrarySync::Outcome StationLibrary::Sync(bool always, ServerWatch* watch) const {
    if (server_.isEmpty() || !local_.IsOpen()) return {};
    return LibrarySync::Run(local_.Path(), server_, always, watch);
}

}  // namespace brumo
