// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JumpTable.h"

#include "core/DropJumps.h"
#include "core/JumpType.h"
#include "core/ReboundJumps.h"
#include "platform/TextCatalog.h"

namespace brumo {

JumpTable::JumpTable(const ResultSet& series, PowerFormula formula)
    : series_(series), formula_(formula) {
    fields_ = {JumpField::kNumber, JumpField::kTakeOff, JumpField::kLanding, JumpField::kFlight,
               JumpField::kHeight};
    double watts = 0.0;
    // A trial with a height of 0.3 m: the watts are thrown away, and only whether the formula
    // gives a value for this body weight decides if the table has a power column.
    if (PowerFormulas::Watts(formula, 0.3, series.subjectWeightKg, watts)) {
        fields_.push_back(JumpField::kPower);
    }
    // The two kinds share the contact column but not the index, and the else keeps contact from
    // being added twice. Value must be able to fill whichever columns are chosen here.
    if (series.rebound) {
        fields_.push_back(JumpField::kContact);
        fields_.push_back(JumpField::kRj);
    } else if (JumpTypes::Of(series) == JumpType::kDj) {
        // From the landing off the box to the take-off, and its RSI.
        fields_.push_back(JumpField::kContact);
        fields_.push_back(JumpField::kRsi);
    }
}

// The units here must agree with what Value returns: times in seconds, the height in centimetres.
// A new field needs a case in both, or it gets an empty heading and no value.
JumpColumn JumpTable::Column(JumpField field) {
    switch (field) {
        case JumpField::kNumber:
            return {BRUMO_TR_NOOP("JumpTable", "No."), "", 0};
        case JumpField::kTakeOff:
            return {BRUMO_TR_NOOP("JumpTable", "離地時間"), "sec", 3};
        case JumpField::kLanding:
            return {BRUMO_TR_NOOP("JumpTable", "着地時間"), "sec", 3};
        case JumpField::kFlight:
            return {BRUMO_TR_NOOP("JumpTable", "滞空時間"), "sec", 3};
        case JumpField::kHeight:
            return {BRUMO_TR_NOOP("JumpTable", "跳躍高"), "cm", 3};
        case JumpField::kPower:
            return {BRUMO_TR_NOOP("JumpTable", "パワー"), "W", 0};
        case JumpField::kContact:
            return {BRUMO_TR_NOOP("JumpTable", "接地時間"), "sec", 3};
        case JumpField::kRj:
            return {BRUMO_TR_NOOP("JumpTable", "RJ指数"), "m/s", 3};
        case JumpField::kRsi:
            return {BRUMO_TR_NOOP("JumpTable", "RSI"), "m/s", 3};
    }
    return {"", "", 0};
}

// False means that the jump has no such value, or that there is no jump k; the caller must not use
// `out` then.
bool JumpTable::Value(uint32_t k, JumpField field, double& out) const {
    JumpValues v;
    if (!series_.GetJumpValues(k, v)) return false;
    switch (field) {
        case JumpField::kNumber:
            out = k;
            return true;
        case JumpField::kTakeOff:
            out = v.takeOffSeconds;
            return true;
        case JumpField::kLanding:
            out = v.landingSeconds;
            return true;
        case JumpField::kFlight:
            out = v.flightSeconds;
            return true;
        case JumpField::kHeight:
            // Stored in metres, shown in centimetres: 0.305 becomes 30.5.
            out = v.heightMetres * 100.0;
            return true;
        case JumpField::kPower:
            // The formula is given the jump's own height here, and its refusal is passed on as no
            // value.
            return PowerFormulas::Watts(formula_, v.heightMetres, series_.subjectWeightKg, out);
        case JumpField::kContact:
        case JumpField::kRj:
        case JumpField::kRsi: {
            if (JumpTypes::Of(series_) == JumpType::kDj) {
                const DropValues d = DropJumps::Of(series_, k);
                // Checked before anything is read, because the contact and RSI of a jump without a
                // contact are plain zeros and would pass for measured ones.
                if (!d.hasContact || field == JumpField::kRj) return false;
                out = field == JumpField::kContact ? d.contactSeconds : d.rsi;
                return true;
            }
            // Outside drop jumps, only a rebound series has a contact, and its index is RJ, so RSI
            // is refused.
            if (!series_.rebound || field == JumpField::kRsi) return false;
            // The series' breaks are passed along, and a jump that comes back without a contact
            // has neither a contact time nor an index.
            const ReboundValues r = ReboundJumps::Of(series_, k, series_.breaks);
            if (!r.hasContact) return false;
            out = field == JumpField::kContact ? r.contactSeconds : r.rjIndex;
            return true;
        }
    }
    return false;
}

}  // namespace brumo
