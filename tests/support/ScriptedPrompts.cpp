/*
 * Scripted prompts: each dialog takes its answer from the front of its own queue and records the
 * question in asked. An exhausted queue means cancel, except that messages fall back to
 * UnattendedAnswer and file and font questions may go to a dialog function the test sets. Queues
 * are consumed in call order, so a test must script answers in the order the code under test asks.
 */
#include "support/ScriptedPrompts.h"

int TScriptedPrompts::Message(int kind, const QString &caption, const QString &text, tButtons buttons,
                              int helpContext)
{
    // Scripted buttons are used one per message; only when none remain is the answer derived from
    // the buttons offered.
    const int answer = answers.isEmpty() ? UnattendedAnswer(buttons) : answers.takeFirst();
    asked.append(tPromptRecord{QStringLiteral("message"), kind, caption, text, buttons, helpContext, answer});
    return answer;
}

namespace {
// An empty queue and a scripted nullopt both mean cancel; either way value keeps what the caller
// passed.
bool takeText(QList<std::optional<QString>> &texts, QString &value)
{
    if (texts.isEmpty())
        return false;
    const std::optional<QString> t = texts.takeFirst();
    if (!t)
        return false;
    value = *t;
    return true;
}
} // namespace

bool TScriptedPrompts::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    const bool ok = takeText(texts, value);
    asked.append(tPromptRecord{QStringLiteral("input"), 0, caption, prompt, 0, 0, ok ? mbOK : mbCancel});
    return ok;
}

bool TScriptedPrompts::SelectFolder(const QString &caption, const QString &start, QString &folder)
{
    const bool ok = takeText(texts, folder);
    // A chosen folder always ends in a slash, so "data/photos" becomes "data/photos/"; an empty
    // choice stays empty.
    if (ok && !folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    asked.append(tPromptRecord{QStringLiteral("folder"), 0, caption, start, 0, 0, ok ? mbOK : mbCancel});
    return ok;
}

bool TScriptedPrompts::OpenFileName(const QString &caption, const QString &folder, const QString &filter,
                                    QString &fileName)
{
    // The dialog function is used only when no scripted text remains and the function is set;
    // otherwise takeText answers, and an empty queue cancels.
    const bool ok =
        texts.isEmpty() && openDialog ? openDialog(caption, folder, filter, fileName) : takeText(texts, fileName);
    asked.append(tPromptRecord{QStringLiteral("open"), 0, caption, folder, 0, 0, ok ? mbOK : mbCancel});
    return ok;
}

bool TScriptedPrompts::SaveFileName(const QString &caption, const QString &folder, const QString &filter,
                                    QString &fileName)
{
    const bool ok =
        texts.isEmpty() && saveDialog ? saveDialog(caption, folder, filter, fileName) : takeText(texts, fileName);
    // One filter entry is consumed per call, even when the save is cancelled, and LastSaveFilter
    // reports -1 once the list is empty.
    m_lastSaveFilter = saveFilters.isEmpty() ? -1 : saveFilters.takeFirst();
    asked.append(tPromptRecord{QStringLiteral("save"), 0, caption, folder, 0, 0, ok ? mbOK : mbCancel});
    return ok;
}

bool TScriptedPrompts::PrintDialog(const QString &caption, bool selectionOffered, tPrintChoice &choice)
{
    std::optional<tPrintChoice> c;
    if (!printChoices.isEmpty())
        c = printChoices.takeFirst();
    // The kind field carries whether a selection was offered, as 1 or 0.
    asked.append(tPromptRecord{QStringLiteral("print"), selectionOffered ? 1 : 0, caption, QString(), 0, 0,
                               c ? mbOK : mbCancel});
    if (!c)
        return false;
    choice = *c;
    return true;
}

bool TScriptedPrompts::SliderQuery(const tSliderRequest &request, int &value)
{
    // The request is kept even when the answer cancels.
    sliderRequests.append(request);
    std::optional<int> v;
    if (!sliderValues.isEmpty())
        v = sliderValues.takeFirst();
    asked.append(tPromptRecord{QStringLiteral("slider"), 0, request.caption, request.prompt, 0, 1045,
                               v ? mbOK : mbCancel});
    if (!v)
        return false;
    // A scripted value outside the range is clamped: 15 with range 0..10 returns 10.
    value = qBound(request.minimum, *v, request.maximum);
    return true;
}

bool TScriptedPrompts::ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply)
{
    if (fonts.isEmpty() && fontDialog) {
        const bool ok = fontDialog(title, font, fixedPitchOnly, apply);
        // In the dialog path the recorded text is the font name after the dialog ran; in the
        // scripted path it is the name before replacement.
        asked.append(tPromptRecord{QStringLiteral("font"), 0, title, font.name, 0, 0, ok ? mbOK : mbCancel});
        return ok;
    }
    std::optional<tFontSpec> f;
    if (!fonts.isEmpty())
        f = fonts.takeFirst();
    asked.append(tPromptRecord{QStringLiteral("font"), 0, title, font.name, 0, 0, f ? mbOK : mbCancel});
    if (!f)
        return false;
    font = *f;
    return true;
}

bool TScriptedPrompts::ChooseColour(const QString &title, std::uint32_t &colour)
{
    std::optional<std::uint32_t> c;
    if (!colours.isEmpty())
        c = colours.takeFirst();
    asked.append(tPromptRecord{QStringLiteral("colour"), 0, title, QString(), 0, 0, c ? mbOK : mbCancel});
    if (!c)
        return false;
    colour = *c;
    return true;
}

QStringList TScriptedPrompts::messageTexts() const
{
    QStringList out;
    for (const tPromptRecord &r : asked)
        if (r.what == QLatin1String("message"))
            out << r.text;
    return out;
}
