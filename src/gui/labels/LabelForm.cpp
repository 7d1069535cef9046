/*
 * The label window's methods: PrepareLabel fills the read-only box at once, while
 * PrepareLabelLater only stores a maker and a look. Every reader (Lines, ShowLabelForm and the
 * header's accessors) calls settle first, so a stored maker runs once, on the first look, and
 * never for a label that is replaced unseen. Only a close the window accepts is reported through
 * closedByUser.
 */
#include "gui/labels/LabelForm.h"

#include <QCloseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

TLabelForm::TLabelForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("LabelForm"));
    setWindowTitle(QStringLiteral("Label"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("PlantLabelEdit"));
    m_edit->setReadOnly(true);
    m_edit->setFont(QFont(QStringLiteral("Arial")));
    layout->addWidget(m_edit);
    // The colour goes to the box's Base palette role and is kept in m_background for
    // GetLabelBackground.
    SetLabelBackground(QColor(0xFF, 0xFF, 0xE0)); // light yellow
    resize(360, 170);
}

void TLabelForm::SetLabelBackground(const QColor &colour)
{
    m_background = colour;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, colour);
    m_edit->setPalette(p);
}

void TLabelForm::PrepareLabel(const tPlantLabel &label, const tLabelLook &look)
{
    // The pending maker is dropped first, so it can never overwrite this label later.
    m_make = nullptr;
    m_edit->clear();
    // The plant number follows the label given, even when that label is empty.
    m_plant = label.plant;
    if (label.IsEmpty())
        return;
    setWindowTitle(label.caption);
    WriteLabelLines(m_edit, label.lines, look);
}

void TLabelForm::PrepareLabelLater(std::function<tPlantLabel()> make, const tLabelLook &look)
{
    m_make = std::move(make);
    m_makeLook = look;
}

void TLabelForm::settle() const
{
    if (!m_make)
        return;
    // m_make is emptied before the maker runs, so neither the PrepareLabel it calls nor a nested
    // reader runs it again.
    const std::function<tPlantLabel()> make = std::exchange(m_make, nullptr);
    // Filling the box is what the label window is for; only when it is
    // made is a question of a const caller.
    const_cast<TLabelForm *>(this)->PrepareLabel(make(), m_makeLook);
}

QStringList TLabelForm::Lines() const
{
    settle();
    // An empty document gives an empty list, not one empty line.
    if (m_edit->document()->isEmpty())
        return {};
    QStringList lines;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TLabelForm::ShowLabelForm()
{
    settle();
    if (!m_edit->document()->isEmpty())
        show();
    else
        HideLabelForm();
}

void TLabelForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only a close the window accepted is reported.
    if (event->isAccepted())
        Q_EMIT closedByUser();
}

void TLabelForm::HideLabelForm()
{
    if (isVisible())
        hide();
}
