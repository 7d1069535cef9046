// plantora-query why: why a plant is or is not listed by a Normal or Basic
// search with the criteria given as `normal` and `basic` take them.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/CriteriaArgs.h"
#include "cli/QuerySupport.h"

#include "core/search/WhyNot.h"

#include <QJsonArray>
#include <QJsonObject>

QString WhyHelp()
{
    return QStringLiteral(
               "Usage: plantora-query why N|NAME [BOX:LETTERS]... [--all BOX] [sizes] [names] [--basic] [options]\n"
               "Says why the plant N (or the plant named NAME, \"Acacia pycnantha\") is not listed\n"
               "by the Normal Search with these criteria: every filter, box, size and name test it\n"
               "fails, in words, or that it is listed. The match limit plays no part.\n"
               "  --basic           the Basic quick search instead (its boxes and sizes only)\n") +
           CriteriaArgsHelp() + QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query why 12 21:D --height 1m..3m --all-plants\n");
}

int CmdWhy(const QStringList &args, CliContext &ctx)
{
    if (ctx.csv)
        return NoCsvForm(ctx, "why");
    // --basic is looked for before parsing, since LoadCriteria must know which criteria to take;
    // the callback then only consumes it.
    const bool basic = args.contains(QStringLiteral("--basic"));
    TQuerySession s(ctx, "why", args);
    QStringList words;
    // Dashed words and BOX:LETTERS words return 0 so LoadCriteria handles them; every other word
    // is kept as part of the plant's number or name.
    const int rc = LoadCriteria(s, args, basic, [&](const QStringList &a, int &i) {
        const QString &w = a.at(i);
        if (w == QLatin1String("--basic"))
            return 1;
        if (w.startsWith(QLatin1String("--")) || w.contains(QLatin1Char(':')))
            return 0;
        words << w;
        return 1;
    });
    if (rc != ExitOk)
        return rc;
    if (words.isEmpty())
        return s.BadArgument(QStringLiteral("name a plant by number or name"));
    const QString typed = words.join(QLatin1Char(' '));
    // The typed text names a number or a name, and it may match several plants; each is explained
    // in turn.
    const QList<int> plants = WhyPlantsFor(s.Database().Plants(), typed);
    if (plants.isEmpty())
        return s.BadArgument(QStringLiteral("no plant named \"%1\"").arg(typed));

    QJsonArray list;
    for (int plant : plants) {
        // In text form each plant's lines are written at once; the JSON list is only gathered
        // here.
        const tWhyResult r = WhyNotListed(s.Run(), basic ? skBasic : skNormal, plant);
        if (!ctx.json) {
            for (const QString &line : r.Lines())
                ctx.out << line << "\n";
            continue;
        }
        QJsonArray reasons;
        for (const tWhyReason &w : r.reasons) {
            QJsonObject o{{QStringLiteral("kind"), tWhyResult::KindKey(w.kind)}, {QStringLiteral("text"), w.text}};
            // The box is added only for reasons tied to one box.
            if (!w.box.isEmpty())
                o.insert(QStringLiteral("box"), w.box);
            reasons.append(o);
        }
        // The description flag character goes out as a one-character string.
        list.append(QJsonObject{{QStringLiteral("number"), r.plant},
                                {QStringLiteral("name"), r.name},
                                {QStringLiteral("listed"), r.Listed()},
                                {QStringLiteral("description"), r.descrNo},
                                {QStringLiteral("descriptionFlag"), QString(QLatin1Char(r.descFlag))},
                                {QStringLiteral("reasons"), reasons}});
    }
    // The JSON document is written once, after every plant is explained.
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("why"));
        doc.insert(QStringLiteral("search"), basic ? QStringLiteral("basic") : QStringLiteral("normal"));
        doc.insert(QStringLiteral("plants"), list);
        WriteJson(ctx, doc);
    }
    return ExitOk;
}
