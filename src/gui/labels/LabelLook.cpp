/*
 * Writes each label line as its own paragraph. The character format comes from LabelLineStyle by
 * the line's index: the name and common-name styles take the look's emphasis face and colours, and
 * the other two take the plain face in black. The four styles are set at 10, 9, 9 and 8 points.
 */
#include "gui/labels/LabelLook.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

void WriteLabelLines(QTextEdit *box, const QStringList &lines, const tLabelLook &look)
{
    box->clear();
    QTextCursor cursor(box->document());
    for (int i = 0; i < lines.size(); ++i) {
        QTextCharFormat f;
        switch (LabelLineStyle(i)) {
        case tLabelStyle::Name:
            f.setFontFamilies({look.emphasisFace});
            f.setForeground(look.nameColour);
            f.setFontPointSize(10);
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            break;
        case tLabelStyle::Common:
            f.setFontFamilies({look.emphasisFace});
            f.setForeground(look.commonColour);
            f.setFontPointSize(9);
            f.setFontWeight(QFont::Bold);
            break;
        case tLabelStyle::Sizes:
            f.setFontFamilies({look.plainFace});
            f.setForeground(Qt::black);
            f.setFontPointSize(9);
            f.setFontWeight(QFont::Bold);
            break;
        case tLabelStyle::Plain:
            f.setFontFamilies({look.plainFace});
            f.setForeground(Qt::black);
            f.setFontPointSize(8);
            break;
        }
        // The first line takes the box's existing empty block; each later line opens a new block
        // that carries its format, so even an empty line keeps its style.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), f);
        else
            cursor.setCharFormat(f);
        cursor.insertText(lines.at(i), f);
    }
    // The caret returns to the start, so the box shows its top line.
    box->moveCursor(QTextCursor::Start);
    box->ensureCursorVisible();
}
