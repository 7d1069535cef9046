// plantora-query common: the Common Name quick search.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

QString CommonHelp()
{
    return QStringLiteral("Usage: plantora-query common [EXPRESSION...] [--botanic FRAGMENT] [options]\n"
                          "The Common Name quick search: an expression over the plants' common names\n"
                          "(operators as for keyword; _ stands for a hard space), a fragment of the\n"
                          "botanic name, or both (both must match).\n"
                          "  --excludes            the common names must not match (\"Excludes\")\n"
                          "  --starts-with         the common name begins with the keyword\n"
                          "  --botanic FRAGMENT    botanic name fragment (no operators)\n"
                          "  --botanic-excludes    the botanic name must not hold the fragment\n"
                          "  --botanic-starts-with the botanic name begins with the fragment\n") +
           QLatin1String(kSearchFlagsHelp) + QStringLiteral("Example: plantora-query common 'gum & red'\n");
}

// Runs the Common Name quick search. The options set the flags and the botanic fragment, the
// remaining words form the expression, and both are put into the names pages before the run.
int CmdCommon(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "common", args);
    QStringList words;
    tCommonNameInputs flags;
    QString botanic;
    // The callback returns the count of arguments it consumed, 0 to leave an argument to
    // TakeArguments as a word, or a negated exit code to stop. --botanic consumes the argument
    // after it as the fragment.
    const int rc = s.TakeArguments(args, words, [&](const QStringList &a, int &i) {
        const QString &arg = a.at(i);
        if (arg == QLatin1String("--botanic")) {
            if (i + 1 >= a.size())
                return -s.BadArgument(QStringLiteral("--botanic needs a fragment"));
            botanic = a.at(++i);
        } else if (arg == QLatin1String("--excludes")) {
            flags.CmnExcludes = true;
        } else if (arg == QLatin1String("--starts-with")) {
            flags.CmnStartsWith = true;
        } else if (arg == QLatin1String("--botanic-excludes")) {
            flags.BotExcludes = true;
        } else if (arg == QLatin1String("--botanic-starts-with")) {
            flags.BotStartsWith = true;
        } else {
            return 0;
        }
        return 1;
    });
    if (rc != ExitOk)
        return rc;
    // The words are joined with single blanks, so 'gum & red' given as one argument and as three
    // arguments give the same expression.
    const QString expression = words.join(QLatin1Char(' ')).trimmed();
    // At least one of the two inputs must hold more than blanks. This is checked before the
    // database is loaded.
    if (expression.isEmpty() && botanic.trimmed().isEmpty())
        return s.BadArgument(QStringLiteral("give a common-name expression, a --botanic fragment, or both"));
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    TNamesSearchPages &pages = s.Pages();
    // Both fields are set and entered even when one of them is empty.
    pages.CommonFlags = flags;
    pages.Common.SetText(expression);
    pages.Common.Enter();
    pages.Botanic.SetText(botanic);
    pages.Botanic.Enter();
    return s.RunAndWrite(skCommonName);
}
