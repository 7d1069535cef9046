// TipsFile: the tips of "PlantoraTips.txt" and the rules of the tips window
// that need no window: what a tip holds, the font settings, stepping, the
// pick list and its search.
//
// The file is read again each time a tip or the list is shown, never kept,
// so a file edited while the program runs is seen at once. It is read as
// UTF-8, or as Latin-1 when it is not valid UTF-8 (files written by older
// editors). A missing or unreadable file has no tips; nothing is ever thrown.
//
// The format, line by line: ";" first is a comment, and everything from the
// first ";" of any other line on is cut off; "*" starts a tip whose title is
// the rest of the line; "!key=value" sets a font (before the first tip: the
// defaults of every tip; inside a tip: that tip only); any other line is text,
// where the two characters "\t" stand for a tab and a leading "_" underlines.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct tTipFont {
    QString name;
    std::uint32_t colour = 0; // $BBGGRR
    int size = 10;
    bool operator==(const tTipFont &) const = default;
};

struct tTipFonts {
    tTipFont title; // "hdrname", "hdrcolor", "hdrsize"
    tTipFont text;  // "textname", "textcolor", "textsize"
    bool operator==(const tTipFonts &) const = default;
};

struct tTipLine {
    QString text; // tabs already in place of "\t", without the leading "_"
    bool underlined = false;
};

struct tTip {
    int number = 0;
    QString title;
    tTipFonts fonts;       // the defaults with this tip's own settings applied
    QList<tTipLine> lines; // an empty text is an empty line of the tip
};

// Applies one "!" line ("!key=value", the "!" included). Names need four
// characters or more, sizes 8..18, colours an integer (0 when not a number);
// anything else, and any other key, is ignored. Returns whether it applied.
bool ApplyTipSetting(const QString &line, tTipFonts &fonts);

// The tip to show after n when stepping forward / back over count tips:
// the last wraps to 1, 1 (or 0) wraps to the last.
int NextTipNumber(int n, int count);
int PreviousTipNumber(int n, int count);
// The number actually shown for n: 1 when n is 0 or above the count.
int ShownTipNumber(int n, int count);

class TTipsFile {
public:
    explicit TTipsFile(const QString &fileName) : m_fileName(fileName) {}
    QString FileName() const { return m_fileName; }

    // The lines of the file as read now (empty when it is missing).
    QStringList ReadLines() const;

    // The number of lines beginning "*" (0 when the file is missing).
    int CountTips() const;
    // The design fonts changed by the settings before the first tip.
    tTipFonts DefaultFonts(const tTipFonts &design) const;
    // Tip n (made 1 when 0 or above the count) with the given defaults;
    // false when there are no tips.
    bool ReadTip(int n, const tTipFonts &defaults, tTip &tip) const;
    // The pick list: every title as "%3d:  %s".
    QStringList ListLines() const;

private:
    QString m_fileName;
};

// The search of the pick list: the first line at or after from that holds
// text without regard to case, or -1.
int FindTipListLine(const QStringList &lines, const QString &text, int from);
// The first visible line that puts line about in the middle of visible lines.
int TipListTopLine(int line, int visibleLines);

// The search box of the pick list: "Find Next" walks on from the last match,
// and after the last match starts again from the top.
class TTipListSearch {
public:
    // The line found (then the next search starts below it), or -1 (then the
    // next search starts again at the top).
    int FindNext(const QStringList &lines, const QString &text);
    void Reset() { m_position = 0; }
    int Position() const { return m_position; }

private:
    int m_position = 0;
};
