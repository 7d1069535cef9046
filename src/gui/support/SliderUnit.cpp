/*
 * Implements the modal whole-number dialog: a slider in a sunken bevel with a reset button, up and
 * down steppers, a value readout, clickable minimum, unit and maximum labels, and a preset menu
 * that pops up on a right press of the reset button. SliderQuery runs Prepare, then the modal
 * loop, then Finish. Prepare puts the bounds in order, clamps the start value, and rebuilds the
 * menu as the initial entry, a separator and the presets. Finish drops the presets so that they
 * last for one call. Every control changes the value through the slider, and the slider's
 * valueChanged refreshes the readout.
 */
#include "gui/support/SliderUnit.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TSlideQueryForm::TSlideQueryForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SlideQueryForm"));
    setModal(true);

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("PromptLabel"));

    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);

    m_reset = new QToolButton(bevel);
    m_reset->setObjectName(QStringLiteral("ResetButton"));
    m_reset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_reset->setToolTip(QStringLiteral("Click to Reset\nRight Click for Selection"));
    // The filter lets eventFilter turn a right press on this button into the preset menu, while a
    // left click still resets the value through clicked.
    m_reset->installEventFilter(this);

    m_slider = new QSlider(Qt::Horizontal, bevel);
    m_slider->setObjectName(QStringLiteral("ValueSlider"));
    m_slider->setFixedWidth(240);
    m_slider->setTickPosition(QSlider::TicksBothSides);

    m_up = new QToolButton(bevel);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setFixedSize(18, 12);
    m_down = new QToolButton(bevel);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setFixedSize(18, 12);
    auto *updown = new QVBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(m_up);
    updown->addWidget(m_down);

    m_valueBox = new QLabel(bevel);
    m_valueBox->setObjectName(QStringLiteral("ValueBox"));
    m_valueBox->setAlignment(Qt::AlignCenter);
    m_valueBox->setFrameShape(QFrame::Panel);
    m_valueBox->setFrameShadow(QFrame::Sunken);

    m_minLabel = new QLabel(bevel);
    m_minLabel->setObjectName(QStringLiteral("MinLabel"));
    m_unitLabel = new QLabel(bevel);
    m_unitLabel->setObjectName(QStringLiteral("UnitLabel"));
    m_unitLabel->setAlignment(Qt::AlignHCenter);
    m_maxLabel = new QLabel(bevel);
    m_maxLabel->setObjectName(QStringLiteral("MaxLabel"));
    m_maxLabel->setAlignment(Qt::AlignRight);
    // Each of the three labels gets the hand cursor and the event filter, so a left press on one
    // of them moves the slider through ClickLabel.
    for (QLabel *l : {m_minLabel, m_unitLabel, m_maxLabel}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    auto *grid = new QGridLayout(bevel);
    grid->addWidget(m_reset, 0, 0);
    grid->addWidget(m_slider, 0, 1, 1, 3);
    grid->addLayout(updown, 0, 4);
    grid->addWidget(m_valueBox, 0, 5);
    grid->addWidget(m_minLabel, 1, 1);
    grid->addWidget(m_unitLabel, 1, 2);
    grid->addWidget(m_maxLabel, 1, 3);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(m_prompt);
    main->addWidget(bevel);
    main->addLayout(buttons);
    // With a fixed size constraint the dialog always takes its layout's size hint, so it grows
    // when Prepare widens the value box and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    m_menu = new QMenu(this);

    // valueChanged is the only path into showValue during use. Prepare blocks the slider's
    // signals, so it calls showValue itself.
    connect(m_slider, &QSlider::valueChanged, this, &TSlideQueryForm::showValue);
    // m_initial is the clamped start value of the current Prepare, so reset returns to where this
    // query began.
    connect(m_reset, &QToolButton::clicked, this, [this] { m_slider->setValue(m_initial); });
    connect(m_up, &QToolButton::clicked, this, &TSlideQueryForm::StepUp);
    connect(m_down, &QToolButton::clicked, this, &TSlideQueryForm::StepDown);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help leaves the dialog open and only reports the context through the signal.
    connect(m_help, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(kHelpContext); });
}

// Only Prepare reads the stored presets, and Finish clears them, so they must be set before each
// SliderQuery that should offer them.
void TSlideQueryForm::PopupPresets(const QList<int> &presets) { m_presets = presets; }

void TSlideQueryForm::SetFlatMode(bool flat)
{
    for (QToolButton *b : {m_reset, m_up, m_down})
        b->setAutoRaise(flat);
}

void TSlideQueryForm::showValue(int value)
{
    // The readout is the number, a space and the unit. An empty unit leaves a trailing space, as
    // in "5 ".
    m_valueBox->setText(QString::number(value) + u' ' + m_unit);
}

void TSlideQueryForm::Prepare(const QString &caption, const QString &prompt, int baseVal, int step, int max, int min,
                              const QString &unit)
{
    // Reversed bounds are accepted: max 0 with min 30 gives the range 0..30.
    if (max < min)
        std::swap(max, min);
    m_min = min;
    m_max = max;
    m_unit = unit;
    // The start value is forced into the range, so baseVal 45 with the range 0..30 starts at 30.
    m_initial = qBound(min, baseVal, max);
    setWindowTitle(caption);
    m_prompt->setText(prompt);

    // Signals stay blocked while range and value change, so no half-set value reaches showValue;
    // the readout is set explicitly below.
    m_slider->blockSignals(true);
    m_slider->setRange(min, max);
    // A step of zero or less becomes 1 for both the page step and the tick spacing.
    m_slider->setPageStep(qMax(1, step));
    m_slider->setTickInterval(qMax(1, step));
    m_slider->setValue(m_initial);
    m_slider->blockSignals(false);

    m_menu->clear();
    // The layout of the menu is fixed: entry 0 is the initial value, entry 1 a separator, and the
    // presets start at index 2. Finish and ChoosePreset depend on this order.
    QAction *initial = m_menu->addAction(QStringLiteral("%1 - Initial").arg(m_initial));
    initial->setData(m_initial);
    m_menu->addSeparator();
    for (int v : m_presets) {
        QAction *a = m_menu->addAction(QString::number(v));
        a->setData(v);
    }
    // Every entry clamps its value into the range, so a preset of 50 with a maximum of 30 sets 30.
    // The menu was cleared above, so each entry gets one connection.
    for (QAction *a : m_menu->actions())
        if (!a->isSeparator())
            connect(a, &QAction::triggered, this, [this, a] { m_slider->setValue(qBound(m_min, a->data().toInt(), m_max)); });

    // The value box is as wide as the maximum with its suffix.
    showValue(max);
    // The box is measured while it shows the maximum with its unit, plus room for the frame and
    // padding; the initial value is shown again straight after.
    m_valueBox->setMinimumWidth(m_valueBox->fontMetrics().horizontalAdvance(m_valueBox->text()) + 4 + 8);
    showValue(m_initial);

    // When the unit is empty, the middle label shows a caret so that there is still something to
    // click.
    m_unitLabel->setText(unit.isEmpty() ? QStringLiteral("^") : unit);
    m_minLabel->setText(QString::number(min));
    m_maxLabel->setText(QString::number(max));
    m_minLabel->setToolTip(QStringLiteral("Click Sets To %1").arg(min));
    m_maxLabel->setToolTip(QStringLiteral("Click Sets To %1").arg(max));
    // The middle label targets the integer midpoint: 0..30 gives 15, and -4..4 gives 0.
    m_unitLabel->setToolTip(QStringLiteral("Click Sets To %1").arg((max + min) / 2));
}

void TSlideQueryForm::Finish()
{
    // Presets apply to one call only.
    m_presets.clear();
    const QList<QAction *> actions = m_menu->actions();
    // The loop starts at 2, so the initial entry and the separator stay; the next Prepare clears
    // them anyway. deleteLater defers each deletion until control is back in the event loop.
    for (int i = 2; i < actions.size(); ++i) {
        m_menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
}

bool TSlideQueryForm::SliderQuery(const QString &caption, const QString &prompt, int &baseVal, int step, int max,
                                  int min, const QString &unit)
{
    Prepare(caption, prompt, baseVal, step, max, min, unit);
    // baseVal is written only when the dialog is accepted, and Finish runs after either result.
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        baseVal = m_slider->value();
    Finish();
    return ok;
}

void TSlideQueryForm::ChoosePreset(int index)
{
    const QList<QAction *> actions = m_menu->actions();
    // Indexes out of range and the separator at index 1 are ignored. Triggering an entry goes
    // through its clamping connection.
    if (index >= 0 && index < actions.size() && !actions[index]->isSeparator())
        actions[index]->trigger();
}

void TSlideQueryForm::ClickLabel(QLabel *label)
{
    // Any other label is ignored.
    if (label == m_minLabel)
        m_slider->setValue(m_min);
    else if (label == m_maxLabel)
        m_slider->setValue(m_max);
    else if (label == m_unitLabel)
        m_slider->setValue((m_max + m_min) / 2);
}

// Both steppers move by 1 whatever the step given to Prepare. The slider keeps the value within
// its range, so a step past either end has no effect.
void TSlideQueryForm::StepUp() { m_slider->setValue(m_slider->value() + 1); }
void TSlideQueryForm::StepDown() { m_slider->setValue(m_slider->value() - 1); }

bool TSlideQueryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses are handled here. A handled press returns true so that the watched widget
    // never sees it, and every other event passes to QDialog.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == m_reset && me->button() == Qt::RightButton) {
            m_menu->popup(me->globalPosition().toPoint());
            return true;
        }
        // Of the watched objects, only the three labels are QLabels. The reset button is a
        // QToolButton, so a left press on it falls through to its own clicked.
        if (auto *label = qobject_cast<QLabel *>(watched); label && me->button() == Qt::LeftButton) {
            ClickLabel(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
