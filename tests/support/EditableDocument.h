// SPDX-License-Identifier: GPL-3.0-or-later
// A station document whose values a test sets by hand (a series already
// measured, a jump in the air), as the session and the controller set them.
#pragma once

#include "core/StationDocument.h"

namespace brumo::test {

struct EditableDocument : StationDocument {
    using StationDocument::dropCm;
    using StationDocument::graphJumpCount;
    using StationDocument::jumpType;
    using StationDocument::phase;
    using StationDocument::powerFormula;
    using StationDocument::series;
    using StationDocument::settings;
    using StationDocument::StationDocument;
    using StationDocument::testingSession;
    using StationDocument::testSeconds;
};

}  // namespace brumo::test
