#include "core/search/NameRanking.h"

#include "core/db/PlantTable.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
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

QList<tRankedName> RankNames(const TPlantTable &plants, const QString &typed, int limit)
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
