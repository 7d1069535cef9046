/*
 * The shared helpers of TPrompts: each shortcut box passes its kind and that kind's caption to the
 * virtual Message, and UnattendedAnswer picks one button from a set.
 */
#include "core/base/Prompts.h"

QString TPrompts::KindCaption(int kind)
{
    switch (kind) {
    case pkWarning: return QStringLiteral("Warning");
    case pkError: return QStringLiteral("Error");
    case pkConfirmation: return QStringLiteral("Confirm");
    default: return QStringLiteral("Information");
    }
}

int TPrompts::Information(const QString &text, tButtons buttons, int help)
{
    return Message(pkInformation, KindCaption(pkInformation), text, buttons, help);
}

int TPrompts::Warning(const QString &text, tButtons buttons, int help)
{
    return Message(pkWarning, KindCaption(pkWarning), text, buttons, help);
}

int TPrompts::Error(const QString &text, tButtons buttons, int help)
{
    return Message(pkError, KindCaption(pkError), text, buttons, help);
}

int TPrompts::Confirm(const QString &text, tButtons buttons, int help)
{
    return Message(pkConfirmation, KindCaption(pkConfirmation), text, buttons, help);
}

int TPrompts::UnattendedAnswer(tButtons buttons)
{
    // Buttons are tried in a fixed order of preference, not in bit order: Yes and No offered
    // together give Yes, and Abort and Cancel give Abort.
    for (tMsgButton b : {mbOK, mbYes, mbRetry, mbIgnore, mbYesToAll, mbNo, mbAbort, mbCancel})
        if (buttons & Btn(b))
            return b;
    return mbOK;
}

// Unless overridden, the print dialog reports a cancel and leaves choice untouched.
bool TPrompts::PrintDialog(const QString &, bool, tPrintChoice &) { return false; }
