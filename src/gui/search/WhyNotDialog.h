// TWhyNotDialog: "Why not listed?". A plant is named by number or name (the
// plant of the Summary List or of the Selected Plant page comes filled in),
// and the dialog shows why the current search does not list it, or that it
// does. The explanation itself comes from the core through Explain; the
// dialog only asks and shows.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class QPlainTextEdit;

class TWhyNotDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWhyNotDialog(QWidget *parent = nullptr);

    // The lines shown for what the user typed.
    std::function<QStringList(const QString &typed)> Explain;

    // Shows the dialog with a plant filled in (empty: the last one typed)
    // and, when there is one, its explanation.
    void Open(const QString &plant);
    // The explanation of the text in the plant box.
    void ExplainTyped();

    QString Text() const;
    QLineEdit *PlantEdit() const { return m_plant; }
    QPushButton *ExplainButton() const { return m_explain; }

private:
    QLineEdit *m_plant = nullptr;
    QPushButton *m_explain = nullptr;
    QPlainTextEdit *m_text = nullptr;
};
