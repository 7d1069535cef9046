#include "core/info/DescrLayout.h"

#include "core/db/DescrCodes.h"

#include <algorithm>

namespace {

// The width of the label column is that of this text in the page font.
const QLatin1String kTabRuler("WATering: ");

// Section values are split into pieces of at most this many characters.
constexpr qsizetype kSplitWidth = 50;

} // namespace

tDescrTabs DescrTabStops(const TTextMeasure &measure)
{
    const double ppi = measure.PixelsPerInch() > 0 ? measure.PixelsPerInch() : 96;
    // The blank label of a continued section line is ten blanks, exactly as
    // wide as the ruler in a fixed pitch; a tab standing on a stop jumps to the
    // next one, so the stops lie one pixel further out and such a line lines
    // up with the others in every font.
    const double ruler = std::max(measure.TextWidth(kTabRuler), measure.TextWidth(QString(10, QLatin1Char(' '))));
    const double step = (ruler + 1) * 72.0 / ppi;
    return {step, 2 * step, 3 * step, 4 * step};
}

QString StatusLabel(const TTextMeasure &measure)
{
    QString label = QStringLiteral("STS: ");
    const double target = measure.TextWidth(QStringLiteral("WAS: "));
    // A font whose blank has no width would never get there.
    for (int i = 0; i < 10 && measure.TextWidth(label) < target; ++i)
        label += QLatin1Char(' ');
    return label;
}

QString DescrSeparatorLine() { return QString(50, QLatin1Char('_')); }

TSectionWriter::TSectionWriter(RichPage &page, int style, tFilter filter)
    : m_page(page), m_style(style), m_filter(std::move(filter))
{
    if (!m_filter)
        m_filter = [](const QString &text) { return CommaFilter(text); };
}

QString TSectionWriter::label(const QString &heading)
{
    if (m_heading != heading) {
        m_heading = heading;
        return heading;
    }
    return {};
}

void TSectionWriter::AddSectionLine(const QString &heading, const QString &value, const QString &prefix)
{
    QString rest = m_filter(value);
    if (m_sink && !rest.isEmpty())
        m_sink(heading, rest, !prefix.isEmpty());
    while (rest.size() > kSplitWidth) {
        const qsizetype comma = rest.left(kSplitWidth).lastIndexOf(QLatin1String(", "));
        if (comma < 0)
            break;
        QString head = label(heading);
        if (head.isEmpty())
            head = QString(10, QLatin1Char(' '));
        m_page.AppendLine(head + QLatin1Char('\t') + prefix + rest.left(comma + 1), m_style);
        rest.remove(0, comma + 2);
    }
    if (rest.isEmpty())
        return;
    m_page.AppendLine(label(heading) + QLatin1Char('\t') + prefix + rest, m_style);
}

void TSectionWriter::AddLine(const QString &text) { m_page.AppendLine(text, m_style); }
