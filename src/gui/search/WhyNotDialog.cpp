/*
 * Builds the "Why not listed?" dialog: a plant box, an Explain button and a read-only text pane.
 * Explain is a callback set by the owner. Its lines are joined with newlines into the pane. Open
 * fills in a plant if one is given, explains whatever the box then holds, and brings the dialog to
 * the front.
 */
#include "gui/search/WhyNotDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWhyNotDialog::TWhyNotDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WhyNotDialog"));
    setWindowTitle(QStringLiteral("Why not listed?"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Plant number or name:"), this);
    m_plant = new QLineEdit(this);
    m_plant->setObjectName(QStringLiteral("WhyPlantEdit"));
    label->setBuddy(m_plant);
    m_explain = new QPushButton(QStringLiteral("&Explain"), this);
    m_explain->setObjectName(QStringLiteral("WhyExplainButton"));
    m_explain->setDefault(true);
    row->addWidget(label);
    row->addWidget(m_plant, 1);
    row->addWidget(m_explain);
    layout->addLayout(row);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("WhyText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close only hides the dialog, so the last typed plant is still there for the next Open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    connect(m_explain, &QPushButton::clicked, this, &TWhyNotDialog::ExplainTyped);
    connect(m_plant, &QLineEdit::returnPressed, this, &TWhyNotDialog::ExplainTyped);
    resize(560, 300);
}

void TWhyNotDialog::Open(const QString &plant)
{
    if (!plant.isEmpty())
        m_plant->setText(plant);
    // Text that is empty or only spaces clears the pane instead of asking for an explanation.
    if (m_plant->text().trimmed().isEmpty())
        m_text->clear();
    else
        ExplainTyped();
    show();
    raise();
    activateWindow();
    m_plant->setFocus();
    // Selecting the whole text means typing a new plant replaces the old one.
    m_plant->selectAll();
}

void TWhyNotDialog::ExplainTyped()
{
    const QString typed = m_plant->text().trimmed();
    // Without a callback, or with nothing typed, the pane is emptied.
    m_text->setPlainText(typed.isEmpty() || !Explain ? QString() : Explain(typed).join(QLatin1Char('\n')));
}

QString TWhyNotDialog::Text() const { return m_text->toPlainText(); }
