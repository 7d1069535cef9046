// LabelLook: how the label lines are written into a rich-text box. The label
// window takes its name and common-name colours and face from the emphasis
// settings; the cards have fixed colours. Both use the same line order and
// the same sizes.
#pragma once

#include "core/labels/LabelLines.h"

#include <QColor>
#include <QString>

class QTextEdit;

struct tLabelLook {
    QString emphasisFace = QStringLiteral("Arial");
    QColor nameColour = Qt::darkGreen;
    QColor commonColour = Qt::blue;
    QString plainFace = QStringLiteral("Arial");
};

// Replaces the box's text by the label lines in their styles and scrolls to
// the start.
void WriteLabelLines(QTextEdit *box, const QStringList &lines, const tLabelLook &look);
