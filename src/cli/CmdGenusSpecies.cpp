// plantora-query genus-species: the Genus+Species quick search.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

// The usage text ends with the shared search-flag help, so the options listed there stay the same
// for every search command.
QString GenusSpeciesHelp()
{
    return QStringLiteral("Usage: plantora-query genus-species GENUS [FRAGMENT] [--starts-with] [options]\n"
                          "       plantora-query genus-species --any-genus FRAGMENT [--starts-with] [options]\n"
                          "The Genus+Species quick search: the plants of one genus (as the genus list\n"
                          "writes it), optionally with a species fragment; --any-genus (\"Ignore\") looks\n"
                          "for the fragment in every genus. Writes the Summary List.\n"
                          "  --starts-with     \"Starts with...\": the species begins with the fragment\n") +
           QLatin1String(kSearchFlagsHelp) + QStringLiteral("Example: plantora-query genus-species Banksia spin\n");
}

// Parses either GENUS [FRAGMENT] or --any-genus FRAGMENT, loads the database, fills the quick
// Genus+Species fields of the names pages, then runs the search and writes the Summary List.
int CmdGenusSpecies(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "genus-species", args);
    QStringList words;
    bool ignore = false, startsWith = false;
    // The callback claims only this command's two flags. Returning 1 means args[i] was consumed;
    // returning 0 hands the word back to TakeArguments, which treats it as a shared option or as a
    // plain word.
    const int rc = s.TakeArguments(args, words, [&](const QStringList &a, int &i) {
        if (a.at(i) == QLatin1String("--any-genus"))
            ignore = true;
        else if (a.at(i) == QLatin1String("--starts-with"))
            startsWith = true;
        else
            return 0;
        return 1;
    });
    if (rc != ExitOk)
        return rc;
    QString genus, fragment;
    // With --any-genus exactly one word, the fragment, is allowed. Otherwise one or two words are
    // taken, genus first; words.value(1) gives an empty fragment when only the genus is named.
    if (ignore) {
        if (words.size() != 1)
            return s.BadArgument(QStringLiteral("--any-genus takes one species fragment"));
        fragment = words.first();
    } else {
        if (words.isEmpty() || words.size() > 2)
            return s.BadArgument(QStringLiteral("name a genus and, if wanted, a species fragment"));
        genus = words.first();
        fragment = words.value(1);
    }
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    TNamesSearchPages &pages = s.Pages();
    // The lookup happens after Load because the genus list comes from the database. An index below
    // 0 is reported as a bad argument.
    if (!ignore) {
        // The genus comes from a drop-down list of the genera.
        const QStringList &genera = s.Database().Genera().Genera();
        const int at = s.Database().Genera().GenusIndex(genus);
        if (at < 0)
            return s.BadArgument(QStringLiteral("no genus \"%1\" in the database").arg(genus));
        // The argument is replaced by the list's own entry at the found index, so the search sees
        // exactly the text the genus list holds. With --any-genus the genus stays empty.
        genus = genera.at(at);
    }
    pages.QuickGenus = genus;
    // The fragment is set and then entered, in that order, the same way the other quick searches
    // fill their fields.
    pages.QuickSpecies.SetText(fragment);
    pages.QuickSpecies.Enter();
    pages.IgnoreGenus = ignore;
    pages.SpeciesStartsWith = startsWith;
    return s.RunAndWrite(skGenusSpecies);
}
