// plantora-query similar: the plants most like one, best first.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/index/BoxRanking.h"
#include "core/index/PlantSimilarity.h"
#include "core/info/PlantCompare.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Two upper-case hex digits with a leading zero, so code 5 is written "05" and code 171 "AB";
// WriteSummary writes the codes of withoutData in the same form.
QString codeText(std::uint8_t code) { return QString::asprintf("%02X", code); }

// Each box code becomes an object of its hex code and display name, kept in the order of codes; an
// empty codes list gives an empty array.
QJsonArray boxList(const TCriteriaBoxes &boxes, const std::vector<std::uint8_t> &codes)
{
    QJsonArray out;
    for (std::uint8_t c : codes)
        out.append(QJsonObject{{QStringLiteral("code"), codeText(c)}, {QStringLiteral("name"), BoxDisplayName(boxes, c)}});
    return out;
}

} // namespace

// The --limit described here is the length of the answer, which CmdSimilar reads itself, not the
// shared match limit of TakeFlag.
QString SimilarHelp()
{
    return QStringLiteral("Usage: plantora-query similar N [--limit K] [--json] [options]\n"
                          "The plants most like plant N, best first (K of them, 20 unless --limit says).\n"
                          "Each box of the criteria pages that either plant has data in scores the share\n"
                          "of their items the two have in common (a box only one of them has data in\n"
                          "scores 0); height and width score by how near their size classes stand. The\n"
                          "similarity is the mean of those scores. Only plants the plant filters pass\n"
                          "are offered: in sales mode with Show Sales Plants Only, plants for sale.\n"
                          "  --limit K       the K most similar plants (here not the match limit)\n"
                          "  --old           also old names       --all-plants   also plants not for sale\n"
                          "  --no-best       each plant's own description, not the best related one\n"
                          "Example: plantora-query similar 2 --limit 5 --all-plants\n");
}

// Checks the arguments before loading anything, asks SimilarPlants for the answer through the
// criteria index, and writes it as text or JSON; exit 2 for bad arguments, 1 for a failed load or
// an answer other than Ok.
int CmdSimilar(const QStringList &args, CliContext &ctx)
{
    // CSV is refused before the arguments are parsed, so --csv gives this complaint even when the
    // other arguments are wrong.
    if (ctx.csv)
        return NoCsvForm(ctx, "similar");
    TQuerySession s(ctx, "similar", args);
    // Length of the answer when --limit is not given.
    int limit = 20;
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        // --limit is the answer's length here, so it is taken before the shared flags.
        if (args.at(i) == QLatin1String("--limit")) {
            bool ok = false;
            // When --limit is the last argument, limit becomes 0 and ok stays false, so the check
            // below refuses it; otherwise ++i consumes the value, so it is never taken as a plant
            // word. "--limit 0" and "--limit x" are refused too.
            limit = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            if (!ok || limit < 1)
                return s.BadArgument(QStringLiteral("--limit needs a number of at least 1"));
            continue;
        }
        // Negative means TakeFlag has already complained and -taken is the exit code; positive
        // means it consumed the flag (and any value, by moving i); zero means it is not a shared
        // flag.
        const int taken = s.TakeFlag(args, i);
        if (taken < 0)
            return -taken;
        if (taken > 0)
            continue;
        // Whatever is left is the plant's words, unless it is a dashed option that neither loop
        // branch knows.
        if (args.at(i).startsWith(QLatin1String("--")))
            return s.BadArgument(QStringLiteral("unknown option ") + args.at(i));
        words << args.at(i);
    }
    bool ok = false;
    // The words are joined back into one text for ParsePlantNumbers; "2" gives one number and
    // passes, while "2 3" gives two and is refused below.
    const QList<int> numbers = ParsePlantNumbers(words.join(QLatin1Char(' ')), &ok);
    if (!ok || numbers.size() != 1)
        return s.BadArgument(QStringLiteral("name one plant by number: similar 2"));
    // The database is loaded only once the arguments are known to be good, so a bad argument never
    // costs a load.
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    const int plant = numbers.first();
    // Index() applies the flags first and then returns either the resident index (when its size
    // factors match) or the session's own, loaded once.
    TCriteriaIndex &index = s.Index();
    const tSimilarAnswer a = SimilarPlants(index, s.Run(), plant, limit);
    // Each failure of the answer turns into a data error with its own message; only Ok goes on to
    // the output.
    switch (a.result) {
    case tSimilarResult::Ok:
        break;
    case tSimilarResult::NoPlant:
        return s.DataError(QStringLiteral("there is no plant #%1").arg(plant));
    case tSimilarResult::NoDescription:
        return s.DataError(QStringLiteral("plant #%1 has no description to compare").arg(plant));
    case tSimilarResult::NoIndex:
        return s.DataError(QStringLiteral("the criteria index cannot answer for VGDESCR as it is now"));
    }
    const TPlantTable &t = s.Database().Plants();
    if (!ctx.json) {
        // Text form: one header line with the plant's number, name and how many plants were
        // compared, then two lines for each similar plant.
        ctx.out << QStringLiteral("Plants like #%1 %2 (%3 compared):\n").arg(plant).arg(t.GetPlantName(plant)).arg(a.compared);
        for (const tSimilarPlant &p : a.plants) {
            // The similarity is padded to width 4 and the number left-aligned in 6 columns, so the
            // names line up in one column.
            ctx.out << QStringLiteral("%1  #%2  %3\n")
                           .arg(SimilarityText(p.score), 4)
                           .arg(p.plant, -6)
                           .arg(t.GetPlantName(p.plant));
            // The differing boxes are named only when there are any; the matching boxes are only
            // counted.
            ctx.out << "        same in " << p.same.size() << " boxes; differs in " << p.differ.size()
                    << (p.differ.empty() ? QString() : QStringLiteral(": ") + BoxNames(s.Boxes(), p.differ)) << "\n";
        }
        // The stream is flushed before returning, so the output is complete even if the process
        // ends right after.
        ctx.out.flush();
        return ExitOk;
    }
    QJsonArray list;
    for (const tSimilarPlant &p : a.plants)
        list.append(QJsonObject{{QStringLiteral("number"), p.plant},
                                {QStringLiteral("name"), t.GetPlantName(p.plant)},
                                {QStringLiteral("description"), p.descrNo},
                                {QStringLiteral("similarity"), std::round(p.score * 10000) / 10000},
                                {QStringLiteral("same"), boxList(s.Boxes(), p.same)},
                                {QStringLiteral("differs"), boxList(s.Boxes(), p.differ)}});
    // The envelope carries the compared plant, the description number the answer used for it and
    // the compared count, besides the list.
    QJsonObject doc = JsonEnvelope(QStringLiteral("similar"));
    doc.insert(QStringLiteral("plant"),
               QJsonObject{{QStringLiteral("number"), plant}, {QStringLiteral("name"), t.GetPlantName(plant)}});
    doc.insert(QStringLiteral("description"), a.descrNo);
    doc.insert(QStringLiteral("compared"), a.compared);
    doc.insert(QStringLiteral("plants"), list);
    WriteJson(ctx, doc);
    return ExitOk;
}
