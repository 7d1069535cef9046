// plantora-query growers: the grower list, or what given growers offer.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/base/StatusHost.h"
#include "core/search/GrowerList.h"
#include "core/search/NumberList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Boxes of the listings go to stderr; any of them makes the run a data error.
class TErrHost : public TStatusHost {
public:
    // Only a reference to the stream is kept, so the stream must outlive the host; here both
    // belong to CmdGrowers' call.
    explicit TErrHost(QTextStream &err) : m_err(err) {}
    void ErrorBox(const QString &text, int) override
    {
        m_err << "plantora-query growers: " << text << "\n";
        // Each box adds to the count, and CmdGrowers returns ExitDataError whenever the count is
        // above zero, even after its output has been written.
        ++errors;
    }
    int errors = 0;

private:
    QTextStream &m_err;
};

// Keeps the text of every appended grower line in arrival order. Clear empties the list, and
// HasText reports whether any line is held.
class TLinesSink : public TGrowerSink {
public:
    void Clear() override { lines.clear(); }
    bool HasText() const override { return !lines.isEmpty(); }
    void Append(const tGrowerLine &line) override { lines << line.Text; }
    QStringList lines;
};

} // namespace

QString GrowersHelp()
{
    return QStringLiteral(
        "Usage: plantora-query growers [LIST...] [--json]\n"
        "Without a list: the registered growers by number, as the supplier dialog lists\n"
        "them. With a list (as on the Growers page: \"1, 20#10 ; 10..19 & 21->29\", ALL):\n"
        "the plants each valid, active grower offers, as the Log/Errors page lists them:\n"
        "plant number, count offered (\"^\": at two or more prices) and name, in name order.\n"
        "  --json          growers: number, title, valid, active; with a list also their plants\n"
        "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

// With no words it lists every grower. With a number list it lists the plants of each grower that
// is both marked valid and active. Both forms finish with the same error-box check.
int CmdGrowers(const QStringList &args, CliContext &ctx)
{
    TQuerySession session(ctx, "growers", args);
    QStringList words;
    if (const int rc = session.TakeArguments(args, words); rc != ExitOk)
        return rc;
    // CSV is refused before the database is loaded, so the refusal costs no load.
    if (ctx.csv)
        return NoCsvForm(ctx, "growers");
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    TPlantDatabase &db = session.Database();
    TErrHost host(ctx.err);
    TGrowerList list(db, &host);
    // A missing titles file and a list whose suppliers are not OK both end the run as a data error
    // before any output.
    if (!list.LoadTitles(TGrowerList::TitlesFile(db.DatabaseFolder())) || !list.IsSuppliersOK())
        return session.DataError(QStringLiteral("no grower titles (VGtitles.dat) in the database folder"));

    if (words.isEmpty()) {
        if (ctx.json) {
            QJsonArray growers;
            // Growers are numbered from 1 to GetGrowerCount inclusive.
            for (int g = 1; g <= list.GetGrowerCount(); ++g)
                growers.append(QJsonObject{{"grower", g},
                                           {"title", list.GetGrowerName(g).mid(2)},
                                           {"valid", list.IsValidGrower(g)},
                                           {"active", list.IsActiveGrower(g)}});
            QJsonObject doc = JsonEnvelope(QStringLiteral("growers"));
            doc.insert(QStringLiteral("growers"), growers);
            WriteJson(ctx, doc);
        } else {
            for (const QString &line : list.Titles())
                ctx.out << line << "\n";
        }
        return host.errors ? ExitDataError : ExitOk;
    }

    const int count = list.GetGrowerCount();
    // The words are joined with spaces, so a list split over several arguments parses as one. ALL
    // is expanded against the grower count before the ranges are read.
    const QString text = ExpandAllInNumberList(words.join(QLatin1Char(' ')), count);
    // The vector has count+1 entries so a grower number indexes it directly; entry 0 is never
    // used.
    std::vector<bool> marked(static_cast<std::size_t>(count) + 1, false);
    // Overlapping ranges mark the same grower once. Growers that IsValidGrower rejects are never
    // marked, whatever the list says.
    for (const tNumberRange &r : NumberListRanges(text, count))
        for (int g = r.First; g <= r.Last; ++g)
            if (list.IsValidGrower(g))
                marked[static_cast<std::size_t>(g)] = true;

    TLinesSink sink;
    QJsonArray growers;
    // Output follows grower number order, not list order: "20, 3" writes grower 3 before grower
    // 20. Marked growers that are not active are skipped.
    for (int g = 1; g <= count; ++g) {
        if (!marked[static_cast<std::size_t>(g)] || !list.IsActiveGrower(g))
            continue;
        if (ctx.json) {
            QJsonArray plants;
            int total = 0;
            for (const TGrowerData &d : list.GrowerPlants(g)) {
                plants.append(QJsonObject{{"plant", d.PlantNum},
                                          {"count", d.PlTotal},
                                          {"prices", d.PnCount},
                                          {"name", d.PlantName}});
                // The total is the sum of each plant's offered count, whatever its number of
                // prices.
                total += d.PlTotal;
            }
            growers.append(QJsonObject{{"grower", g},
                                       {"title", list.GetGrowerName(g).mid(2)},
                                       {"total", total},
                                       {"plants", plants}});
        } else {
            // In text mode every grower's lines go into the one shared sink, which is written out
            // only after the loop.
            list.ListGrowerPlants(g, false, sink);
        }
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("growers"));
        doc.insert(QStringLiteral("growers"), growers);
        WriteJson(ctx, doc);
    } else
        for (const QString &line : sink.lines)
            ctx.out << line << "\n";
    // Any error box raised while listing turns the result into a data error.
    return host.errors ? ExitDataError : ExitOk;
}
