/*
 * Reads the tips file afresh on each call through ReadLines, which strips a UTF-8 byte-order mark,
 * decodes the bytes with DecodeListText and normalises line breaks. CountTips, DefaultFonts,
 * ReadTip and ListLines each walk those lines, taking a leading "*" as the start of a tip.
 * ApplyTipSetting applies "!" lines, first to the defaults before the first tip and then to a
 * single tip. The stepping helpers wrap tip numbers, while TTipListSearch keeps its position
 * between FindNext calls so that repeated searches move down the pick list.
 */
#include "core/help/TipsFile.h"

#include "core/db/GenusFamilies.h"

#include <QFile>

namespace {

// A line as the tips window reads it: comments are dropped (null), every
// other line is cut at its first ";".
bool usableLine(const QString &raw, QString &line)
{
    // A comment line returns false and leaves line as it was, so callers must skip it rather than
    // read line.
    if (raw.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype cut = raw.indexOf(QLatin1Char(';'));
    line = cut < 0 ? raw : raw.left(cut);
    return true;
}

// Integer values as the settings write them: decimal, or hexadecimal after
// "$" or "0x"; 0 when not a number.
std::uint32_t colourValue(const QString &value)
{
    bool ok = false;
    qlonglong v = 0;
    if (value.startsWith(QLatin1Char('$')))
        v = value.mid(1).toLongLong(&ok, 16);
    else if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = value.mid(2).toLongLong(&ok, 16);
    else
        v = value.toLongLong(&ok, 10);
    // A failed parse gives 0, and wider values are cut to 32 bits; "$FF" and "0x10" give 255 and
    // 16.
    return ok ? static_cast<std::uint32_t>(v) : 0u;
}

tTipLine textLine(const QString &line)
{
    tTipLine out;
    out.text = line;
    out.text.replace(QLatin1String("\\t"), QLatin1String("\t"));
    if (out.text.startsWith(QLatin1Char('_'))) {
        out.underlined = true;
        out.text.remove(0, 1);
    }
    return out;
}

} // namespace

bool ApplyTipSetting(const QString &line, tTipFonts &fonts)
{
    if (!line.startsWith(QLatin1Char('!')))
        return false;
    const QString body = line.mid(1);
    const qsizetype eq = body.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    // Keys are trimmed and compared without case, so "!HdrSize = 12" sets the title size to 12.
    const QString key = body.left(eq).trimmed().toLower();
    const QString value = body.mid(eq + 1).trimmed();
    const bool isName = key == QLatin1String("hdrname") || key == QLatin1String("textname");
    const bool isSize = key == QLatin1String("hdrsize") || key == QLatin1String("textsize");
    const bool isColour = key == QLatin1String("hdrcolor") || key == QLatin1String("textcolor");
    if (!isName && !isSize && !isColour)
        return false;
    // Only the "hdr" keys reach the title font; every other accepted key is a "text" key.
    tTipFont &font = key.startsWith(QLatin1String("hdr")) ? fonts.title : fonts.text;
    if (isName) {
        if (value.size() < 4)
            return false;
        font.name = value;
    } else if (isSize) {
        bool ok = false;
        const int size = value.toInt(&ok);
        // An out-of-range size such as 20 leaves the font unchanged and returns false, whereas
        // colours always apply.
        if (!ok || size < 8 || size > 18)
            return false;
        font.size = size;
    } else {
        font.colour = colourValue(value);
    }
    return true;
}

int NextTipNumber(int n, int count)
{
    if (count <= 0)
        return 0;
    // With 5 tips, 5 wraps to 1, 2 gives 3, and a negative number also gives 1.
    return n >= count || n < 0 ? 1 : n + 1;
}

int PreviousTipNumber(int n, int count)
{
    if (count <= 0)
        return 0;
    // With 5 tips, both 1 and 0 wrap to 5, and 3 gives 2.
    return n <= 1 ? count : n - 1;
}

int ShownTipNumber(int n, int count)
{
    if (count <= 0)
        return 0;
    return n < 1 || n > count ? 1 : n;
}

QStringList TTipsFile::ReadLines() const
{
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // The mark is removed before decoding so it cannot sit in front of a leading ";" or "*" on the
    // first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = DecodeListText(bytes);
    // CRLF is replaced before lone CR; otherwise each CRLF would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline would leave an empty last element that is not a line of the file.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

int TTipsFile::CountTips() const
{
    int n = 0;
    for (const QString &l : ReadLines())
        n += l.startsWith(QLatin1Char('*'));
    return n;
}

tTipFonts TTipsFile::DefaultFonts(const tTipFonts &design) const
{
    tTipFonts fonts = design;
    QString line;
    for (const QString &raw : ReadLines()) {
        if (!usableLine(raw, line))
            continue;
        if (line.startsWith(QLatin1Char('*')))
            break;
        ApplyTipSetting(line, fonts);
    }
    return fonts;
}

bool TTipsFile::ReadTip(int n, const tTipFonts &defaults, tTip &tip) const
{
    const QStringList lines = ReadLines();
    int count = 0;
    for (const QString &l : lines)
        count += l.startsWith(QLatin1Char('*'));
    if (count == 0)
        return false;
    // An out-of-range n is shown as tip 1, and tip.number records the number actually used.
    n = ShownTipNumber(n, count);
    tip = tTip{};
    tip.number = n;
    tip.fonts = defaults;
    // i counts the "*" lines seen, so lines before the first tip (i == 0) never match, and the
    // loop stops at the next tip's "*".
    int i = 0;
    QString line;
    for (const QString &raw : lines) {
        if (raw.startsWith(QLatin1Char('*')))
            ++i;
        if (i > n)
            break;
        if (i != n || !usableLine(raw, line))
            continue;
        // The title is taken after any ";" cut, and an empty raw line becomes an empty text line
        // of the tip.
        if (line.startsWith(QLatin1Char('*')))
            tip.title = line.mid(1);
        else if (line.startsWith(QLatin1Char('!')))
            ApplyTipSetting(line, tip.fonts);
        else
            tip.lines << textLine(line);
    }
    return true;
}

QStringList TTipsFile::ListLines() const
{
    QStringList out;
    int n = 0;
    QString line;
    for (const QString &raw : ReadLines()) {
        if (!raw.startsWith(QLatin1Char('*')))
            continue;
        // The raw line starts with "*", so usableLine cannot fail here; it only cuts off a
        // trailing ";" comment from the title.
        usableLine(raw, line);
        out << QString::asprintf("%3d:  ", ++n) + line.mid(1);
    }
    return out;
}

int FindTipListLine(const QStringList &lines, const QString &text, int from)
{
    // An empty search finds nothing, so TTipListSearch goes back to the top.
    if (text.isEmpty())
        return -1;
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (lines.at(i).contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

int TipListTopLine(int line, int visibleLines)
{
    if (visibleLines <= 1)
        return qMax(0, line);
    const int half = (visibleLines + 1) / 2; // visible / 2 rounded to nearest
    return qMax(0, line - half + 1);
}

int TTipListSearch::FindNext(const QStringList &lines, const QString &text)
{
    const int found = FindTipListLine(lines, text, m_position);
    // A miss sets the position to 0, so the next Find Next starts over from the top.
    m_position = found < 0 ? 0 : found + 1;
    return found;
}
