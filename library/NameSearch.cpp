// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/NameSearch.h"

namespace brumo {
namespace {

constexpr char16_t kFirstKatakana = 0x30A1;  // ァ
constexpr char16_t kLastKatakana = 0x30F6;   // ヶ
constexpr char16_t kKanaOffset = 0x60;       // ァ - ぁ

}  // namespace

QString NameSearch::Folded(const QString& text) {
    // Compatibility forms first: half-width kana become whole (with their
    // voicing marks joined), full-width Latin becomes plain.
    const QString decomposed =
        text.normalized(QString::NormalizationForm_KC).normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    char16_t base = 0;
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            // Accents of letters go; the voicing marks of kana stay.
            if (base >= 0x3040) kept += c;
            continue;
        }
        base = c.unicode();
        if (c.isSpace() || c.isPunct() || c.isSymbol()) continue;
        kept += c;
    }
    QString folded = kept.normalized(QString::NormalizationForm_C).toCaseFolded();
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if (u >= kFirstKatakana && u <= kLastKatakana)
            c = QChar(static_cast<char16_t>(u - kKanaOffset));
    }
    return folded;
}

QString NameSearch::Key(const AthleteRow& athlete) {
    return QString::number(athlete.subjectNumber) + QLatin1Char('\n') + Folded(athlete.name) +
           QLatin1Char('\n') + Folded(athlete.reading);
}

bool NameSearch::Finds(const AthleteRow& athlete, const QString& typed) {
    const QString folded = Folded(typed);
    return folded.isEmpty() || Key(athlete).contains(folded);
}

}  // namespace brumo
