// The sounds-like search of the Sounds Like quick page: the genera and the
// species words of the database whose sound codes equal (GOOD) or, in relaxed
// mode, equal apart from the first letter (FAIR) the codes of the words typed.
//
// The rules run over plain lists of names with the sound code given as a
// function, so the page, plantora-query and the tests share them.
#pragma once

#include "core/search/NameRanking.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class TAppServices;
class TPlantDatabase;
class TPlantTable;

// Sound code of a word at the level in force (Soundex).
using tSoundCodeFn = std::function<QString(const QString &)>;

enum tLikeClass { lcNone = 0, lcGood = 1, lcFair = 2 };

// Equal codes are GOOD; in relaxed mode a candidate whose code equals the
// typed code once its first letter is replaced by the typed code's first
// letter is FAIR; strict mode lists GOOD ones only.
tLikeClass ClassifyLike(const QString &typedCode, const QString &candidateCode, bool strict);

extern const QString LikeNil;         // "<Nil>"
extern const QString LikeGoodHeading; // "<<<<<<< GOOD >>>>>>>"
extern const QString LikeFairHeading; // "<<<<<<< FAIR >>>>>>>"

struct tLikeList {
    QString Code;      // code of the typed word
    QStringList Lines; // as the result list shows them
    int Good = 0;
    int Fair = 0;
};

// Classifies the candidates in their order and lays the list out: "<Nil>" or
// the GOOD heading with the good ones (the one equal to the word, ignoring
// case, marked with a trailing "*"), then the FAIR heading with the fair ones
// when there are any. The word's code is taken of the word in upper case.
tLikeList BuildLikeList(const QString &word, const QStringList &candidates, bool strict, const tSoundCodeFn &code);

// The species words offered as candidates: each plant's sorting species (or
// its species) split at blanks; the words that begin with a letter A..Z or
// a..z, each once, sorted without regard to case (the first spelling met is
// kept).
class TLikeWordList {
public:
    void AddName(const QString &speciesText);
    QStringList Words() const; // sorted
private:
    QStringList m_words;
    QSet<QString> m_seen; // case-folded
    QString m_key;        // the word being looked up, case-folded
};

struct tSoundsLikeResult {
    QString SearchText; // the text after trimming and removing "*"
    QString GenusWord;
    QString SpeciesWord;
    QStringList GeneraLines;
    QStringList SpeciesLines;
    QString GeneraCaption;  // "Genera Results" or "Genera Results (%d+%d)"
    QString SpeciesCaption; // "Species Results" or "Species Results (%d+%d)"
    QString GCode;          // empty when the genus word was too short
    QString SCode;
    // The names closest to the whole text by edit distance, closest first
    // (filled by the search over the database).
    QList<tRankedName> Closest;
};

// How many of the closest names the search keeps.
constexpr int kClosestNamesShown = 10;

// The search itself, at the sound-code level already set: text preparation,
// the split into genus and species word, and both lists.
tSoundsLikeResult SoundsLikeSearch(const QString &typed, bool strict, const QStringList &genera,
                                   const QStringList &speciesWords, const tSoundCodeFn &code);

// A list line back to a name: headings and "<Nil>" give an empty text, a
// trailing "*" (the exact-match mark) is removed.
QString LikeLineName(const QString &line);

// "Copy As "Genus species"": the genus needs three characters or more and the
// species more than two; the genus then gets a capital first letter.
struct tGenusSpeciesCopy {
    bool Valid = false;
    QString Text;    // "Genus species" when valid
    QString Message; // the information or the error text
};
tGenusSpeciesCopy LikeGenusSpecies(const QString &genusLine, const QString &speciesLine);

// --- Over the database ----------------------------------------------------------

// The check-level range from "SoundexMin" and "SoundexMax": the lowest raised
// to at least 1, the highest limited to 6 and raised to at least the lowest;
// the up-down starts in the middle (integer mean).
struct tSoundexLevels {
    int Min = 2;
    int Max = 5;
    int Start = 3;
    bool Single = false; // both ends equal: the edit and up-down are hidden
    QString Label;       // "Soundex Check Level (%d .. %d)" or "Soundex Check Level =%d"
};
tSoundexLevels SoundexLevelRange(int lowest, int highest);
// 3, or with SXcheck on the number in CheckLevelEdit (3 when it is none).
int SoundsLikeCheckLevel(bool sxCheck, const QString &levelText);

// The species words of every valid plant (its sorting species, or its
// species when that is empty).
QStringList SpeciesLikeWords(const TPlantTable &plants);

// Memory held by the species words and their codes kept with the plant table
// (0 before the first species look-up over it).
std::size_t LikeWordsBytes(const TPlantTable &plants);

// The search of the page: the level set as the sound-code level, both lists
// over the genera and the species words of the database, with the log lines
// "* SoundsLike Search; Started" and "...; Finished".
tSoundsLikeResult SoundsLikeSearch(const TPlantDatabase &db, TAppServices &services, const QString &typed, int level,
                                   bool strict);
