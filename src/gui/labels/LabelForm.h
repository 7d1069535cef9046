// LabelUnit: the label window TLabelForm. It follows the plant on the
// Selected Plant page and shows its label lines (core/labels) in their
// styles; the photo print reads its box. The window only shows lines: which
// lines, the caption and the marker of a derived label come from the core.
#pragma once

#include "core/labels/LabelLines.h"
#include "gui/labels/LabelLook.h"

#include <QWidget>

class QTextEdit;

class TLabelForm : public QWidget {
    Q_OBJECT
public:
    explicit TLabelForm(QWidget *parent = nullptr);

    // Empties the box and fills it with the label; an empty label leaves the
    // box empty and the caption as it was.
    void PrepareLabel(const tPlantLabel &label, const tLabelLook &look);
    // Shows the window only when its box holds lines.
    void ShowLabelForm();
    void HideLabelForm();
    void SetLabelBackground(const QColor &colour);
    QColor GetLabelBackground() const { return m_background; }

    QTextEdit *PlantLabelEdit() const { return m_edit; }
    // The label lines shown, one per line.
    QStringList Lines() const;
    // The plant whose label is shown; 0 while the box is empty.
    int PlantNumber() const { return m_plant; }

private:
    QTextEdit *m_edit = nullptr;
    QColor m_background;
    int m_plant = 0;
};
