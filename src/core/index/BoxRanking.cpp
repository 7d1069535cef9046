/*
 * RankBoxes takes the live counts of one search kind and skips boxes that are missing, exclusion
 * boxes or already touched. It then drops boxes whose items cannot split the listed plants, scores
 * the rest with ExpectedPlantsLeft, names them with BoxDisplayName and sorts them best first.
 * RankNextBoxes first gets the counts from the criteria index, and BoxRankLine formats a single
 * result for display.
 */
#include "core/index/BoxRanking.h"

#include <algorithm>

namespace {

// A cleared item 0 counts as touched, as does any other item that is set.
bool touched(const TCriteriaBox &box)
{
    if (!box.IsSet(0))
        return true;
    for (int n = 1; n < box.Count(); ++n)
        if (box.IsSet(n))
            return true;
    return false;
}

QString groupCaption(const tCriteriaBoxInfo *info)
{
    QString g = QString::fromLatin1(info->group);
    g.replace(QLatin1String("&&"), QLatin1String("&"));
    return g;
}

} // namespace

double ExpectedPlantsLeft(const std::vector<int> &itemCounts, int withoutData, int listed)
{
    // Items of 30 and 10 plants with none without data and 40 listed give (900+100)/40 = 25;
    // adding 10 plants without data with 50 listed gives (900+100+500)/50 = 30.
    double squares = static_cast<double>(withoutData) * listed;
    double weight = withoutData;
    for (int c : itemCounts) {
        squares += static_cast<double>(c) * c;
        weight += c;
    }
    // With no plants at all, the figure equals listed, so the box is never ranked.
    return weight > 0 ? squares / weight : listed;
}

QString BoxDisplayName(const TCriteriaBoxes &boxes, std::uint8_t code, tSearchKind kind)
{
    const tCriteriaBoxInfo *info = CriteriaBoxInfo(code);
    // A code with no box info is shown as two hex digits.
    if (!info)
        return QString::asprintf("%02X", code);
    // The caption the box has on the page it is ticked on.
    const bool basic = kind == skBasic;
    const QString group = basic ? BasicBoxCaption(code) : groupCaption(info);
    bool shared = false;
    // The Basic page compares captions among its twin codes, while other pages compare page and
    // group with every description box.
    if (basic) {
        for (std::uint8_t other : kBasicTwinCodes)
            shared = shared || (other != code && BasicBoxCaption(other) == group);
    } else {
        for (std::uint8_t other : DescrBoxCodes) {
            const tCriteriaBoxInfo *o = CriteriaBoxInfo(other);
            shared = shared ||
                     (other != code && o && qstrcmp(o->page, info->page) == 0 && qstrcmp(o->group, info->group) == 0);
        }
    }
    const TCriteriaBox *box = boxes.Box(code);
    if (!shared || !box || box->Count() < 2)
        return group;
    // This takes up to two item texts from item 1 onward and adds "..." when more follow; a box of
    // 5 items reads "Group (A, B, ...)".
    QStringList items;
    for (int n = 1; n < box->Count() && items.size() < 2; ++n)
        items << box->ItemText(n).trimmed();
    if (box->Count() > 3)
        items << QStringLiteral("...");
    return QStringLiteral("%1 (%2)").arg(group, items.join(QStringLiteral(", ")));
}

std::vector<tBoxRank> RankBoxes(const tLiveCounts &counts, const TCriteriaBoxes &boxes, tSearchKind kind)
{
    std::vector<tBoxRank> out;
    if (!counts.valid || counts.matches <= 0)
        return out;
    for (const tBoxCounts &bc : counts.boxes) {
        const TCriteriaBox *box = boxes.Box(bc.code);
        if (!box || box->IsExclusion() || touched(*box))
            continue;
        tBoxRank r;
        r.code = bc.code;
        r.listed = counts.matches;
        r.withoutData = bc.withoutData;
        // Item 0 is left out because it is not the group of any answer.
        std::vector<int> items(bc.items.begin() + (bc.items.empty() ? 0 : 1), bc.items.end());
        for (int c : items) {
            if (c > 0)
                ++r.groups;
            r.largestGroup = std::max(r.largestGroup, c);
        }
        // No listed plant has data, or every answer would leave them all.
        if (r.groups == 0 || (r.largestGroup >= r.listed && r.withoutData == 0 && r.groups == 1))
            continue;
        r.expectedLeft = ExpectedPlantsLeft(items, r.withoutData, r.listed);
        // A box that is not expected to reduce the list is not worth asking.
        if (r.expectedLeft >= r.listed)
            continue;
        r.name = BoxDisplayName(boxes, bc.code, kind);
        if (kind == skBasic)
            r.page = QStringLiteral("Basic");
        else if (const tCriteriaBoxInfo *info = CriteriaBoxInfo(bc.code))
            r.page = QString::fromLatin1(info->page);
        out.push_back(std::move(r));
    }
    // Stable: equal figures keep the box order of the pages.
    std::stable_sort(out.begin(), out.end(),
                     [](const tBoxRank &a, const tBoxRank &b) { return a.expectedLeft < b.expectedLeft; });
    return out;
}

std::vector<tBoxRank> RankNextBoxes(TCriteriaIndex &index, TSearchRun &run, tSearchKind kind,
                                    const TCriteriaBoxes &boxes, const TSizeCriteria &sizes, bool *valid)
{
    const tLiveCounts counts = index.Counts(run, kind, boxes, sizes);
    // valid is reported even when the ranking comes back empty, so a caller can tell "no useful
    // box" from "no answer".
    if (valid)
        *valid = counts.valid;
    return RankBoxes(counts, boxes, kind);
}

QString BoxRankLine(const tBoxRank &rank)
{
    return QStringLiteral("%1 \u2014 %2 plants in groups of at most %3")
        .arg(rank.name)
        .arg(rank.listed)
        .arg(rank.largestGroup);
}
