/*
 * Writes the URL a site's web lookup would open for one plant, without opening it. The arguments
 * are a site and a plant number, plus --taxon taken through the own-flag callback of
 * TakeArguments; the database is loaded only after they are checked. The site decides how the URL
 * is built: a fixed page, the plant's ACRA id, its APNI id, or the site's template filled with the
 * plant name read back from the Summary List leader line. An empty URL is reported as a data
 * error.
 */
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/db/PlantDatabase.h"
#include "core/search/SummaryList.h"
#include "core/web/WebSites.h"

#include <QJsonObject>

// One help line per entry of the site table: its index padded to width 2, its stored name and its
// list entry.
QString UrlHelp()
{
    QString sites;
    for (int i = 0; i < kWebSiteCount; ++i)
        sites += QStringLiteral("  %1  %2 (%3)\n")
                     .arg(i, 2)
                     .arg(QLatin1String(kWebSites[std::size_t(i)].valueName), QLatin1String(kWebSites[std::size_t(i)].listEntry));
    return QStringLiteral("Usage: plantora-query url SITE N [--taxon]\n"
                          "Writes the URL the web lookup of SITE opens for plant N, without opening it.\n"
                          "SITE is a number, a stored name or a list entry of the sites:\n") +
           sites +
           QStringLiteral("The ACRA site takes the plant's ACRA id; APNI with --taxon the plant's APNI id;\n"
                          "the portals and the soil pH guide are fixed pages.\n"
                          "  --json              the site, plant and URL as data\n"
                          "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

// The URL a lookup of the Selected Plant page opens for a plant, with the
// plant's name read back from its leader line as the page reads it.
int CmdUrl(const QStringList &args, CliContext &ctx)
{
    TQuerySession session(ctx, "url", args);
    bool taxon = false;
    QStringList words;
    // The callback sees only arguments TakeFlag did not take; it consumes --taxon (returns 1) and
    // returns 0 for all else, which then become words or unknown options.
    if (const int rc = session.TakeArguments(args, words,
                                             [&](const QStringList &a, int &i) {
                                                 if (a.at(i) != QLatin1String("--taxon"))
                                                     return 0;
                                                 taxon = true;
                                                 return 1;
                                             });
        rc != ExitOk)
        return rc;
    if (words.size() != 2)
        return session.BadArgument(QStringLiteral("name a site and a plant number"));
    tWebSite site{};
    bool ok = false;
    // A site word that parses as a number must be a valid index; an out-of-range number is refused
    // without trying it as a name, so "99" is never looked up by name.
    const int index = words[0].toInt(&ok);
    if (ok && index >= 0 && index < kWebSiteCount)
        site = tWebSite(index);
    else if (ok || !WebSiteByName(words[0], site))
        return session.BadArgument(QStringLiteral("not a site: ") + words[0]);
    // Only the sign is checked here; whether the plant exists is checked after the load.
    const int plant = words[1].toInt(&ok);
    if (!ok || plant <= 0)
        return session.BadArgument(QStringLiteral("not a plant number: ") + words[1]);
    if (taxon && site != tWebSite::Apni)
        return session.BadArgument(QStringLiteral("--taxon goes with the APNI site"));

    // Unlike similar and why, CSV is refused only after the arguments passed their checks.
    if (ctx.csv)
        return NoCsvForm(ctx, "url");
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    TPlantDatabase &db = session.Database();
    if (!db.IsValidPlantNo(plant))
        return session.BadArgument(QStringLiteral("no plant #%1 in the database").arg(plant));

    const QString templ = QString::fromLatin1(WebSiteEntry(site).url);
    QString url;
    switch (site) {
    case tWebSite::AnbgPortal:
    case tWebSite::AnbgDatabases:
    case tWebSite::SoilPh:
        url = templ;
        break;
    case tWebSite::Acra:
        url = AcraUrl(templ, db.GetACRAtaxon(plant));
        break;
    // Every other site, APNI included, fills the site's template.
    default:
        if (taxon) {
            url = ApniTaxonUrl(templ, db.GetAPNItaxon(plant));
        } else {
            char flag = ' ';
            int descrNo = 0;
            // Only the description flag is used afterwards, to build the plant's leader line.
            db.GetBestDescrNumber(plant, true, descrNo, flag);
            // The name is read back from the leader line, so the URL carries the spelling the
            // Summary List shows.
            const tPlantInfo info = session.Summary().ExtractLeaderData(session.Summary().LeaderLine(plant, flag));
            const tFilledUrl f = FillWebTemplate(templ, info.PlantName);
            // An unusable fill leaves the URL empty, which the check below reports.
            if (f.usable)
                url = f.url;
        }
        break;
    }
    if (url.isEmpty())
        return session.DataError(QStringLiteral("no lookup of %1 for plant #%2").arg(QLatin1String(WebSiteEntry(site).listEntry)).arg(plant));
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("url"));
        doc.insert(QStringLiteral("site"), QLatin1String(WebSiteEntry(site).valueName));
        doc.insert(QStringLiteral("plant"), plant);
        doc.insert(QStringLiteral("url"), url);
        WriteJson(ctx, doc);
        return ExitOk;
    }
    ctx.out << url << "\n";
    return ExitOk;
}
