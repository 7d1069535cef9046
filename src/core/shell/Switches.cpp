/*
 * Recognises the program's slash switches. ParseSwitches calls IsSwitch once per name over the
 * whole argument list, so a switch may appear anywhere and in any case. KnownSwitchNames lists
 * every accepted name, including several that ParseSwitches never reads.
 */
#include "core/shell/Switches.h"

bool IsSwitch(const QStringList &arguments, const QString &name)
{
    // The whole trimmed argument must match: " /log " sets Log, but "/Logs" does not.
    const QString wanted = u'/' + name;
    for (const QString &arg : arguments)
        if (arg.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

tStartupSwitches ParseSwitches(const QStringList &a)
{
    tStartupSwitches s;
    s.Desc = IsSwitch(a, QStringLiteral("Desc"));
    s.DescSearch = IsSwitch(a, QStringLiteral("DescSearch")) || IsSwitch(a, QStringLiteral("DescrSearch"));
    s.FieldErr = IsSwitch(a, QStringLiteral("FieldErr"));
    s.Last = IsSwitch(a, QStringLiteral("Last"));
    s.FullLog = IsSwitch(a, QStringLiteral("FullLog"));
    // FullLog implies Log, so either switch turns on logging.
    s.Log = s.FullLog || IsSwitch(a, QStringLiteral("Log"));
    s.Plist = IsSwitch(a, QStringLiteral("Plist"));
    s.SalesOff = IsSwitch(a, QStringLiteral("SalesOFF"));
    // SalesOFF also counts as a sales switch, and any one of the five names below sets
    // SalesMarkers as well.
    s.SalesMarkers = s.SalesOff;
    for (const char *name : {"SalesON", "Sales", "VGS", "VGSonly", "ALL"})
        s.SalesMarkers = s.SalesMarkers || IsSwitch(a, QLatin1String(name));
    return s;
}

const QStringList &KnownSwitchNames()
{
    static const QStringList names = {
        QStringLiteral("Desc"),    QStringLiteral("DescSearch"), QStringLiteral("DescrSearch"),
        QStringLiteral("FieldErr"), QStringLiteral("Last"),     QStringLiteral("Log"),
        QStringLiteral("FullLog"), QStringLiteral("Plist"),     QStringLiteral("Demo"),
        QStringLiteral("NumSortON"), QStringLiteral("NumSort"), QStringLiteral("NumSortOFF"),
        QStringLiteral("SalesON"), QStringLiteral("Sales"),     QStringLiteral("SalesOFF"),
        QStringLiteral("VGS"),     QStringLiteral("VGSonly"),   QStringLiteral("Update"),
        QStringLiteral("ALL"),     QStringLiteral("Public"),    QStringLiteral("Debug"),
        QStringLiteral("Test"),
    };
    return names;
}
