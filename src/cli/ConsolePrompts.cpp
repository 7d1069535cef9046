/*
 * Answers every prompt with nobody present: a message box gets UnattendedAnswer of its buttons,
 * and each dialog returns false without touching its value. The text that would have been shown is
 * appended to the asked list, which the session writes to stderr.
 */
#include "cli/ConsolePrompts.h"

int TConsolePrompts::Message(int kind, const QString &, const QString &text, tButtons buttons, int)
{
    m_asked.append(tQuestion{kind, text});
    return UnattendedAnswer(buttons);
}

// Dialogs are recorded as information boxes with their prompt, folder or font name (the colour
// dialog with an empty text).
bool TConsolePrompts::cancelled(const QString &text)
{
    m_asked.append(tQuestion{pkInformation, text});
    return false;
}

bool TConsolePrompts::InputQuery(const QString &, const QString &prompt, QString &) { return cancelled(prompt); }

bool TConsolePrompts::SelectFolder(const QString &, const QString &start, QString &) { return cancelled(start); }

bool TConsolePrompts::OpenFileName(const QString &, const QString &folder, const QString &, QString &)
{
    return cancelled(folder);
}

bool TConsolePrompts::SaveFileName(const QString &, const QString &folder, const QString &, QString &)
{
    return cancelled(folder);
}

bool TConsolePrompts::SliderQuery(const tSliderRequest &request, int &) { return cancelled(request.prompt); }

bool TConsolePrompts::ChooseFont(const QString &, tFontSpec &font, bool, const tFontApply &)
{
    return cancelled(font.name);
}

bool TConsolePrompts::ChooseColour(const QString &, std::uint32_t &) { return cancelled(QString()); }
