// plantora-query sounds-like: the genera and species words whose sound codes
// equal (GOOD) or nearly equal (FAIR) those of the words typed.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/search/SoundsLike.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString SoundsLikeHelp()
{
    return QStringLiteral(
        "Usage: plantora-query sounds-like TEXT... [--strict] [--level N] [--db DIR] [--json]\n"
        "The Sounds Like quick page: TEXT is a genus word and a species word (one word\n"
        "serves as both). Writes the two result lists as the page shows them, each\n"
        "under its caption, after the codes line; \"*\" marks an exact match.\n"
        "  --strict    \"Strict Name Test (Match First Letter)\": no FAIR matches\n"
        "  --level N   Soundex check level (within the preferences' range, 2..5 by\n"
        "              default); without it the level is 3\n"
        "  --json      the codes, captions and lists as one object\n");
}

int CmdSoundsLike(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "sounds-like", args);
    QStringList words;
    bool strict = false, levelGiven = false;
    QString levelText;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--strict")) {
            strict = true;
        } else if (a == QLatin1String("--level")) {
            if (i + 1 >= args.size())
                return s.BadArgument(QStringLiteral("--level needs a number"));
            levelText = args.at(++i);
            levelGiven = true;
        } else if (a == QLatin1String("--db") || a == QLatin1String("--json") || a == QLatin1String("--no-cache") ||
                   a == QLatin1String("--no-prefs")) {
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
    if (typed.trimmed().isEmpty())
        return s.BadArgument(QStringLiteral("give a name to look for"));
    const tSoundexLevels range = SoundexLevelRange(s.Flags().soundexMin, s.Flags().soundexMax);
    int level = SoundsLikeCheckLevel(false, QString());
    if (levelGiven) {
        bool ok = false;
        level = levelText.toInt(&ok);
        if (!ok || level < range.Min || level > range.Max)
            return s.BadArgument(QStringLiteral("--level is a number from %1 to %2").arg(range.Min).arg(range.Max));
    }
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    const tSoundsLikeResult r = SoundsLikeSearch(s.Database(), s.Services(), typed, level, strict);
    if (ctx.json) {
        const QJsonObject o{{QStringLiteral("text"), r.SearchText},
                            {QStringLiteral("level"), level},
                            {QStringLiteral("genusCode"), r.GCode},
                            {QStringLiteral("speciesCode"), r.SCode},
                            {QStringLiteral("generaCaption"), r.GeneraCaption},
                            {QStringLiteral("genera"), QJsonArray::fromStringList(r.GeneraLines)},
                            {QStringLiteral("speciesCaption"), r.SpeciesCaption},
                            {QStringLiteral("species"), QJsonArray::fromStringList(r.SpeciesLines)}};
        ctx.out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        return ExitOk;
    }
    ctx.out << "G-Code: " << r.GCode << "  S-Code: " << r.SCode << "  Level: " << level << "\n\n";
    ctx.out << r.GeneraCaption << "\n";
    for (const QString &line : r.GeneraLines)
        ctx.out << line << "\n";
    ctx.out << "\n" << r.SpeciesCaption << "\n";
    for (const QString &line : r.SpeciesLines)
        ctx.out << line << "\n";
    return ExitOk;
}
