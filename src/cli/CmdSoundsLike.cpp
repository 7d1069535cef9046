// plantora-query sounds-like: the genera and species words whose sound codes
// equal (GOOD) or nearly equal (FAIR) those of the words typed.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/search/SoundsLike.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One result page's lines split into its GOOD names, its FAIR names and the one name marked exact
// (empty when no line is marked).
struct tLikeSplit {
    QStringList good, fair;
    QString exact;
};

// The page's lines as data: the names under each heading, the "*" mark as
// the exact match, the headings and "<Nil>" left out.
tLikeSplit splitLikeLines(const QStringList &lines)
{
    // Target list starts at GOOD, so any names before the first heading count as GOOD.
    tLikeSplit split;
    QStringList *into = &split.good;
    for (const QString &line : lines) {
        // A heading only switches the list the following names go into; it is not a name itself.
        if (line == LikeGoodHeading) {
            into = &split.good;
        } else if (line == LikeFairHeading) {
            into = &split.fair;
        } else {
            // Lines that LikeLineName gives no name for, such as the "<Nil>" line, are skipped.
            const QString name = LikeLineName(line);
            if (name.isEmpty())
                continue;
            // A trailing "*" (after trimming) marks the exact match, and that name still goes into
            // its list as well; if several lines are marked, the last one wins.
            if (line.trimmed().endsWith(QLatin1Char('*')))
                split.exact = name;
            *into << name;
        }
    }
    return split;
}

// exact is written as JSON null, not as an empty string, when no line was marked.
QJsonObject likeListJson(const tLikeSplit &split)
{
    return QJsonObject{
        {QStringLiteral("good"), QJsonArray::fromStringList(split.good)},
        {QStringLiteral("fair"), QJsonArray::fromStringList(split.fair)},
        {QStringLiteral("exact"), split.exact.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(split.exact)}};
}

} // namespace

QString SoundsLikeHelp()
{
    return QStringLiteral("Usage: plantora-query sounds-like TEXT... [--strict] [--level N] [--db DIR] [--json]\n"
                          "The Sounds Like quick page: TEXT is a genus word and a species word (one word\n"
                          "serves as both). Writes the two result lists as the page shows them, each\n"
                          "under its caption, after the codes line; \"*\" marks an exact match.\n"
                          "  --strict    \"Strict Name Test (Match First Letter)\": no FAIR matches\n"
                          "  --level N   Soundex check level (within the preferences' range, 2..5 by\n"
                          "              default); without it the level is 3\n"
                          "After them, the closest names of the database (genera, plant names and\n"
                          "common names) by edit distance to the whole text, closest first: the\n"
                          "distance, the name and what it is. Accents are ignored in the comparison.\n"
                          "  --json      the codes, the GOOD and FAIR lists and the closest names as data\n"
                          "  --csv       one row per name: list, name, distance, plants\n");
}

// Parses its own --strict and --level, lets TakeFlag take only --db, --json, --no-cache and
// --no-prefs, checks the level against the preferences' range, loads, runs one Sounds Like search
// and writes it as JSON, CSV or the page's text. JSON is checked first, so it wins when both
// --json and --csv are set.
int CmdSoundsLike(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "sounds-like", args);
    QStringList words;
    bool strict = false, levelGiven = false;
    QString levelText;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Only these options are accepted; other shared flags such as --all-plants fall to the
        // unknown-option branch below.
        if (a == QLatin1String("--strict")) {
            strict = true;
        } else if (a == QLatin1String("--level")) {
            // Here only the presence of a value is checked; the value is checked against the range
            // once the range is known.
            if (i + 1 >= args.size())
                return s.BadArgument(QStringLiteral("--level needs a number"));
            levelText = args.at(++i);
            levelGiven = true;
        } else if (a == QLatin1String("--db") || a == QLatin1String("--json") || a == QLatin1String("--no-cache") ||
                   a == QLatin1String("--no-prefs")) {
            // TakeFlag consumes --db's folder by moving i; a zero return cannot happen for these
            // four names.
            const int taken = s.TakeFlag(args, i);
            if (taken < 0)
                return -taken;
        } else if (a.startsWith(QLatin1String("--"))) {
            return s.BadArgument(QStringLiteral("unknown option ") + a);
        } else {
            words << a;
        }
    }
    const QString typed = words.join(QLatin1Char(' '));
    // An empty or blank text is refused, since there is nothing to code.
    if (typed.trimmed().isEmpty())
        return s.BadArgument(QStringLiteral("give a name to look for"));
    // The range comes from the preferences read by the session (or its defaults under --no-prefs).
    const tSoundexLevels range = SoundexLevelRange(s.Flags().soundexMin, s.Flags().soundexMax);
    // The level the page uses when none is chosen; --level replaces it below.
    int level = SoundsLikeCheckLevel(false, QString());
    if (levelGiven) {
        bool ok = false;
        // With a range of 2..5, "--level 6" and "--level x" are both refused, and the message
        // names the range.
        level = levelText.toInt(&ok);
        if (!ok || level < range.Min || level > range.Max)
            return s.BadArgument(QStringLiteral("--level is a number from %1 to %2").arg(range.Min).arg(range.Max));
    }
    // The database is loaded only after the arguments passed their checks.
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    // One search gives the codes, the two page lists with their captions and the closest names by
    // edit distance.
    const tSoundsLikeResult r = SoundsLikeSearch(s.Database(), s.Services(), typed, level, strict);
    if (ctx.json) {
        QJsonObject o = JsonEnvelope(QStringLiteral("sounds-like"));
        o.insert(QStringLiteral("text"), r.SearchText);
        o.insert(QStringLiteral("level"), level);
        o.insert(QStringLiteral("strict"), strict);
        o.insert(QStringLiteral("genusCode"), r.GCode);
        o.insert(QStringLiteral("speciesCode"), r.SCode);
        // The page's lines are read back into data, so the JSON lists hold names without headings
        // or marks.
        o.insert(QStringLiteral("genera"), likeListJson(splitLikeLines(r.GeneraLines)));
        o.insert(QStringLiteral("species"), likeListJson(splitLikeLines(r.SpeciesLines)));
        QJsonArray closest;
        for (const tRankedName &n : r.Closest) {
            QJsonArray plants;
            for (int p : n.Plants)
                plants.append(p);
            closest.append(QJsonObject{{QStringLiteral("name"), n.Name},
                                       {QStringLiteral("distance"), n.Distance},
                                       {QStringLiteral("kind"), NameKindText(n.Kind)},
                                       {QStringLiteral("plants"), plants}});
        }
        o.insert(QStringLiteral("closest"), closest);
        WriteJson(ctx, o);
        return ExitOk;
    }
    if (ctx.csv) {
        QList<QStringList> rows;
        // A small local table so both lists are split and written the same way; its references
        // point into the search result, which outlives the loop.
        const struct {
            const char *list;
            const QStringList &lines;
        } lists[] = {{"genera", r.GeneraLines}, {"species", r.SpeciesLines}};
        for (const auto &l : lists) {
            const tLikeSplit split = splitLikeLines(l.lines);
            for (const QString &n : split.good)
                rows << QStringList{QLatin1String(l.list) + QLatin1String("-good"), n, QString(), QString()};
            for (const QString &n : split.fair)
                rows << QStringList{QLatin1String(l.list) + QLatin1String("-fair"), n, QString(), QString()};
        }
        for (const tRankedName &n : r.Closest) {
            QStringList plants;
            for (int p : n.Plants)
                plants << QString::number(p);
            // Rows of the closest names carry "closest-" and the name's kind, the distance and the
            // plant numbers joined by "; ".
            rows << QStringList{QStringLiteral("closest-") + NameKindText(n.Kind), n.Name, QString::number(n.Distance),
                                plants.join(QStringLiteral("; "))};
        }
        WriteCsv(ctx,
                 {QStringLiteral("list"), QStringLiteral("name"), QStringLiteral("distance"), QStringLiteral("plants")},
                 rows);
        return ExitOk;
    }
    // Text form: the codes line, then the page's lines as they are, headings and "*" marks
    // included.
    ctx.out << "G-Code: " << r.GCode << "  S-Code: " << r.SCode << "  Level: " << level << "\n\n";
    ctx.out << r.GeneraCaption << "\n";
    for (const QString &line : r.GeneraLines)
        ctx.out << line << "\n";
    ctx.out << "\n" << r.SpeciesCaption << "\n";
    for (const QString &line : r.SpeciesLines)
        ctx.out << line << "\n";
    ctx.out << "\nClosest Names (edit distance)\n";
    // With no closest names, the nil line is written, as the page lists do when empty.
    if (r.Closest.isEmpty())
        ctx.out << LikeNil << "\n";
    for (const tRankedName &n : r.Closest)
        ctx.out << RankedNameLine(n) << "\n";
    return ExitOk;
}
