#include "core/search/NameRanking.h"

#include "core/db/PlantTable.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

QString FoldDiacritics(const QString &text)
{
    // Plain ASCII, as most names are, has nothing to remove.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text;
    // Decomposed, an accented letter is its base letter followed by marks.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out += c;
    }
    return out;
}

QString FoldName(const QString &text)
{
    QString t = FoldDiacritics(text).toLower();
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

// Every name the ranking considers, in the order the table gives them: per
// valid plant in number order its genus (once per run of plants of the same
// genus, however many plants it has), its whole name and each of its
// comma-separated common names, all trimmed. The scan and the index are both
// fed from here, so they cannot disagree on what a candidate is.
template <class Visit>
void visitNameCandidates(const TPlantTable &plants, Visit &&visit)
{
    QString lastGenus;
    for (int p = 1; p <= plants.MaxPlantNo(); ++p) {
        if (!plants.IsValidPlantNo(p))
            continue;
        const tPlantTexts &t = plants.Texts(p);
        if (t.Genus != lastGenus) {
            lastGenus = t.Genus;
            visit(t.Genus.trimmed(), tNameKind::Genus, 0);
        }
        visit(plants.GetPlantName(p).trimmed(), tNameKind::Plant, p);
        for (const QString &common : t.CommonName.split(QLatin1Char(','), Qt::SkipEmptyParts))
            visit(common.trimmed(), tNameKind::Common, p);
    }
}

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
    visitNameCandidates(plants, [&](const QString &shown, tNameKind kind, int plant) {
        ranking.Offer(shown, kind, plant, kind == tNameKind::Plant ? plantStart : 0);
    });
    return ranking.Take(limit);
}

namespace {

// Distinct texts, each with the names it stands for, kept as a tree of
// their prefixes laid out in depth-first order: a node is one character at
// one depth, a text's last character marks its node, and each node knows
// where its subtree ends. A walk then reads the nodes front to back and
// passes over a subtree by one jump, without comparing texts.
struct tUnitList {
    struct tNode {
        char16_t Char = 0;
        std::uint16_t Depth = 0;  // the prefix's length; kEnds set when a text ends here
        std::uint32_t Next = 0;   // the node after this one's subtree
        std::uint32_t Text = 0;   // the first text of the subtree (the one ending here, if any)
    };
    static constexpr std::uint16_t kEnds = 0x8000;

    std::vector<tNode> Nodes;
    std::vector<std::uint32_t> PostStart; // postings of text t: PostStart[t] .. PostStart[t + 1]
    // Per posting: the name (entry) and the word its stretch starts at; -1
    // for the whole name.
    std::vector<std::pair<int, int>> Postings;
    std::size_t Longest = 0;

    std::size_t Bytes() const
    {
        return Nodes.capacity() * sizeof(tNode) + PostStart.capacity() * 4 + Postings.capacity() * sizeof(Postings[0]);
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
    std::vector<std::uint32_t> open; // the nodes of the current path, by depth - 1
    const std::u16string *before = nullptr;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const tUnitSource &u = sources[i];
        if (u.Text.empty() || u.Text.size() >= tUnitList::kEnds)
            continue;
        if (!before || u.Text != *before) {
            std::size_t common = 0;
            if (before)
                while (common < before->size() && common < u.Text.size() && (*before)[common] == u.Text[common])
                    ++common;
            // Sorted and distinct: the text before is never longer than the
            // common part and ends inside it, so this text adds nodes.
            while (open.size() > common) {
                list.Nodes[open.back()].Next = static_cast<std::uint32_t>(list.Nodes.size());
                open.pop_back();
            }
            const auto text = static_cast<std::uint32_t>(list.PostStart.size());
            for (std::size_t k = common; k < u.Text.size(); ++k) {
                open.push_back(static_cast<std::uint32_t>(list.Nodes.size()));
                list.Nodes.push_back({u.Text[k], static_cast<std::uint16_t>(k + 1), 0, text});
            }
            list.Nodes[open.back()].Depth |= tUnitList::kEnds;
            list.PostStart.push_back(static_cast<std::uint32_t>(list.Postings.size()));
            list.Longest = std::max(list.Longest, u.Text.size());
            before = &u.Text;
        }
        list.Postings.emplace_back(u.Entry, u.Start);
    }
    for (std::uint32_t n : open)
        list.Nodes[n].Next = static_cast<std::uint32_t>(list.Nodes.size());
    list.PostStart.push_back(static_cast<std::uint32_t>(list.Postings.size()));
    list.Nodes.shrink_to_fit();
    std::vector<tUnitSource>().swap(sources);
    return list;
}

std::u16string toU16(QStringView v) { return {reinterpret_cast<const char16_t *>(v.utf16()), std::size_t(v.size())}; }

// Every text of a unit list within `d` edits of `typed`, with its exact
// distance. The tree is walked depth first; a node's row of the
// edit-distance table is made from its parent's, which is the row last made
// one level up. Once a node's row is above d (no longer text can come back
// under it) its whole subtree is passed over.
template <class Report>
void walkUnits(const tUnitList &list, std::u16string_view typed, int d, Report &&report)
{
    const std::size_t m = typed.size();
    const std::size_t w = m + 1;
    const std::size_t band = std::size_t(d);
    thread_local std::vector<int> rows;
    thread_local std::vector<char16_t> path;
    rows.resize((list.Longest + 1) * w);
    path.resize(list.Longest + 1);
    for (std::size_t j = 0; j <= m; ++j)
        rows[j] = int(j);
    const tUnitList::tNode *nodes = list.Nodes.data();
    const std::size_t n = list.Nodes.size();
    std::size_t i = 0;
    while (i < n) {
        const tUnitList::tNode &node = nodes[i];
        const std::size_t r = node.Depth & ~tUnitList::kEnds;
        const char16_t c = node.Char;
        path[r] = c;
        // Row r of the table: only cells within d of the diagonal can be d
        // or less (a cell is at least |r - j|); the cell just outside the
        // band on each side holds d + 1 for the next rows to read.
        int *cur = &rows[r * w];
        const int *up = cur - w;
        const std::size_t lo = r > band ? r - band : 1;
        const std::size_t hi = std::min(m, r + band);
        cur[0] = int(r);
        int rowMin = r <= band ? int(r) : d + 1;
        if (lo > 1 && lo - 1 <= m)
            cur[lo - 1] = d + 1;
        if (r > 1) {
            const int *up2 = up - w;
            const char16_t before = path[r - 1];
            for (std::size_t j = lo; j <= hi; ++j) {
                int v = std::min(std::min(up[j], cur[j - 1]) + 1, up[j - 1] + (c == typed[j - 1] ? 0 : 1));
                if (j > 1 && c == typed[j - 2] && before == typed[j - 1])
                    v = std::min(v, up2[j - 2] + 1);
                cur[j] = v;
                rowMin = std::min(rowMin, v);
            }
        } else {
            for (std::size_t j = lo; j <= hi; ++j) {
                const int v = std::min(std::min(up[j], cur[j - 1]) + 1, up[j - 1] + (c == typed[j - 1] ? 0 : 1));
                cur[j] = v;
                rowMin = std::min(rowMin, v);
            }
        }
        if (hi + 1 <= m)
            cur[hi + 1] = d + 1;
        if (rowMin > d) {
            i = node.Next;
            continue;
        }
        // The last cell counts only inside the band.
        if ((node.Depth & tUnitList::kEnds) && r + band >= m && m + band >= r) {
            const int dist = cur[m];
            if (dist <= d)
                report(std::size_t(node.Text), dist);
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
        visitNameCandidates(plants, offer);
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
    // no name farther away can be among the closest. A walk within d finds
    // every name within a smaller distance too, and costs about as much as
    // all the narrower walks together, so the first steps are taken two at
    // a time.
    thread_local std::vector<int> best;
    thread_local std::vector<int> found;
    for (int e : found)
        best[std::size_t(e)] = -1;
    found.clear();
    best.resize(index.Entries.size(), -1);
    for (int d = limit < 0 ? bound : std::min(2, bound);; d = std::min(bound, d + (d < 4 ? 2 : 1))) {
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
        if ((limit >= 0 && int(found.size()) >= limit) || d >= bound)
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
