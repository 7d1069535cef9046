// Names that forgive misspellings: the plant names, genera and common names
// of the table ranked by their edit distance to what was typed, and the
// exact look-up of a plant by its name.
//
// Names are compared in a folded form only (accents removed, lower case,
// "subsp." read as "ssp.", quotes dropped, blanks single), so a typed "é"
// finds an "e" and the other way round; what is shown is always the name as
// the table holds it. The window's sounds-like page, `describe` and the
// command line's suggestions share these rules.
#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

class TPlantTable;

// The form two names are compared in: folded as every search folds
// (SearchFold.h), " subsp. " read as " ssp. ", quotes and double quotes
// (typographic ones included) dropped, blanks made single and trimmed.
QString FoldName(const QString &text);

// The edit distance between two texts as they are given: insertions,
// deletions, substitutions and the exchange of two neighbouring characters
// ("Wattel" for "Wattle") each count 1, no part being edited twice. When the distance exceeds `bound`
// (bound >= 0) the result is some value above bound, found without finishing
// the table; a negative bound computes the exact distance.
int EditDistance(const QString &a, const QString &b, int bound = -1);

enum class tNameKind : std::uint8_t { Genus = 0, Plant = 1, Common = 2 };

struct tRankedName {
    QString Name;     // as the table writes it
    int Distance = 0; // edit distance of the folded forms
    tNameKind Kind = tNameKind::Plant;
    QList<int> Plants; // the plants that bear the name, in number order (empty for a genus)
};

// Text of a kind as it is shown and written: "genus", "plant", "common".
QString NameKindText(tNameKind kind);

// A ranked name as a list shows it: the distance, the name and what it is,
// "1  Callistemon  (genus)", "2  Acacia pycnantha  (#1)",
// "0  Golden Wattle  (common name of #1)".
QString RankedNameLine(const tRankedName &name);

// The `limit` names of the table closest to `typed`, closest first; at equal
// distance the name closer as a whole first, then in the order genus, plant,
// common name, then by name. A plant name is
// compared whole and, word for word, in every stretch of as many words as
// were typed (a stretch starting at the genus only when two words or more
// were typed, since the genus itself is a candidate); a common name (each
// one of a plant's comma-separated list) the same way. Names farther than
// half the folded typed text (at least 3) are not offered. An empty text
// gives no names.
//
// The names are found through an index of the table's names and of their
// stretches of words, made on the first call and kept with the table until
// its names change.
QList<tRankedName> RankNames(const TPlantTable &plants, const QString &typed, int limit = 10);
// The same ranking made by comparing every name of the table in turn; the
// index's answer must be equal to it.
QList<tRankedName> RankNamesByScan(const TPlantTable &plants, const QString &typed, int limit = 10);
// Bytes the index of RankNames holds (0 before it is made).
std::size_t ClosestNamesIndexBytes(const TPlantTable &plants);

// The valid plants whose whole name equals `name` when both are folded, in
// number order.
QList<int> PlantsNamed(const TPlantTable &plants, const QString &name);
