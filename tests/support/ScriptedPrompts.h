// TScriptedPrompts: prompts for tests that answer from scripts and record
// every question asked.
#pragma once

#include "core/base/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One question as asked, as the scripted prompts record it.
struct tPromptRecord {
    QString what;          // "message", "input", "folder", "open", "save", "slider", "font", "colour", "print"
    int kind = 0;
    QString caption;
    QString text;
    tButtons buttons = 0;
    int helpContext = 0;
    int answer = 0;
};

// Answers from scripts; when a script is empty it answers as if nobody were
// there (UnattendedAnswer) and cancels the other dialogs.
class TScriptedPrompts : public TPrompts {
public:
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
    int LastSaveFilter() const override { return m_lastSaveFilter; }

    QList<int> answers;                      // buttons for Message, in order
    QList<std::optional<QString>> texts;     // InputQuery, folders, file names; nullopt cancels
    QList<std::optional<int>> sliderValues;  // nullopt cancels
    QList<std::optional<tFontSpec>> fonts;
    // With no scripted font left, font questions go here when it is set (a
    // test hands them to the program's own font dialog).
    std::function<bool(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply)> fontDialog;
    // With no scripted file name left, file questions go here when it is set
    // (a test hands them to the program's own file dialog).
    std::function<bool(const QString &caption, const QString &folder, const QString &filter, QString &fileName)>
        openDialog, saveDialog;
    QList<std::optional<std::uint32_t>> colours;
    QList<std::optional<tPrintChoice>> printChoices; // nullopt cancels
    QList<int> saveFilters;                  // the filter chosen with each SaveFileName

    QList<tPromptRecord> asked;
    QList<tSliderRequest> sliderRequests;

    // Texts of every message asked, for quick checks.
    QStringList messageTexts() const;

private:
    int m_lastSaveFilter = -1;
};
