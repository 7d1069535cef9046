/*
 * Finds genus and species names that sound like a typed name by comparing sound codes. The typed
 * text is reduced to a genus word and a species word. Each word of three or more characters is
 * coded and compared with the codes of the candidate words: an equal code gives a GOOD match and,
 * unless strict, a code differing only in its first character a FAIR one. Results are display
 * lines with headings or placeholders, which LikeLineName and LikeGenusSpecies turn back into
 * names. The database search keeps the plant table's species words and their per-level codes in a
 * cache stored with the table, so repeated searches only compare bytes.
 */
#include "core/search/SoundsLike.h"
#include "core/search/NameRanking.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/db/Soundex.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// LikeLineName recognises these headings by exact text to tell them from names.
const QString LikeNil = QStringLiteral("<Nil>");
const QString LikeGoodHeading = QStringLiteral("<<<<<<< GOOD >>>>>>>");
const QString LikeFairHeading = QStringLiteral("<<<<<<< FAIR >>>>>>>");

namespace {

const QString NoGenus = QStringLiteral("No Genus Specified");
const QString NoSpecies = QStringLiteral("No Species Specified");

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString trimBlanks(const QString &text)
{
    // Every code unit up to the space, control characters included, counts as blank at either end.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// The counts and the lines of a list from its GOOD and FAIR words.
void closeLikeList(tLikeList &list, const QStringList &good, const QStringList &fair)
{
    list.Good = static_cast<int>(good.size());
    list.Fair = static_cast<int>(fair.size());
    // A list reads "<Nil>" or the GOOD heading with its words; the FAIR heading and words follow
    // only when present, so "<Nil>" can precede FAIR matches.
    if (good.isEmpty())
        list.Lines << LikeNil;
    else
        list.Lines << LikeGoodHeading << good;
    if (!fair.isEmpty())
        list.Lines << LikeFairHeading << fair;
}

} // namespace

tLikeClass ClassifyLike(const QString &typedCode, const QString &candidateCode, bool strict)
{
    // Against a typed X123, candidate X123 is GOOD and Y123 FAIR; codes of different lengths never
    // match, and an empty code gives lcNone unless both are empty.
    if (candidateCode == typedCode)
        return lcGood;
    if (strict || typedCode.isEmpty() || candidateCode.isEmpty())
        return lcNone;
    QString shifted = candidateCode;
    shifted[0] = typedCode.at(0);
    return shifted == typedCode ? lcFair : lcNone;
}

tLikeList BuildLikeList(const QString &word, const QStringList &candidates, bool strict, const tSoundCodeFn &code)
{
    tLikeList list;
    list.Code = code(word.toUpper());
    QStringList good;
    QStringList fair;
    for (const QString &candidate : candidates) {
        switch (ClassifyLike(list.Code, code(candidate), strict)) {
        case lcGood:
            // A candidate equal to the typed word apart from case gets a trailing "*", which
            // LikeLineName removes; candidate order is kept within each group.
            good << (candidate.compare(word, Qt::CaseInsensitive) == 0 ? candidate + u'*' : candidate);
            break;
        case lcFair:
            fair << candidate;
            break;
        case lcNone:
            break;
        }
    }
    closeLikeList(list, good, fair);
    return list;
}

void TLikeWordList::AddName(const QString &speciesText)
{
    // The words between blanks, looked up by their case-folded form in a
    // buffer kept from word to word: a word already met (most are, over a
    // whole plant table) costs no allocation.
    const QStringView text(speciesText);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        qsizetype j = i;
        while (j < n && text[j] != u' ')
            ++j;
        // Only a word starting with an ASCII letter is kept; one starting with a digit,
        // punctuation or an accented letter never reaches the list.
        if (j > i && isAsciiLetter(text[i])) {
            const QStringView w = text.mid(i, j - i);
            m_key.resize(w.size());
            bool plain = true;
            // The fast path lowers A–Z into the reused buffer; the first code unit at or above
            // 0x80 stops it, and the whole word is case-folded instead.
            for (qsizetype k = 0; k < w.size() && plain; ++k) {
                const char16_t c = w[k].unicode();
                plain = c < 0x80;
                m_key[k] = QChar((c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c);
            }
            if (!plain)
                m_key = w.toString().toCaseFolded();
            // The first spelling met of each key is listed: "Alba" then "alba" keeps "Alba".
            if (!m_seen.contains(m_key)) {
                m_seen.insert(m_key);
                m_key = QString(); // the set keeps the text; the next word gets a buffer of its own
                m_words << w.toString();
            }
        }
        i = j;
    }
}

QStringList TLikeWordList::Words() const
{
    // Sorting a copy leaves m_words in the order words were met.
    QStringList sorted = m_words;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return sorted;
}

namespace {

// Trimmed, single blanks, every "*" removed; then the genus word before the
// first blank and the species word after it, or the one word as both.
void splitLikeText(const QString &typed, tSoundsLikeResult &r)
{
    // "  Rosa   canina* " becomes "Rosa canina", genus "Rosa", species "canina"; in "Rosa canina
    // alba" the species word is "canina alba". Two characters or fewer leave both words empty.
    QString text = trimBlanks(typed);
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    text.remove(u'*');
    r.SearchText = text;
    if (text.size() <= 2)
        return;
    const qsizetype space = text.indexOf(u' ');
    if (space < 0) {
        r.GenusWord = text;
        r.SpeciesWord = text;
    } else {
        r.GenusWord = text.left(space);
        r.SpeciesWord = text.mid(space + 1);
    }
}

} // namespace

tSoundsLikeResult SoundsLikeSearch(const QString &typed, bool strict, const QStringList &genera,
                                   const QStringList &speciesWords, const tSoundCodeFn &code)
{
    tSoundsLikeResult r;
    splitLikeText(typed, r);
    r.GeneraCaption = QStringLiteral("Genera Results");
    r.SpeciesCaption = QStringLiteral("Species Results");

    // Such a text gives only the placeholder lines and empty codes.
    if (r.SearchText.size() <= 2) {
        r.GeneraLines << NoGenus;
        r.SpeciesLines << NoSpecies;
        return r;
    }

    // Each word needs three characters, so "Ab cde" searches species only; captions count GOOD and
    // FAIR, e.g. "(3+1)".
    if (r.GenusWord.size() < 3) {
        r.GeneraLines << NoGenus;
    } else {
        const tLikeList g = BuildLikeList(r.GenusWord, genera, strict, code);
        r.GCode = g.Code;
        r.GeneraLines = g.Lines;
        r.GeneraCaption = QStringLiteral("Genera Results (%1+%2)").arg(g.Good).arg(g.Fair);
    }

    if (r.SpeciesWord.size() < 3) {
        r.SpeciesLines << NoSpecies;
    } else {
        const tLikeList s = BuildLikeList(r.SpeciesWord, speciesWords, strict, code);
        r.SCode = s.Code;
        r.SpeciesLines = s.Lines;
        r.SpeciesCaption = QStringLiteral("Species Results (%1+%2)").arg(s.Good).arg(s.Fair);
    }
    return r;
}

QString LikeLineName(const QString &line)
{
    // Headings and placeholders give an empty name, which LikeGenusSpecies reports as
    // "<Undefined>".
    if (line.isEmpty() || line == LikeNil || line == LikeGoodHeading || line == LikeFairHeading
        || line == NoGenus || line == NoSpecies)
        return {};
    return line.endsWith(u'*') ? line.chopped(1) : line;
}

tGenusSpeciesCopy LikeGenusSpecies(const QString &genusLine, const QString &speciesLine)
{
    QString genus = LikeLineName(genusLine);
    const QString species = LikeLineName(speciesLine);
    tGenusSpeciesCopy r;
    // Both names need three characters; "rosa" and "canina" give "Rosa canina", and message lines
    // are separated by "\r".
    if (genus.size() >= 3 && species.size() > 2) {
        genus[0] = genus.at(0).toUpper();
        r.Valid = true;
        r.Text = genus + u' ' + species;
        r.Message = u'"' + r.Text + QStringLiteral("\" Written to Clipboard.\r")
                    + QStringLiteral("Available for Transfer in Quick Search|Genus+Species.\r\r")
                    + QStringLiteral("Click <Transfer> for Direct Access to Genus+Species Page.");
        return r;
    }
    const auto part = [](const QString &s) { return s.isEmpty() ? QStringLiteral("<Undefined>") : s; };
    r.Message = QStringLiteral("Invalid \"Genus species\" structure:\r     Genus:   ") + part(genus)
                + QStringLiteral("\r     Species: ") + part(species) + QStringLiteral("\r\rNothing Written to Clipboard!");
    return r;
}

tSoundexLevels SoundexLevelRange(int lowest, int highest)
{
    tSoundexLevels l;
    // Levels are clamped to 1..6, the maximum never below the minimum, and start at their midpoint
    // rounded down: (0, 9) gives 1..6 starting at 3, (5, 2) the single level 5.
    l.Min = std::max(lowest, 1);
    l.Max = std::max(std::min(highest, 6), l.Min);
    l.Start = (l.Min + l.Max) / 2;
    l.Single = l.Min == l.Max;
    l.Label = l.Single ? QStringLiteral("Soundex Check Level =%1").arg(l.Min)
                       : QStringLiteral("Soundex Check Level (%1 .. %2)").arg(l.Min).arg(l.Max);
    return l;
}

int SoundsLikeCheckLevel(bool sxCheck, const QString &levelText)
{
    // Level 3 stands when the check is off or the text is no whole number; any other integer is
    // returned unclamped.
    if (!sxCheck)
        return 3;
    bool ok = false;
    const int level = levelText.trimmed().toInt(&ok);
    return ok ? level : 3;
}

QStringList SpeciesLikeWords(const TPlantTable &plants)
{
    TLikeWordList words;
    // Plant numbers run 1..MaxPlantNo inclusive with invalid ones skipped; the sort form of the
    // species is preferred when present.
    for (int p = 1; p <= plants.MaxPlantNo(); ++p) {
        if (!plants.IsValidPlantNo(p))
            continue;
        const tPlantTexts &t = plants.Texts(p);
        words.AddName(t.SortSpecies.isEmpty() ? t.Species : t.SortSpecies);
    }
    return words.Words();
}

namespace {

// The species words of a plant table and their sound codes at each level a
// search has asked for, kept with the table until its names change: a search
// then compares codes only. At level L every code is L + 1 characters of the
// Latin-1 range, so a level's codes lie back to back in one byte string.
class TLikeWordsCache : public TPlantTableCache {
public:
    explicit TLikeWordsCache(const TPlantTable &plants) : Words(SpeciesLikeWords(plants)) {}

    // Each level's codes are built once; std::map nodes do not move on insertion, so a reference
    // returned for one level stays valid as others are added.
    const std::string &Codes(int level)
    {
        const auto found = m_codes.find(level);
        if (found != m_codes.end())
            return found->second;
        std::string codes;
        codes.reserve(static_cast<std::size_t>(Words.size()) * static_cast<std::size_t>(level + 1));
        for (const QString &w : Words) {
            const QString code = SoundexCode(w, level);
            // A word begins with a letter, so its code is never empty.
            for (qsizetype k = 0; k <= level; ++k)
                codes.push_back(k < code.size() ? static_cast<char>(code.at(k).toLatin1()) : '\0');
        }
        return m_codes.emplace(level, std::move(codes)).first->second;
    }

    // A rough footprint: object, word list and string capacities and each level's bytes, plus
    // fixed allowances per entry.
    std::size_t Bytes() const
    {
        std::size_t n = sizeof(*this) + static_cast<std::size_t>(Words.capacity()) * sizeof(QString);
        for (const QString &w : Words)
            n += static_cast<std::size_t>(w.capacity()) * sizeof(QChar) + 16;
        for (const auto &[level, codes] : m_codes)
            n += codes.capacity() + 48;
        return n;
    }

    // Codes(level) follows this order, so word and code positions match.
    const QStringList Words;

private:
    std::map<int, std::string> m_codes;
};

TLikeWordsCache &likeWords(const TPlantTable &plants)
{
    // A cache of another type under pcLikeWords is replaced by a new word cache.
    if (auto *cache = dynamic_cast<TLikeWordsCache *>(plants.DerivedCache(pcLikeWords)))
        return *cache;
    auto made = std::make_shared<TLikeWordsCache>(plants);
    TLikeWordsCache &words = *made;
    // The table takes over the shared pointer; the returned reference lives as long as the table
    // keeps that cache.
    plants.SetDerivedCache(pcLikeWords, std::move(made));
    return words;
}

// BuildLikeList over the cached words: their codes at the level are given.
tLikeList buildCodedLikeList(const QString &word, const QStringList &candidates, const std::string &codes, int level,
                             bool strict)
{
    tLikeList list;
    list.Code = SoundexCode(word.toUpper(), level);
    const auto width = static_cast<std::size_t>(level + 1);
    // A typed code of another length (an empty one) equals no candidate's,
    // nor does it once a first letter is replaced.
    QStringList good;
    QStringList fair;
    if (static_cast<std::size_t>(list.Code.size()) == width) {
        const QByteArray typed = list.Code.toLatin1();
        // The code after its first character is compared first; the first character then decides
        // GOOD or FAIR, the same classes as ClassifyLike.
        const std::string_view rest(typed.constData() + 1, width - 1);
        const char first = typed.at(0);
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            // Codes are read by position, so candidates must be the word list the codes were built
            // from.
            const std::string_view code(codes.data() + static_cast<std::size_t>(i) * width, width);
            if (code.substr(1) != rest)
                continue;
            const QString &candidate = candidates.at(i);
            if (code[0] == first)
                good << (candidate.compare(word, Qt::CaseInsensitive) == 0 ? candidate + u'*' : candidate);
            else if (!strict)
                fair << candidate;
        }
    }
    closeLikeList(list, good, fair);
    return list;
}

} // namespace

std::size_t LikeWordsBytes(const TPlantTable &plants)
{
    const auto *cache = dynamic_cast<const TLikeWordsCache *>(plants.DerivedCache(pcLikeWords));
    // 0 until a species search has built the cache.
    return cache ? cache->Bytes() : 0;
}

tSoundsLikeResult SoundsLikeSearch(const TPlantDatabase &db, TAppServices &services, const QString &typed, int level,
                                   bool strict)
{
    services.LogMessage(QStringLiteral("* SoundsLike Search; Started"));
    SoundexSetLevel(level);
    level = SoundexLevel(); // as the codes are made: within its bounds
    const tSoundCodeFn code = [level](const QString &w) { return SoundexCode(w, level); };
    // An empty species list skips species coding there; a species word under three characters
    // keeps the generic placeholder line.
    tSoundsLikeResult r = SoundsLikeSearch(typed, strict, db.Genera().Genera(), QStringList(), code);
    // The species list over the words kept with the plant table, made only
    // when a species word is looked up.
    if (r.SpeciesWord.size() >= 3) {
        TLikeWordsCache &words = likeWords(db.Plants());
        const tLikeList s = buildCodedLikeList(r.SpeciesWord, words.Words, words.Codes(level), level, strict);
        r.SCode = s.Code;
        r.SpeciesLines = s.Lines;
        r.SpeciesCaption = QStringLiteral("Species Results (%1+%2)").arg(s.Good).arg(s.Fair);
    }
    // Closest names are ranked over the whole cleaned search text, at most kClosestNamesShown of
    // them.
    r.Closest = RankNames(db.Plants(), r.SearchText, kClosestNamesShown);
    services.LogMessage(QStringLiteral("* SoundsLike Search; Finished"));
    return r;
}
