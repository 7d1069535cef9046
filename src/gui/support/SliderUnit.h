// SliderUnit: the slider value dialog TSlideQueryForm, the one modal dialog
// that asks for a whole number within a range wherever the program needs one.
#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QMenu;
class QSlider;
class QToolButton;
class QPushButton;

class TSlideQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TSlideQueryForm(QWidget *parent = nullptr);

    // Presets of the pop-up list for the next SliderQuery only.
    void PopupPresets(const QList<int> &presets);
    // Shows the dialog modally; on OK baseVal receives the slider position and
    // the result is true; otherwise baseVal is left alone.
    bool SliderQuery(const QString &caption, const QString &prompt, int &baseVal, int step, int max, int min,
                     const QString &unit);
    void SetFlatMode(bool flat);

    // The parts of SliderQuery around the modal loop, for tests.
    void Prepare(const QString &caption, const QString &prompt, int baseVal, int step, int max, int min,
                 const QString &unit);
    void Finish();

    QSlider *Slider() const { return m_slider; }
    QLabel *ValueBox() const { return m_valueBox; }
    QLabel *MinLabel() const { return m_minLabel; }
    QLabel *MaxLabel() const { return m_maxLabel; }
    QLabel *UnitLabel() const { return m_unitLabel; }
    QToolButton *ResetButton() const { return m_reset; }
    QMenu *PresetMenu() const { return m_menu; }
    // Chooses the pop-up entry at index (0 is "%d - Initial").
    void ChoosePreset(int index);
    void ClickLabel(QLabel *label);
    void StepUp();
    void StepDown();

    static constexpr int kHelpContext = 1045;

Q_SIGNALS:
    void helpRequested(int context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue(int value);
    void fitLayout();

    QLabel *m_prompt = nullptr;
    QToolButton *m_reset = nullptr;
    QSlider *m_slider = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QLabel *m_valueBox = nullptr;
    QLabel *m_minLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QLabel *m_maxLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_cancel = nullptr;
    QMenu *m_menu = nullptr;

    QList<int> m_presets;
    QString m_unit;
    int m_initial = 0;
    int m_min = 0;
    int m_max = 100;
};
