// plantora-query numbers: the Plant Number quick search.
#include "Commands.h"
#include "QuerySupport.h"

QString NumbersHelp()
{
    return QStringLiteral("Usage: plantora-query numbers [LIST...] [options]\n"
                          "The Plant Number quick search: the plants of a number list, in name order\n"
                          "(or number order with --sort-number). \",\" \";\" \"+\" \"&\" separate fields;\n"
                          "\"-\", \"..\", \"->\" and \"#\" join the two ends of a range (\"#\": the second\n"
                          "number is a count); blanks are allowed; ALL, or no list, is every plant.\n") +
           QLatin1String(kSearchFlagsHelp) +
           QStringLiteral("Example: plantora-query numbers '100, 201#30 ; 1001..1009 & 2001->2019'\n");
}

int CmdNumbers(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "numbers", args);
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const int taken = s.TakeFlag(args, i);
        if (taken < 0)
            return -taken;
        if (taken > 0)
            continue;
        if (args.at(i).startsWith(QLatin1String("--")))
            return s.BadArgument(QStringLiteral("unknown option ") + args.at(i));
        words << args.at(i);
    }
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    s.Pages().PlantNumber.SetText(words.join(QLatin1Char(' ')));
    s.Pages().PlantNumber.Enter();
    return s.RunAndWrite(skPlantNumber);
}
