// LabelUnit: the label window TLabelForm. It follows the plant on the
// Selected Plant page and shows its label lines (core/labels) in their
// styles; the photo print reads its box. The window only shows lines: which
// lines, the caption and the marker of a derived label come from the core.
// While the window is hidden it still follows every plant shown, so the
// label of a plant may be given as a way to make it: the label table is read
// and the box filled only once the label is looked at (shown, its lines or
// plant asked for), never for plants passed over unseen.
#pragma once

#include "core/labels/LabelLines.h"
#include "gui/labels/LabelLook.h"

#include <QWidget>

#include <functional>

class QTextEdit;

class TLabelForm : public QWidget {
    Q_OBJECT
public:
    explicit TLabelForm(QWidget *parent = nullptr);

    // Empties the box and fills it with the label; an empty label leaves the
    // box empty and the caption as it was.
    void PrepareLabel(const tPlantLabel &label, const tLabelLook &look);
    // As PrepareLabel with the label `make` gives, called when the label is
    // first looked at; a later PrepareLabel or PrepareLabelLater replaces it.
    void PrepareLabelLater(std::function<tPlantLabel()> make, const tLabelLook &look);
    // Shows the window only when its box holds lines; a window left open
    // from an earlier plant is hidden when the plant now has no label.
    void ShowLabelForm();
    void HideLabelForm();
    void SetLabelBackground(const QColor &colour);
    QColor GetLabelBackground() const { return m_background; }

    QTextEdit *PlantLabelEdit() const
    {
        settle();
        return m_edit;
    }
    // The label lines shown, one per line.
    QStringList Lines() const;
    // The plant whose label is shown; 0 while the box is empty.
    int PlantNumber() const
    {
        settle();
        return m_plant;
    }

Q_SIGNALS:
    // The user closed the window (its close button, the window menu).
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The label waiting to be made, made now.
    void settle() const;

    QTextEdit *m_edit = nullptr;
    QColor m_background;
    int m_plant = 0;
    mutable std::function<tPlantLabel()> m_make;
    tLabelLook m_makeLook;
};
