/*
 * Writes the description blocks of the named plants as the Selected Plant page shows them: as
 * plain lines, as a JSON document or as a CSV table. It can also print the blocks to PDF.
 * Arguments are parsed by hand. Once the database is loaded, plants are gathered from ALL, number
 * lists and names, in the order given. For each plant, a leader line is built and read back, and
 * the description writer then fills a memory page. The pages are kept until the end, so a PDF
 * prints the same pages that the text or JSON was made from.
 */
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/info/PlantRecord.h"
#include "core/search/NameRanking.h"
#include "core/search/NumberList.h"
#include "core/search/SummaryList.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Tabs placed on the page's stops in a fixed pitch: every ten columns, the
// width of the label ruler. The stops lie just past each tenth column, so a
// tab standing on one (after ten blanks) stays there.
QString expandTabs(const QString &line, int step)
{
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            // A tab moves to the next multiple of step, and at least to the first stop. With step
            // 10, a tab at column 3 pads 7 blanks to reach 10, one at column 0 also goes to 10,
            // and one at column 11 goes to 20.
            const qsizetype next = std::max<qsizetype>(1, (out.size() + step - 1) / step) * step;
            out += QString(next - out.size(), QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

// Any letter makes the word a name. A word of only blanks counts as a name too, so it ends in the
// unknown-name error.
bool isNumberList(const QString &text)
{
    for (QChar c : text)
        if (c.isLetter())
            return false;
    return !text.trimmed().isEmpty();
}

// The plants of the number lists and names, in the order given, added to
// `plants`. A single number that is no plant, a void list field and an
// unknown name are argument errors; an unknown name is answered with the
// closest names.
int plantsNamed(CliContext &ctx, const TPlantDatabase &db, const QStringList &words, QList<int> &plants)
{
    const TPlantTable &table = db.Plants();
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        if (isNumberList(w)) {
            TNumberListReader reader(w);
            while (!reader.AtEnd()) {
                const tNumberField f = reader.ReadField();
                // A start of 0 or less rejects the whole word.
                if (f.Start <= 0) {
                    ctx.err << "plantora-query describe: not a plant number or number list: " << w << "\n";
                    return ExitBadArguments;
                }
                // A field whose end does not pass its start stands for one plant, which must
                // exist. A range instead skips numbers that are no plant.
                if (f.End <= f.Start) {
                    if (f.Start > db.MaxPlantNo() || !db.IsValidPlantNo(int(f.Start))) {
                        ctx.err << "plantora-query describe: no plant #" << f.Start << " in the database\n";
                        return ExitBadArguments;
                    }
                    plants << int(f.Start);
                    continue;
                }
                // A range is cut at MaxPlantNo, so "1..999999" lists every valid plant. Numbers
                // are appended in list order with no check for duplicates.
                const std::int64_t last = std::min<std::int64_t>(f.End, db.MaxPlantNo());
                for (std::int64_t p = f.Start; p <= last; ++p)
                    if (db.IsValidPlantNo(int(p)))
                        plants << int(p);
            }
            continue;
        }
        // The longest run of words from here that names a plant.
        int taken = 0;
        QList<int> found;
        // Tries the longest run first. With the words "Acacia baileyana 12", the run of all three
        // holds a number list and is skipped, so the next try is "Acacia baileyana". The first
        // non-empty match ends the loop with taken set for that run.
        for (int j = int(words.size()); j > i && found.isEmpty(); --j) {
            bool names = true;
            for (int k = i; k < j; ++k)
                names = names && !isNumberList(words.at(k));
            if (!names)
                continue;
            found = PlantsNamed(table, words.mid(i, j - i).join(QLatin1Char(' ')));
            taken = j - i;
        }
        if (found.isEmpty()) {
            ctx.err << "plantora-query describe: no plant named \"" << w << "\"\n";
            // Five ranked names are asked for, but only those of kind Plant are offered, so fewer
            // may be listed.
            const QList<tRankedName> near = RankNames(table, w, 5);
            QStringList names;
            for (const tRankedName &r : near)
                if (r.Kind == tNameKind::Plant)
                    names << r.Name;
            if (!names.isEmpty())
                ctx.err << "Closest names: " << names.join(QStringLiteral("; ")) << "\n";
            ctx.err.flush();
            return ExitBadArguments;
        }
        plants << found;
        // Skips the rest of the words the name used; the loop's own ++i then steps past the last
        // of them.
        i += taken - 1;
    }
    return ExitOk;
}

} // namespace

QString DescribeHelp()
{
    return QStringLiteral(
               "Usage: plantora-query describe N|LIST|NAME... | ALL [--status] [--no-web] [--no-best] [--expand-tabs]\n"
               "Writes the description block of each plant, one plain line per line of the\n"
               "Selected Plant page (labels and values separated by a tab), the leader line\n"
               "as the page shows it in sales mode (with the sales count). ALL describes\n"
               "every plant in name order. A plant is named by its number, by a number\n"
               "list as the Plant Number page reads it (\"2,3\", \"1..10\", \"100#5\"; numbers\n"
               "that are no plant are skipped in a range), or by its name (\"Acacia baileyana\",\n"
               "any case, \"ssp.\" or \"subsp.\", accents optional; the words of a name may\n"
               "be given as one argument or several). An unknown name is answered with the\n"
               "closest names.\n"
               "  --status        with the name status line (\"Show Status Line\")\n"
               "  --no-web        without the ACRA_id line (\"Enable Web URLs\" off; on by default)\n"
               "  --web           with the ACRA_id line, whatever the preferences say\n"
               "  --no-best       \"Best Related Description\" off: only a plant's own description\n"
               "  --expand-tabs   tabs as blanks to the page's tab stops (every ten columns)\n"
               "  --json          the plants as data, with their page lines (docs/JSON.md)\n"
               "  --csv           the plants as a CSV table; --fields LIST chooses the columns:\n"
               "                  ") +
           PlantRecordFieldNames().join(QLatin1Char(',')) +
           QStringLiteral("\n"
                          "  --pdf FILE      also print the descriptions into the PDF file FILE, one plant a page,\n"
                          "                  as the Selected Plant page prints them (no display needed)\n"
                          "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

// Writes the description block of plants exactly as the Selected Plant page
// shows it, one plain line per page line.
int CmdDescribe(const QStringList &args, CliContext &ctx)
{
    bool all = false, statusLine = false, best = true, expand = false;
    QList<int> numbers;
    QStringList words;
    TQuerySession session(ctx, "describe", args);
    // The default for the web line comes from the session's flags; --web and --no-web override it,
    // and the last one given wins.
    bool web = session.Flags().webAccess;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // TakeFlag handles these session flags, may consume a value after one, and returns a
        // negated exit code when the flag is bad.
        if (a == QLatin1String("--db") || a == QLatin1String("--json") || a == QLatin1String("--no-cache") ||
            a == QLatin1String("--no-prefs")) {
            const int taken = session.TakeFlag(args, i);
            if (taken < 0)
                return -taken;
        } else if (a == QLatin1String("--pdf")) {
            if (i + 1 >= args.size()) {
                ctx.err << "plantora-query describe: --pdf needs a file\n";
                return ExitBadArguments;
            }
            // The PDF path is made absolute as soon as it is read.
            ctx.pdfFile = QDir(args.at(++i)).absolutePath();
        } else if (a == QLatin1String("--status")) {
            statusLine = true;
        } else if (a == QLatin1String("--web")) {
            web = true;
        } else if (a == QLatin1String("--no-web")) {
            web = false;
        } else if (a == QLatin1String("--no-best")) {
            best = false;
        } else if (a == QLatin1String("--expand-tabs")) {
            expand = true;
        } else if (a.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            all = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "plantora-query describe: unknown option " << a << "\n";
            return ExitBadArguments;
        } else {
            words << a;
        }
    }
    if (!all && words.isEmpty()) {
        ctx.err << "plantora-query describe: name a plant by number, number list or name (or ALL)\n";
        return ExitBadArguments;
    }
    QStringList fields;
    // The fields are checked before the database loads, so a bad --fields list fails without
    // loading. When --fields is not given, every record field is a column.
    if (ctx.csv && !ChoosePlantFields(ctx, "describe", PlantRecordFieldNames(), fields))
        return ExitBadArguments;

    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    TPlantDatabase &db = session.Database();
    TAppServices &services = session.Services();

    if (all) {
        // ALL walks positions 1 to MaxPlantNo through AltNumber and keeps only the numbers that
        // are valid plants.
        for (int i = 1; i <= db.MaxPlantNo(); ++i) {
            const int p = db.AltNumber(i);
            if (db.IsValidPlantNo(p))
                numbers << p;
        }
    }
    if (const int rc = plantsNamed(ctx, db, words, numbers); rc != ExitOk)
        return rc;
    // The CSV form ends here: the description writer does not run and --pdf is not printed.
    if (ctx.csv) {
        WritePlantsCsv(ctx, db, numbers, fields, best);
        return ExitOk;
    }

    MemoryPage summaryPage;
    TSummaryList summary(summaryPage, db, services);
    summary.Options().bestRelated = best;
    // The leader line as the page shows it: the program runs in sales mode.
    summary.Options().salesMode = true;
    const TFixedPitchMeasure measure;
    TDescriptionWriter writer(db, summary, measure);
    tDescrOptions descr;
    descr.StatusLine = statusLine;
    descr.WebAccess = web;
    writer.SetOptions(descr);

    QJsonArray blocks;
    // Builds records for the JSON form, with the same best-related choice as the summary list.
    TPlantRecordBuilder records(db, best);
    // Every plant's page stays in this vector until the function returns, so the PDF step can
    // print them after the text or JSON has been written.
    std::vector<std::unique_ptr<MemoryPage>> printed;
    for (int p : numbers) {
        // The page reads its plant back from a leader line; so does this.
        char flag = ' ';
        int descrNo = 0;
        // GetBestDescrNumber fills the flag that goes into the leader line; descrNo is not read
        // afterwards.
        db.GetBestDescrNumber(p, best, descrNo, flag);
        const tPlantInfo info = summary.ExtractLeaderData(summary.LeaderLine(p, flag));
        printed.push_back(std::make_unique<MemoryPage>());
        MemoryPage &page = *printed.back();
        writer.DisplayVGDESCR_Record(page, info);
        if (ctx.json) {
            QJsonArray lines;
            for (int i = 0; i < page.LineCount(); ++i)
                lines.append(page.LineText(i));
            // Starts from the plant record and adds the values read from the leader line and the
            // page lines; inserting a key the record already holds replaces its value.
            QJsonObject o = PlantRecordJson(records.Build(p));
            o.insert(QStringLiteral("plant"), info.PlantNumber);
            o.insert(QStringLiteral("description"), info.Description);
            o.insert(QStringLiteral("flag"), info.DescFlag);
            o.insert(QStringLiteral("lines"), lines);
            blocks.append(o);
            continue;
        }
        // Each page line is written as it is, or with its tabs widened to stops every ten columns.
        for (int i = 0; i < page.LineCount(); ++i)
            ctx.out << (expand ? expandTabs(page.LineText(i), 10) : page.LineText(i)) << "\n";
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("describe"));
        doc.insert(QStringLiteral("plants"), blocks);
        WriteJson(ctx, doc);
    }
    ctx.out.flush();
    // The PDF is printed only after the text or JSON has been written and flushed, so a print
    // failure leaves that output in place; the print result becomes the exit code.
    if (!ctx.pdfFile.isEmpty()) {
        QList<const RichPage *> pages;
        for (const auto &page : printed)
            pages << page.get();
        return WriteDescriptionsPdf(session, pages);
    }
    return ExitOk;
}
