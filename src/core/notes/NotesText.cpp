/*
 * Carries out the note text rules: length counting with each line break worth two characters,
 * break conversion between box and table, code-page screening, and the tab and ruler helpers.
 * Apart from the two record builders, the functions only transform strings and keep no state.
 * FillNotesRecord converts the text with NoteTextForTable, splits it with NotesTextPieces and
 * dates it with FormatDateYMD. ResetRecord builds the same kind of record without text and with
 * Valid false.
 */
#include "core/notes/NotesText.h"

#include "core/dbf/CodePageNames.h"

#include <QStringList>

// Each "\n" adds one to the size: "ab\ncd" has 5 characters and counts as 6.
int StoredNoteLength(const QString &boxText) { return int(boxText.size() + boxText.count(QLatin1Char('\n'))); }

// Walks forward adding 2 for each LF and 1 for anything else, and stops before the first character
// that would pass maxLength, so a break needing 2 with only 1 left is dropped whole. With
// maxLength 3 and "ab\nc", a and b use 2, the LF would make 4, and "ab" is kept.
QString GuardNoteLength(const QString &boxText, int maxLength)
{
    int length = 0;
    qsizetype keep = 0;
    for (; keep < boxText.size(); ++keep) {
        const int width = boxText.at(keep) == QLatin1Char('\n') ? 2 : 1;
        if (length + width > maxLength)
            break;
        length += width;
    }
    // A surrogate pair is one character of the note: it is kept or cut whole.
    if (keep > 0 && keep < boxText.size() && boxText.at(keep - 1).isHighSurrogate())
        --keep;
    return boxText.left(keep);
}

QString NoteTextForTable(const QString &boxText)
{
    QString out = boxText;
    // Each LF becomes CR LF, so the length grows by one per break, as StoredNoteLength counts it.
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

QString NoteTextForBox(const QString &stored)
{
    QString out = stored;
    // Pairs are reduced before lone CRs, so a CR LF pair gives one LF, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// Walks code points, joining a valid surrogate pair into one. A refused character is still copied
// into the result, so the caller must check refused before it stores anything. The changed flag is
// set only by substitutions, never by refusals.
QString NoteTextForCharset(const QString &text, const TDBFCodePage &codePage, bool *replaced, QString *refused)
{
    QString out;
    out.reserve(text.size());
    bool changed = false;
    if (refused)
        refused->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        // own holds the character's original one or two UTF-16 units. Moving i by width-1 lets the
        // loop's ++i step past the whole pair.
        const QString own = text.mid(i, width);
        i += width - 1;
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            out += own;
            continue;
        }
        if (c == 0x2028 || c == 0x2029) {
            out += QLatin1Char('\n');
            changed = true;
            continue;
        }
        // C0 and C1 controls are refused even if the code page could map them; TAB, LF and CR were
        // let through above.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (!control && codePage.CanHold(c)) {
            out += own;
            continue;
        }
        // Quotes and dashes reach this point only when the code page lacks them, because
        // characters it holds were copied above.
        QChar plain;
        if (c == 0x2018 || c == 0x2019)
            plain = QLatin1Char('\'');
        else if (c == 0x201C || c == 0x201D)
            plain = QLatin1Char('"');
        else if (c == 0x2013 || c == 0x2014)
            plain = QLatin1Char('-');
        if (!plain.isNull()) {
            out += plain;
            changed = true;
            continue;
        }
        // Each distinct character is collected once, in the order it first appears; a pair is
        // matched as a two-unit substring.
        if (refused && !refused->contains(own))
            *refused += own;
        out += own;
    }
    if (replaced)
        *replaced = changed;
    return out;
}

// Names up to five characters, quoting visible ones and giving controls as decimal numbers. Six or
// more read "a, b, c, d, e and N more", two to five read "a, b and c", and one stands alone.
// leaving drops the closing request to press Update again.
QString NoteRefusedText(const QString &characters, const TDBFCodePage &codePage, bool leaving)
{
    // A few characters are named, the rest counted: a pasted page of another
    // script would otherwise fill the screen.
    constexpr qsizetype kNamed = 5;
    const QList<uint> all = characters.toUcs4();
    QStringList shown;
    for (qsizetype i = 0; i < all.size() && i < kNamed; ++i) {
        const char32_t c = all.at(i);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        // An invisible character can only be told by its number.
        shown << (control ? QStringLiteral("an invisible control character (number %1)").arg(uint(c))
                          : QStringLiteral("\u201C%1\u201D").arg(QString::fromUcs4(&c, 1)));
    }
    QString list;
    if (all.size() > kNamed)
        list = shown.join(QLatin1String(", ")) + QStringLiteral(" and %1 more").arg(all.size() - kNamed);
    else if (shown.size() > 1)
        list = shown.mid(0, shown.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") + shown.last();
    else
        list = shown.value(0);
    // one chooses between "that character" and "those characters" in the closing request.
    const bool one = all.size() == 1;
    QString text = QStringLiteral("This note holds %1, which the plant database cannot store: it stores notes in the "
                                  "%2 character set (%3).\r"
                                  "The note has not been saved.")
                       .arg(list, CodePageLanguage(codePage), CodePageShortName(codePage));
    if (!leaving)
        text += one ? QStringLiteral(" Change or remove that character, then press Update again.")
                    : QStringLiteral(" Change or remove those characters, then press Update again.");
    return text;
}

// For example, 1 and 21 become 10, while 2 and 20 pass unchanged.
int ValidNoteTabSize(int size) { return size < kNoteTabMin || size > kNoteTabMax ? kNoteTabDefault : size; }

namespace {

QString tabsToSpacesLine(const QString &line, int tabSize)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c != QLatin1Char('\t')) {
            out += c;
            continue;
        }
        // Blanks fill up to the next multiple of tabSize in the output built so far. With size 4,
        // a tab at column 3 adds one blank; a tab already on a stop, at column 4, adds four.
        const int blanks = tabSize - int(out.size() % tabSize);
        out += QString(blanks, QLatin1Char(' '));
    }
    return out;
}

QString spacesToTabsLine(const QString &line, int tabSize)
{
    // Works on the expanded line so that columns are real. Indexes tabSize-1, 2·tabSize-1 and so
    // on are the last column before each stop, and a blank there becomes a tab.
    QString out = tabsToSpacesLine(line, tabSize);
    for (qsizetype i = tabSize - 1; i < out.size(); i += tabSize)
        if (out.at(i) == QLatin1Char(' '))
            out[i] = QLatin1Char('\t');
    // Blanks before a tab add nothing: the tab reaches the same stop alone.
    QString result;
    result.reserve(out.size());
    // With size 4, "ab  cd" has a blank at index 3, which becomes a tab: "ab \tcd". The blank
    // before that tab is then removed, giving "ab\tcd".
    for (const QChar c : out) {
        if (c == QLatin1Char('\t'))
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
        result += c;
    }
    return result;
}

// The size is validated once for both conversions, so a bad size falls back to 10 and the modulo
// never divides by zero. Lines are converted one at a time, so columns restart after each LF.
template <typename F> QString eachLine(const QString &text, int tabSize, F convert)
{
    const int size = ValidNoteTabSize(tabSize);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = convert(line, size);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString NoteTabsToSpaces(const QString &text, int tabSize) { return eachLine(text, tabSize, tabsToSpacesLine); }

QString NoteSpacesToTabs(const QString &text, int tabSize) { return eachLine(text, tabSize, spacesToTabsLine); }

tNoteRuler NoteRulerLines(int tabSize, bool tabsOn, QChar marker)
{
    const int size = ValidNoteTabSize(tabSize);
    tNoteRuler r;
    // Each line gets 199 characters. With size 10, markers fall at columns 11, 21 and so on, and
    // column 1 never gets one; using i mod 100 puts 0 at column 100 and 1 at column 110.
    for (int i = 1; i <= 199; ++i) {
        r.tens += i % 10 == 0 ? QChar(u'0' + (i % 100) / 10) : QLatin1Char(' ');
        r.units += tabsOn && i > 1 && i % size == 1 ? marker : QChar(u'0' + i % 10);
    }
    return r;
}

TNotesRec FillNotesRecord(const QString &boxText, int plant, const QDate &date)
{
    TNotesRec rec;
    rec.Version = 1;
    rec.Plant_No = plant;
    rec.Valid = true;
    NotesTextPieces(NoteTextForTable(boxText), rec);
    rec.Upd = FormatDateYMD(date);
    return rec;
}

TNotesRec ResetRecord(int plant, const QDate &date)
{
    TNotesRec rec;
    rec.Version = 1;
    rec.Plant_No = plant;
    rec.Valid = false;
    rec.Upd = FormatDateYMD(date);
    return rec;
}
