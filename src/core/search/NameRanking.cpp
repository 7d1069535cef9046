#include "core/search/NameRanking.h"

#include "core/db/PlantTable.h"
#include "core/search/SearchFold.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

QString FoldName(const QString &text)
{
    QString t = SearchFold(text);
    t.remove(QLatin1Char('\''));
    t.remove(QLatin1Char('"'));
    t = t.simplified();
    // Read as if the name had a blank on each side, so a leading or trailing
    // abbreviation counts too.
    t = QLatin1Char(' ') + t + QLatin1Char(' ');
    t.replace(QLatin1String(" subsp. "), QLatin1String(" ssp. "));
    return t.trimmed();
}

namespace {

int editDistance(QStringView a, QStringView b, int bound)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (bound >= 0 && std::abs(n - m) > bound)
        return bound + 1;
    if (n == 0)
        return int(m);
    if (m == 0)
        return int(n);
    // Three rows: the exchange of two neighbours looks two rows back. The
    // rows are kept between calls, a ranking makes many thousands of them.
    thread_local std::vector<int> before, prev, cur;
    const std::size_t width = std::size_t(m) + 1;
    before.assign(width, 0);
    prev.resize(width);
    cur.resize(width);
    for (qsizetype j = 0; j <= m; ++j)
        prev[std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        cur[0] = int(i);
        int rowMin = cur[0];
        const QChar ca = a.at(i - 1);
        for (qsizetype j = 1; j <= m; ++j) {
            const std::size_t uj = std::size_t(j);
            const int cost = ca == b.at(j - 1) ? 0 : 1;
            int d = std::min({prev[uj] + 1, cur[uj - 1] + 1, prev[uj - 1] + cost});
            if (i > 1 && j > 1 && ca == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d = std::min(d, before[uj - 2] + 1);
            cur[uj] = d;
            rowMin = std::min(rowMin, d);
        }
        // No later row has a smaller value than this row's smallest.
        if (bound >= 0 && rowMin > bound)
            return bound + 1;
        std::swap(before, prev);
        std::swap(prev, cur);
    }
    return prev[std::size_t(m)];
}

} // namespace

int EditDistance(const QString &a, const QString &b, int bound) { return editDistance(a, b, bound); }

QString NameKindText(tNameKind kind)
{
    switch (kind) {
    case tNameKind::Genus:
        return QStringLiteral("genus");
    case tNameKind::Plant:
        return QStringLiteral("plant");
    case tNameKind::Common:
        return QStringLiteral("common");
    }
    return QString();
}

QString RankedNameLine(const tRankedName &r)
{
    QStringList numbers;
    for (int p : r.Plants)
        numbers << QLatin1Char('#') + QString::number(p);
    QString what;
    switch (r.Kind) {
    case tNameKind::Genus:
        what = QStringLiteral("genus");
        break;
    case tNameKind::Plant:
        what = numbers.join(QStringLiteral(", "));
        break;
    case tNameKind::Common:
        what = QStringLiteral("common name of ") + numbers.join(QStringLiteral(", "));
        break;
    }
    return QStringLiteral("%1  %2  (%3)").arg(r.Distance).arg(r.Name, what);
}

namespace {

class TRanking {
public:
    TRanking(const QString &typed) : m_typed(FoldName(typed))
    {
        m_words = int(m_typed.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        m_bound = std::max<int>(3, int(m_typed.size()) / 2);
    }

    bool Empty() const { return m_typed.isEmpty(); }

    // A name of a kind, compared whole and in stretches of the typed number
    // of words starting at `firstStart` or later.
    void Offer(const QString &shown, tNameKind kind, int plant, int firstStart)
    {
        const QString folded = FoldName(shown);
        if (folded.isEmpty())
            return;
        const int whole = editDistance(m_typed, folded, m_bound);
        int best = whole;
        // The word starts, then every stretch of as many words as were typed.
        QList<qsizetype> starts{0};
        for (qsizetype i = 0; i < folded.size(); ++i)
            if (folded.at(i) == QLatin1Char(' '))
                starts << i + 1;
        const int words = int(starts.size());
        for (int start = firstStart; best > 0 && start + m_words <= words; ++start) {
            if (start == 0 && m_words == words)
                continue; // the whole name, done above
            const qsizetype from = starts.at(start);
            const qsizetype to = start + m_words < words ? starts.at(start + m_words) - 1 : folded.size();
            best = std::min(best, editDistance(m_typed, QStringView(folded).mid(from, to - from), m_bound));
        }
        if (best > m_bound)
            return;
        const QString key = QString::number(int(kind)) + QLatin1Char('\t') + folded;
        auto it = m_index.constFind(key);
        if (it == m_index.constEnd()) {
            tCandidate c;
            c.name.Name = shown;
            c.name.Distance = best;
            c.name.Kind = kind;
            c.whole = whole;
            c.folded = folded;
            it = m_index.insert(key, int(m_found.size()));
            m_found.push_back(c);
        }
        tRankedName &r = m_found[std::size_t(*it)].name;
        if (plant > 0 && !r.Plants.contains(plant))
            r.Plants.append(plant);
    }

    // Closest first; at equal distance a name that is close as a whole before
    // one close in a part ("Golden Wattle" before "Sydney Golden Wattle").
    QList<tRankedName> Take(int limit)
    {
        std::stable_sort(m_found.begin(), m_found.end(), [](const tCandidate &x, const tCandidate &y) {
            if (x.name.Distance != y.name.Distance)
                return x.name.Distance < y.name.Distance;
            if (x.whole != y.whole)
                return x.whole < y.whole;
            if (x.name.Kind != y.name.Kind)
                return x.name.Kind < y.name.Kind;
            return x.folded < y.folded;
        });
        QList<tRankedName> out;
        for (const tCandidate &c : m_found) {
            if (limit >= 0 && out.size() >= limit)
                break;
            out.append(c.name);
            std::sort(out.last().Plants.begin(), out.last().Plants.end());
        }
        return out;
    }

    int Words() const { return m_words; }

private:
    QString m_typed;
    int m_words = 0;
    int m_bound = 3;
    struct tCandidate {
        tRankedName name;
        int whole = 0; // distance of the whole name (bounded)
        QString folded;
    };
    std::vector<tCandidate> m_found;
    QHash<QString, int> m_index;
};

} // namespace

QList<tRankedName> RankNamesByScan(const TPlantTable &plants, const QString &typed, int limit)
{
    TRanking ranking(typed);
    if (ranking.Empty() || limit == 0)
        return {};
    const int plantStart = ranking.Words() >= 2 ? 0 : 1;
    QString lastGenus;
    for (int p = 1; p <= plants.MaxPlantNo(); ++p) {
        if (!plants.IsValidPlantNo(p))
            continue;
        const tPlantTexts &t = plants.Texts(p);
        // A genus is offered once, however many plants it has.
        if (t.Genus != lastGenus) {
            lastGenus = t.Genus;
            ranking.Offer(t.Genus.trimmed(), tNameKind::Genus, 0, 0);
        }
        ranking.Offer(plants.GetPlantName(p).trimmed(), tNameKind::Plant, p, plantStart);
        for (const QString &common : t.CommonName.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ranking.Offer(common.trimmed(), tNameKind::Common, p, 0);
    }
    return ranking.Take(limit);
}

namespace {

// Sorted distinct texts, each with the names it stands for.
struct tUnitList {
    std::vector<char16_t> Chars;       // the texts back to back
    std::vector<std::uint32_t> Offset; // text i is Chars[Offset[i] .. Offset[i + 1])
    std::vector<std::uint32_t> PostStart;
    // Per text: the name (entry) and the word its stretch starts at; -1 for
    // the whole name.
    std::vector<std::pair<int, int>> Postings;
    std::size_t Longest = 0;

    std::size_t Count() const { return Offset.empty() ? 0 : Offset.size() - 1; }
    std::u16string_view At(std::size_t i) const
    {
        return {Chars.data() + Offset[i], static_cast<std::size_t>(Offset[i + 1] - Offset[i])};
    }
    std::size_t Bytes() const
    {
        return Chars.capacity() * sizeof(char16_t) + Offset.capacity() * 4 + PostStart.capacity() * 4 +
               Postings.capacity() * sizeof(Postings[0]);
    }
};

struct tUnitSource {
    std::u16string Text;
    int Entry = 0;
    int Start = -1;
};

tUnitList makeUnitList(std::vector<tUnitSource> &sources)
{
    std::sort(sources.begin(), sources.end(), [](const tUnitSource &x, const tUnitSource &y) {
        if (x.Text != y.Text)
            return x.Text < y.Text;
        return x.Entry != y.Entry ? x.Entry < y.Entry : x.Start < y.Start;
    });
    tUnitList list;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const tUnitSource &u = sources[i];
        if (i == 0 || u.Text != sources[i - 1].Text) {
            list.Offset.push_back(static_cast<std::uint32_t>(list.Chars.size()));
            list.PostStart.push_back(static_cast<std::uint32_t>(list.Postings.size()));
            list.Chars.insert(list.Chars.end(), u.Text.begin(), u.Text.end());
            list.Longest = std::max(list.Longest, u.Text.size());
        }
        list.Postings.emplace_back(u.Entry, u.Start);
    }
    list.Offset.push_back(static_cast<std::uint32_t>(list.Chars.size()));
    list.PostStart.push_back(static_cast<std::uint32_t>(list.Postings.size()));
    std::vector<tUnitSource>().swap(sources);
    return list;
}

std::u16string toU16(QStringView v) { return {reinterpret_cast<const char16_t *>(v.utf16()), std::size_t(v.size())}; }

// Every texts of a unit list within `d` edits of `typed`, with its exact
// distance. The sorted texts are walked as a tree of their prefixes: a
// prefix shared with the text before reuses its rows of the edit-distance
// table, and once a prefix's row is above d (no longer text can come back
// under it) every text that begins with that prefix is passed over.
template <class Report>
void walkUnits(const tUnitList &list, std::u16string_view typed, int d, Report &&report)
{
    const std::size_t n = list.Count();
    const std::size_t m = typed.size();
    const std::size_t w = m + 1;
    thread_local std::vector<int> rows;
    rows.resize((list.Longest + 1) * w);
    for (std::size_t j = 0; j <= m; ++j)
        rows[j] = int(j);
    std::u16string_view prev;
    std::size_t valid = 0; // rows 0..valid belong to prev's first characters
    std::size_t i = 0;
    while (i < n) {
        const std::u16string_view s = list.At(i);
        std::size_t k = 0;
        const std::size_t same = std::min({valid, s.size(), prev.size()});
        while (k < same && s[k] == prev[k])
            ++k;
        bool passed = false;
        for (; k < s.size(); ++k) {
            // Row r of the table: only cells within d of the diagonal can be
            // d or less (a cell is at least |r - j|); the cell just outside
            // the band on each side holds d + 1 for the next rows to read.
            const std::size_t r = k + 1;
            int *cur = &rows[r * w];
            const int *up = &rows[k * w];
            const int *up2 = k > 0 ? &rows[(k - 1) * w] : nullptr;
            const char16_t c = s[k];
            const char16_t before = k > 0 ? s[k - 1] : 0;
            const std::size_t lo = r > std::size_t(d) ? r - std::size_t(d) : 1;
            const std::size_t hi = std::min(m, r + std::size_t(d));
            cur[0] = int(r);
            int rowMin = cur[0];
            if (lo > 1 && lo - 1 <= m)
                cur[lo - 1] = d + 1;
            for (std::size_t j = lo; j <= hi; ++j) {
                const int cost = c == typed[j - 1] ? 0 : 1;
                int v = std::min({up[j] + 1, cur[j - 1] + 1, up[j - 1] + cost});
                if (up2 && j > 1 && c == typed[j - 2] && before == typed[j - 1])
                    v = std::min(v, up2[j - 2] + 1);
                cur[j] = v;
                rowMin = std::min(rowMin, v);
            }
            if (hi + 1 <= m)
                cur[hi + 1] = d + 1;
            if (rowMin > d) {
                // Past every text that begins with s[0..k]: galloping, since
                // most such runs are short.
                const std::u16string_view prefix = s.substr(0, k + 1);
                const auto begins = [&](std::size_t x) { return list.At(x).substr(0, k + 1) == prefix; };
                std::size_t lo = i;
                std::size_t step = 1;
                std::size_t hi = i + 1;
                while (hi < n && begins(hi)) {
                    lo = hi;
                    step *= 2;
                    hi = std::min(n, hi + step);
                }
                while (hi - lo > 1) {
                    const std::size_t mid = lo + (hi - lo) / 2;
                    if (begins(mid))
                        lo = mid;
                    else
                        hi = mid;
                }
                prev = s;
                valid = k;
                i = hi;
                passed = true;
                break;
            }
        }
        if (passed)
            continue;
        prev = s;
        valid = s.size();
        // The last cell counts only inside the band.
        const std::size_t length = s.size();
        if (length + std::size_t(d) >= m && m + std::size_t(d) >= length) {
            const int dist = rows[length * w + m];
            if (dist <= d)
                report(i, dist);
        }
        ++i;
    }
}

class TClosestNamesIndex : public TPlantTableCache {
public:
    struct tEntry {
        QString Shown;
        QString Folded;
        tNameKind Kind = tNameKind::Plant;
        QList<int> Plants;
    };

    explicit TClosestNamesIndex(const TPlantTable &plants)
    {
        // The names in the order the scan meets them, so each keeps the
        // spelling and the plants the scan would give it.
        QHash<QString, int> seen;
        const auto offer = [&](const QString &shown, tNameKind kind, int plant) {
            const QString folded = FoldName(shown);
            if (folded.isEmpty())
                return;
            const QString key = QString::number(int(kind)) + QLatin1Char('\t') + folded;
            auto it = seen.constFind(key);
            if (it == seen.constEnd()) {
                it = seen.insert(key, int(Entries.size()));
                Entries.push_back(tEntry{shown, folded, kind, {}});
            }
            QList<int> &list = Entries[std::size_t(*it)].Plants;
            if (plant > 0 && (list.isEmpty() || list.last() != plant))
                list.append(plant);
        };
        QString lastGenus;
        for (int p = 1; p <= plants.MaxPlantNo(); ++p) {
            if (!plants.IsValidPlantNo(p))
                continue;
            const tPlantTexts &t = plants.Texts(p);
            if (t.Genus != lastGenus) {
                lastGenus = t.Genus;
                offer(t.Genus.trimmed(), tNameKind::Genus, 0);
            }
            offer(plants.GetPlantName(p).trimmed(), tNameKind::Plant, p);
            for (const QString &common : t.CommonName.split(QLatin1Char(','), Qt::SkipEmptyParts))
                offer(common.trimmed(), tNameKind::Common, p);
        }
        // Whole names, and every stretch of k words by k.
        std::vector<tUnitSource> whole;
        std::vector<std::vector<tUnitSource>> stretches;
        for (std::size_t e = 0; e < Entries.size(); ++e) {
            const QString &f = Entries[e].Folded;
            whole.push_back({toU16(f), int(e), -1});
            QList<qsizetype> starts{0};
            for (qsizetype i = 0; i < f.size(); ++i)
                if (f.at(i) == QLatin1Char(' '))
                    starts << i + 1;
            const int words = int(starts.size());
            if (stretches.size() < std::size_t(words) + 1)
                stretches.resize(std::size_t(words) + 1);
            for (int k = 1; k <= words; ++k)
                for (int start = 0; start + k <= words; ++start) {
                    if (start == 0 && k == words)
                        continue; // the whole name
                    const qsizetype from = starts.at(start);
                    const qsizetype to = start + k < words ? starts.at(start + k) - 1 : f.size();
                    stretches[std::size_t(k)].push_back({toU16(QStringView(f).mid(from, to - from)), int(e), start});
                }
        }
        Whole = makeUnitList(whole);
        for (auto &s : stretches)
            Stretches.push_back(makeUnitList(s));
    }

    std::size_t Bytes() const
    {
        std::size_t n = sizeof(*this) + Whole.Bytes();
        for (const tUnitList &s : Stretches)
            n += s.Bytes();
        for (const tEntry &e : Entries)
            n += sizeof(tEntry) + std::size_t(e.Shown.capacity() + e.Folded.capacity()) * 2 +
                 std::size_t(e.Plants.capacity()) * sizeof(int) + 64;
        return n;
    }

    std::vector<tEntry> Entries;
    tUnitList Whole;
    std::vector<tUnitList> Stretches; // by number of words
};

const TClosestNamesIndex &closestNamesIndex(const TPlantTable &plants)
{
    if (auto *cache = dynamic_cast<const TClosestNamesIndex *>(plants.DerivedCache(pcClosestNames)))
        return *cache;
    auto made = std::make_shared<TClosestNamesIndex>(plants);
    const TClosestNamesIndex &index = *made;
    plants.SetDerivedCache(pcClosestNames, std::move(made));
    return index;
}

} // namespace

std::size_t ClosestNamesIndexBytes(const TPlantTable &plants)
{
    const auto *cache = dynamic_cast<const TClosestNamesIndex *>(plants.DerivedCache(pcClosestNames));
    return cache ? cache->Bytes() : 0;
}

QList<tRankedName> RankNames(const TPlantTable &plants, const QString &typed, int limit)
{
    const QString folded = FoldName(typed);
    if (folded.isEmpty() || limit == 0)
        return {};
    const int words = int(folded.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    const int bound = std::max<int>(3, int(folded.size()) / 2);
    const std::u16string typedText = toU16(folded);
    const TClosestNamesIndex &index = closestNamesIndex(plants);
    // A plant name's stretch may start at its genus only when two words or
    // more were typed (the genus is a name of its own).
    const int plantStart = words >= 2 ? 0 : 1;
    const tUnitList *stretches =
        std::size_t(words) < index.Stretches.size() ? &index.Stretches[std::size_t(words)] : nullptr;

    // Widening the distance step by step: once `limit` names lie within d,
    // no name farther away can be among the closest.
    std::vector<int> best(index.Entries.size(), -1);
    std::vector<int> found;
    for (int d = limit < 0 ? bound : 0; d <= bound; ++d) {
        for (int e : found)
            best[std::size_t(e)] = -1;
        found.clear();
        const auto take = [&](int e, int dist) {
            int &b = best[std::size_t(e)];
            if (b < 0) {
                found.push_back(e);
                b = dist;
            } else {
                b = std::min(b, dist);
            }
        };
        walkUnits(index.Whole, typedText, d, [&](std::size_t u, int dist) {
            for (std::uint32_t q = index.Whole.PostStart[u]; q < index.Whole.PostStart[u + 1]; ++q)
                take(index.Whole.Postings[q].first, dist);
        });
        if (stretches)
            walkUnits(*stretches, typedText, d, [&](std::size_t u, int dist) {
                for (std::uint32_t q = stretches->PostStart[u]; q < stretches->PostStart[u + 1]; ++q) {
                    const auto [e, start] = stretches->Postings[q];
                    const int first = index.Entries[std::size_t(e)].Kind == tNameKind::Plant ? plantStart : 0;
                    if (start >= first)
                        take(e, dist);
                }
            });
        if ((limit >= 0 && int(found.size()) >= limit))
            break;
    }

    struct tCandidate {
        int entry;
        int distance;
        int whole;
    };
    std::vector<tCandidate> candidates;
    candidates.reserve(found.size());
    for (int e : found) {
        const auto &entry = index.Entries[std::size_t(e)];
        candidates.push_back({e, best[std::size_t(e)], editDistance(folded, entry.Folded, bound)});
    }
    std::sort(candidates.begin(), candidates.end(), [&](const tCandidate &x, const tCandidate &y) {
        if (x.distance != y.distance)
            return x.distance < y.distance;
        if (x.whole != y.whole)
            return x.whole < y.whole;
        const auto &a = index.Entries[std::size_t(x.entry)];
        const auto &b = index.Entries[std::size_t(y.entry)];
        if (a.Kind != b.Kind)
            return a.Kind < b.Kind;
        return a.Folded < b.Folded;
    });
    QList<tRankedName> out;
    for (const tCandidate &c : candidates) {
        if (limit >= 0 && out.size() >= limit)
            break;
        const auto &entry = index.Entries[std::size_t(c.entry)];
        tRankedName r;
        r.Name = entry.Shown;
        r.Distance = c.distance;
        r.Kind = entry.Kind;
        r.Plants = entry.Plants;
        out.append(r);
    }
    return out;
}

QList<int> PlantsNamed(const TPlantTable &plants, const QString &name)
{
    QList<int> found;
    const QString wanted = FoldName(name);
    if (wanted.isEmpty())
        return found;
    for (int p = 1; p <= plants.MaxPlantNo(); ++p)
        if (plants.IsValidPlantNo(p) && FoldName(plants.GetPlantName(p)) == wanted)
            found.append(p);
    return found;
}
