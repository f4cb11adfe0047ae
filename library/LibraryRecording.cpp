// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryRecording.h"

#include <utility>

namespace brumo {

// Opens the library first, then builds the index over its local copy, then records the series that
// waited; each step uses what the one before it set up.
void LibraryRecording::Open(const QString& option, const QString& profile,
                            const std::string& dataFolder, QString& error,
                            const std::string& resultFolder) {
    error.clear();
    notice_.clear();
    library_.OpenResolved(option, profile, QString::fromStdString(dataFolder), error);
    // Requeued only once a copy was set aside and its replacement is open.
    if (!library_.SetAside().isEmpty() && library_.Local().IsOpen()) {
        library_.Requeue({}, {resultFolder});
    }
    notice_ = library_.Notice();
    index_ = std::make_unique<LibraryIndex>(library_.Local(), dataFolder, library_.Location());
    std::string waiting;
    if (library_.Local().IsOpen()) index_->RecordPending(waiting);
}

void LibraryRecording::OnRecorded(std::function<void()> recorded) {
    // Without an index the callback is dropped, so Open must come first.
    if (index_) index_->OnRecorded(std::move(recorded));
}

}  // namespace brumo
