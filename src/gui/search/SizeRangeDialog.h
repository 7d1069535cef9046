// TSizeRangeDialog: the single size range, the factors that widen a plant
// size recorded as one value into a range ("Size Range Selection...").
#pragma once

#include "core/search/SizeRangeBox.h"

#include <QDialog>

class QGroupBox;
class QRadioButton;
class QSpinBox;

class TSizeRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSizeRangeDialog(QWidget *parent = nullptr);

    // The current factors choose the option; the user numbers fill the group.
    void SetValues(const tSizeRangeFactors &factors, int userMin, int userMax);
    int Option() const;
    void SetOption(int option);
    int UserMin() const;
    int UserMax() const;
    void SetUserRange(int userMin, int userMax);
    // The factors the dialog stands for now.
    tSizeRangeFactors Factors() const;

private:
    void optionChanged();

    QRadioButton *m_options[3] = {};
    QGroupBox *m_userGroup = nullptr;
    QSpinBox *m_min = nullptr;
    QSpinBox *m_max = nullptr;
};
