// GuiPrompts: the program's answers to TPrompts, with real dialogs.
#pragma once

#include "core/base/Prompts.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "gui/support/FontNameDialog.h"
#include "gui/support/SliderUnit.h"

class TGuiPrompts : public TPrompts {
public:
    explicit TGuiPrompts(QWidget *parent = nullptr);

    void SetParent(QWidget *parent) { m_parent = parent; }
    // The slider dialog used for SliderQuery (created on first use when not set).
    void SetSliderForm(TSlideQueryForm *form) { m_slider = form; }
    // The font name dialog used for ChooseFont (one made for each question
    // when not set).
    void SetFontNameDialog(TFontNameDialog *dialog) { m_fontDialog = dialog; }
    // Called for the Help button of a box with its help context.
    void SetHelpHandler(std::function<void(int)> handler) { m_help = std::move(handler); }

    int Message(int kind, const QString &caption, const QString &text, tButtons buttons,
                int helpContext = 0) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    bool SelectFolder(const QString &caption, const QString &start, QString &folder) override;
    bool OpenFileName(const QString &caption, const QString &folder, const QString &filter,
                      QString &fileName) override;
    bool SaveFileName(const QString &caption, const QString &folder, const QString &filter,
                      QString &fileName) override;
    bool SliderQuery(const tSliderRequest &request, int &value) override;
    bool ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply) override;
    bool ChooseColour(const QString &title, std::uint32_t &colour) override;
    bool PrintDialog(const QString &caption, bool selectionOffered, tPrintChoice &choice) override;
    // The caption of the print dialog's print-to-file entry at its next
    // showing, for a print whose file is not a PDF (the Summary List's
    // print-to-file writes text); empty keeps the dialog's own.
    void SetPrintFileEntry(const QString &caption) { m_printFileEntry = caption; }
    int LastSaveFilter() const override { return m_lastSaveFilter; }

    // "\r" and "\r\n" become line breaks.
    static QString DisplayText(const QString &text);

private:
    QPointer<QWidget> m_parent;
    QPointer<TSlideQueryForm> m_slider;
    QPointer<TFontNameDialog> m_fontDialog;
    std::function<void(int)> m_help;
    int m_lastSaveFilter = -1;
    QString m_printFileEntry;
};

// Conversions between the stored font and colour values and Qt's.
QFont FontFromSpec(const tFontSpec &wanted);
void FontToSpec(const QFont &font, tFontSpec &chosen);
QColor ColourFromBGR(std::uint32_t colour);
std::uint32_t ColourToBGR(const QColor &colour);
