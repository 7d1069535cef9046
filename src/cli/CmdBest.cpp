// plantora-query best: the criteria boxes not used yet, best question first.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/CriteriaArgs.h"
#include "cli/QuerySupport.h"

#include "core/index/BoxRanking.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Two upper-case hex digits: code 33 gives "21", the form used in the example 21:D.
QString codeText(std::uint8_t code) { return QString::asprintf("%02X", code); }

} // namespace

QString BestHelp()
{
    return QStringLiteral("Usage: plantora-query best [BOX:LETTERS]... [--all BOX]... [sizes] [names] [--basic] [options]\n"
                          "The criteria boxes not used yet, best question first: each ranked by the number\n"
                          "of plants you can expect to have left after ticking one of its items, the\n"
                          "plants the search lists now spread over the items as the live counts show\n"
                          "them. A plant without data in a box matches none of its items; a box gains\n"
                          "nothing for it. Each line gives the expected plants left, the items that\n"
                          "would leave plants, the largest group and the plants without data.\n"
                          "  --basic           the Basic page and its nine boxes\n") +
           CriteriaArgsHelp() + QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query best 21:D --json\n");
}

// Loads the criteria from the arguments, ranks the boxes not used yet and writes them as text or
// JSON; --csv is refused before anything is loaded.
int CmdBest(const QStringList &args, CliContext &ctx)
{
    if (ctx.csv)
        return NoCsvForm(ctx, "best");
    const bool basic = args.contains(QStringLiteral("--basic"));
    TQuerySession s(ctx, "best", args);
    // The callback returns 1 to mark --basic as handled, so LoadCriteria does not reject it, and 0
    // to leave any other argument to LoadCriteria. The flag itself was already read with contains.
    const int rc = LoadCriteria(s, args, basic, [](const QStringList &a, int &i) {
        return a.at(i) == QLatin1String("--basic") ? 1 : 0;
    });
    if (rc != ExitOk)
        return rc;
    bool valid = false;
    const tSearchKind kind = basic ? skBasic : skNormal;
    // RankNextBoxes sets valid. When valid is false, the ranking is discarded and the command ends
    // with a data error.
    const std::vector<tBoxRank> ranked = RankNextBoxes(s.Index(), s.Run(), kind, s.Boxes(), s.Sizes(), &valid);
    if (!valid)
        return s.DataError(QStringLiteral("the criteria index cannot answer for VGDESCR as it is now"));
    // The count listed now uses the same run, kind, boxes and sizes as the ranking.
    const int listed = s.Index().Counts(s.Run(), kind, s.Boxes(), s.Sizes()).matches;
    if (!ctx.json) {
        ctx.out << "Listed now: " << listed << "\n";
        if (ranked.empty())
            ctx.out << "No box left that would split these plants.\n";
        // Lines are numbered from 1 in ranked order, and expectedLeft is shown with one decimal,
        // e.g. 7.268 as 7.3.
        int n = 0;
        for (const tBoxRank &r : ranked)
            ctx.out << QStringLiteral("%1. %2  %3  %4 left; %5 groups of at most %6; %7 without data\n")
                           .arg(++n)
                           .arg(codeText(r.code), r.name)
                           .arg(r.expectedLeft, 0, 'f', 1)
                           .arg(r.groups)
                           .arg(r.largestGroup)
                           .arg(r.withoutData);
        ctx.out.flush();
        return ExitOk;
    }
    QJsonArray list;
    // expectedLeft is rounded to two decimals: 7.268 times 100 is 726.8, which rounds to 727, and
    // dividing by 100 gives 7.27. Each entry also carries the same one-line text BoxRankLine
    // makes.
    for (const tBoxRank &r : ranked)
        list.append(QJsonObject{{QStringLiteral("code"), codeText(r.code)},
                                {QStringLiteral("name"), r.name},
                                {QStringLiteral("page"), r.page},
                                {QStringLiteral("expectedLeft"), std::round(r.expectedLeft * 100) / 100},
                                {QStringLiteral("groups"), r.groups},
                                {QStringLiteral("largestGroup"), r.largestGroup},
                                {QStringLiteral("withoutData"), r.withoutData},
                                {QStringLiteral("line"), BoxRankLine(r)}});
    // The boxes array keeps the ranked order, best question first.
    QJsonObject doc = JsonEnvelope(QStringLiteral("best"));
    doc.insert(QStringLiteral("kind"), basic ? QStringLiteral("basic") : QStringLiteral("normal"));
    doc.insert(QStringLiteral("listed"), listed);
    doc.insert(QStringLiteral("boxes"), list);
    WriteJson(ctx, doc);
    return ExitOk;
}

