#include "core/help/FontNames.h"

#include <utility>

namespace {

// Families of vertical writing and of large system sets that only lengthen
// the list.
bool droppedName(const QString &name)
{
    for (const char *prefix : {"@", "AR ", "Roboto", "SimSun", "Sitka ", "Yu "})
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

QStringList FilterFontFamilies(const QList<tFontFamily> &families, bool trueTypeOnly, tFontTypes types)
{
    QStringList out;
    for (const tFontFamily &f : families) {
        if (droppedName(f.name))
            continue;
        if (trueTypeOnly && !f.scalable)
            continue;
        if (types == tFontTypes::Fixed && !f.fixedPitch)
            continue;
        if (types == tFontTypes::Prop && f.fixedPitch)
            continue;
        out << f.name;
    }
    return out;
}

void LimitSampleSizes(int &small, int &large)
{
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
