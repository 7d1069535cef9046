// plantora-query keyword: the Keyword quick search over the description notes.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

QString KeywordHelp()
{
    return QStringLiteral("Usage: plantora-query keyword EXPRESSION... [options]\n"
                          "The Keyword quick search: words looked for in the 25 note fields of each\n"
                          "plant's description, joined by operators (the words of the expression may\n"
                          "be given as one argument or several):\n"
                          "  &  or AND   both must match        +  or OR   either can match\n"
                          "  X  or XOR   only one must match    !  or NOT  first must, second must not\n"
                          "  |           the next word is ignored\n"
                          "At most 8 keywords; blanks and punctuation are ignored when comparing.\n") +
           QLatin1String(kSearchFlagsHelp) + QStringLiteral("Example: plantora-query keyword 'frost ! coastal'\n");
}

// Every word is joined into one expression, so 'frost ! coastal' works as one argument or as
// three. An expression that is empty after trimming is rejected before the database is loaded.
int CmdKeyword(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "keyword", args);
    QStringList words;
    if (const int rc = s.TakeArguments(args, words); rc != ExitOk)
        return rc;
    const QString expression = words.join(QLatin1Char(' ')).trimmed();
    if (expression.isEmpty())
        return s.BadArgument(QStringLiteral("give a keyword expression"));
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    // The expression is set and then entered into the keyword field before the Keyword search runs
    // and writes the Summary List.
    s.Pages().KeyWord.SetText(expression);
    s.Pages().KeyWord.Enter();
    return s.RunAndWrite(skKeyword);
}
