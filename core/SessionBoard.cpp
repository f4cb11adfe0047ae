// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SessionBoard.h"

#include <algorithm>

#include "core/ReboundJumps.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Builds the table that compares a session's athletes and turns its cells into text. Values
// reduces a series to one number per usable jump, Of makes a row from each entry and then judges
// and ranks the rows against each other, and Cell formats one field of a finished row. The rebound
// flag given to Cell should agree with the jump type given to Values, since it sets the decimals:
// two for an RJ index, one for centimetres.
const char* SessionBoard::Title(int column) {
    static const char* const kTitles[kColumns] = {
        BRUMO_TR_NOOP("Report", "番号"),   BRUMO_TR_NOOP("Report", "名前"),
        BRUMO_TR_NOOP("Report", "跳躍数"), BRUMO_TR_NOOP("Report", "最高"),
        BRUMO_TR_NOOP("Report", "平均"),   BRUMO_TR_NOOP("Report", "順位"),
        BRUMO_TR_NOOP("Report", "変化"),   BRUMO_TR_NOOP("Report", "判定"),
    };
    return column >= 0 && column < kColumns ? kTitles[column] : "";
}

const char* SessionBoard::Verdict(const BoardRow& row) {
    // A low result outranks absence: an athlete who jumped, was flagged and then left still shows
    // the flag.
    if (row.flag.flagged) return BRUMO_TR_NOOP("Report", "基準値より低い");
    return row.absent ? BRUMO_TR_NOOP("Report", "欠席") : "";
}

std::string SessionBoard::Value(const std::optional<double>& value, bool rebound) {
    return value ? NumberText::Fixed(*value, rebound ? 2 : 1) : std::string("-");
}

std::string SessionBoard::Change(double change, bool rebound) {
    // Zero counts as a gain and gets a plus; a negative number brings its own sign.
    return (change >= 0 ? "+" : "") + NumberText::Fixed(change, rebound ? 2 : 1);
}

std::string SessionBoard::Cell(const BoardRow& row, int column, bool rebound) {
    auto value = [rebound](const std::optional<double>& v) { return Value(v, rebound); };
    switch (column) {
        case kNumber:
            return std::to_string(row.subject);
        case kName:
            return row.name;
        case kJumps:
            return std::to_string(row.jumps);
        case kBest:
            return value(row.best);
        case kMean:
            return value(row.mean);
        case kRank:
            return row.rank > 0 ? std::to_string(row.rank) : std::string("-");
        case kChange:
            // A change needs both a result today and a baseline; otherwise a dash is shown instead
            // of a number nobody computed.
            if (!row.best || !row.baseline) return "-";
            return Change(row.flag.change, rebound);
        case kReadiness:
            return Verdict(row);
        default:
            return {};
    }
}

std::vector<double> SessionBoard::Values(const ResultSet& series, JumpType type) {
    std::vector<double> values;
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        if (JumpTypes::Rebound(type)) {
            const ReboundValues v = ReboundJumps::Of(series, k, series.breaks);
            // Jumps without a contact time give no value, so the jump count and the mean on the
            // board leave them out. Five rebound jumps give at most four values, as the first has
            // no contact.
            if (v.hasContact) values.push_back(v.rjIndex);
        } else {
            JumpValues v;
            if (series.GetJumpValues(k, v)) values.push_back(v.heightMetres * 100.0);
        }
    }
    return values;
}

std::vector<BoardRow> SessionBoard::Of(const std::vector<BoardEntry>& entries) {
    std::vector<BoardRow> rows;
    std::vector<double> baselines;
    for (const BoardEntry& e : entries) {
        BoardRow r;
        r.subject = e.subject;
        r.name = e.name;
        r.absent = e.absent;
        r.jumps = static_cast<int>(e.values.size());
        // The guard keeps the mean from dividing by zero and max_element from being dereferenced
        // on an empty range. Without values, best and mean stay unset and print as a dash.
        if (!e.values.empty()) {
            double sum = 0.0;
            for (double v : e.values) sum += v;
            r.best = *std::max_element(e.values.begin(), e.values.end());
            r.mean = sum / static_cast<double>(e.values.size());
        }
        r.baseline = Readiness::BaselineOf(e.previousDailyBests);
        if (r.baseline) baselines.push_back(r.baseline->value);
        rows.push_back(std::move(r));
    }
    // The threshold is drawn from the baselines of the whole group, including athletes with no
    // result today, so judging has to wait until every row exists.
    const std::optional<double> swc = Readiness::SmallestWorthwhileChange(baselines);
    for (BoardRow& r : rows) {
        if (!r.best) continue;
        r.flag = Readiness::Judge(r.baseline, swc, *r.best);
        // The rank is one more than the number of strictly better results, so ties share a place
        // and the next one is skipped: 40, 38, 38 and 35 rank 1, 2, 2 and 4. The rows themselves
        // stay in the order of the entries.
        r.rank = 1;
        for (const BoardRow& other : rows) {
            if (other.best && *other.best > *r.best) ++r.rank;
        }
    }
    return rows;
}

}  // namespace brumo
