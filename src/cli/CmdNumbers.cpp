// plantora-query numbers: the Plant Number quick search.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

QString NumbersHelp()
{
    return QStringLiteral("Usage: plantora-query numbers [LIST...] [options]\n"
                          "The Plant Number quick search: the plants of a number list, in name order\n"
                          "(or number order with --sort-number). \",\" \";\" \"+\" \"&\" separate fields;\n"
                          "\"-\", \"..\", \"->\" and \"#\" join the two ends of a range (\"#\": the second\n"
                          "number is a count); blanks are allowed; ALL, or no list, is every plant the\n"
                          "options let through. With the program's defaults they keep out: plants\n"
                          "without sales (\"Show Sales Plants Only\"; --all-plants lets them in), old\n"
                          "names (--old), plants without a description (--no-require-descr), plants\n"
                          "past the match limit of 100 (--no-limit); the publication filter applies\n"
                          "only with --pub. plantora-query list starts from every plant.\n") +
           QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query numbers '100, 201#30 ; 1001..1009 & 2001->2019'\n");
}

int CmdNumbers(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "numbers", args);
    QStringList words;
    // Unlike notes, the exact code from TakeArguments is returned here.
    if (const int rc = s.TakeArguments(args, words); rc != ExitOk)
        return rc;
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    // The words are joined again with single spaces, so a list the shell split, such as "100," and
    // "201#30", becomes "100, 201#30", one text for the Plant Number page. Enter then acts on it.
    // The load comes first, so a load failure returns before the page is touched.
    s.Pages().PlantNumber.SetText(words.join(QLatin1Char(' ')));
    s.Pages().PlantNumber.Enter();
    // The search runs as the Plant Number kind and writes its own results and exit code.
    return s.RunAndWrite(skPlantNumber);
}
