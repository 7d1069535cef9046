/*
 * Decides which font families the dialog lists and builds its sizes, captions and sample texts
 * from arguments alone, with no call to the font system. FilterFontFamilies strips foundry
 * suffixes, drops unwanted prefixes and duplicates, then filters by outline faces and pitch,
 * keeping the input order.
 */
#include "core/help/FontNames.h"

#include <QSet>

#include <utility>

namespace {

// Families of vertical writing and of large system sets that only lengthen
// the list.
bool droppedName(const QString &name)
{
    // Prefixes are matched with exact case.
    for (const char *prefix : {"@", "AR ", "Roboto", "SimSun", "Sitka ", "Yu "})
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// "Family [Foundry]", as the font system names a family that more than one
// foundry supplies, is that family: the list names it once.
QString withoutFoundry(const QString &name)
{
    if (!name.endsWith(QLatin1Char(']')))
        return name;
    // "Arial [Monotype]" gives "Arial"; a name with no " [" or with it at the start is kept whole.
    const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? name.left(open) : name;
}

} // namespace

QStringList FilterFontFamilies(const QList<tFontFamily> &families, bool trueTypeOnly, tFontTypes types)
{
    QStringList out;
    QSet<QString> listed;
    for (const tFontFamily &f : families) {
        const QString name = withoutFoundry(f.name);
        // Duplicates are compared after stripping the foundry and folding case, so the first
        // spelling seen is the one listed.
        if (droppedName(name) || listed.contains(name.toCaseFolded()))
            continue;
        if (trueTypeOnly && !f.scalable)
            continue;
        if (types == tFontTypes::Fixed && !f.fixedPitch)
            continue;
        if (types == tFontTypes::Prop && f.fixedPitch)
            continue;
        // Names are recorded only after passing every filter, so a dropped variant does not block
        // a later one that passes.
        listed.insert(name.toCaseFolded());
        out << name;
    }
    return out;
}

void LimitSampleSizes(int &small, int &large)
{
    // Bounded before ordering: small 20 and large 5 become 18 and 8, then swap to 8 and 18.
    small = qBound(8, small, 18);
    large = qBound(8, large, 18);
    if (small > large)
        std::swap(small, large);
}

QString FontDialogCaption(const QString &title, int count)
{
    return title + QString::asprintf(" (%d fonts found)", count);
}

QString SmallSizeCaption(int size) { return QString::asprintf("Small Font Size  (%dpts)...", size); }

QString LargeSizeCaption(int size) { return QString::asprintf("Large Font Size (%dpts)...", size); }

QString SampleTextOf(tSampleText which, const QString &own)
{
    switch (which) {
    case tSampleText::FontName:
        return QString();
    case tSampleText::Alphabet:
        return QStringLiteral("Abcdefghijklmnopqrstuvwxyz+0123456789");
    case tSampleText::Pangram:
        return QStringLiteral("Jackdaws love my big sphinx of quartz");
    case tSampleText::Own:
        return own;
    }
    return QString();
}

QString SampleShown(const QString &sampleText, const QString &fontName)
{
    return sampleText.isEmpty() ? fontName : sampleText;
}

QString SampleHint(const QString &fontName, int size)
{
    return QLatin1Char('"') + fontName + QString::asprintf("\" as Text Sample (%dpt)", size);
}
