// Prompts: every message box, question, input box, folder and file chooser,
// slider, font and colour dialog of the program goes through this interface.
// The program answers with real dialogs, plantora-query without asking
// (TConsolePrompts); tests use TScriptedPrompts (tests/support), which
// answers from a script and records what was asked.
#pragma once

#include "core/base/AppServices.h"
#include "core/base/FontSpec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// Shows a font on its page for a moment, before it is chosen.
using tFontApply = std::function<void(const tFontSpec &font)>;

// Kinds of message box.
enum tPromptKind : int { pkInformation = 0, pkWarning = 1, pkError = 2, pkConfirmation = 3 };

// A set of buttons: bits 1 << tMsgButton.
using tButtons = unsigned;
constexpr tButtons Btn(tMsgButton b) { return 1u << unsigned(b); }
constexpr tButtons kOKHelp = Btn(mbOK) | Btn(mbHelp);
constexpr tButtons kYesNo = Btn(mbYes) | Btn(mbNo);
constexpr tButtons kYesNoHelp = Btn(mbYes) | Btn(mbNo) | Btn(mbHelp);
constexpr tButtons kYesNoCancel = Btn(mbYes) | Btn(mbNo) | Btn(mbCancel);

// Help context of numbered errors and warnings.
constexpr int kHelpErrorMessages = 1016;

// What the slider value dialog is asked.
struct tSliderRequest {
    QString caption;
    QString prompt;
    int step = 1;
    int maximum = 100;
    int minimum = 0;
    QString unit;          // suffix text
    QList<int> presets;    // pop-up presets for this call only
};

// What the print dialog answers: the range (0 all, 1 selection, 2 pages),
// the pages, print-to-file, and the printer chosen (empty: the current one).
struct tPrintChoice {
    int range = 0;
    int fromPage = 0;
    int toPage = 0;
    bool printToFile = false;
    QString fileName;      // the file the dialog named for print-to-file
    QString printerName;
    int copies = 1;
};

class TPrompts {
public:
    virtual ~TPrompts() = default;

    // A message box; returns the button pressed (a tMsgButton). "\r" in text is a line break.
    virtual int Message(int kind, const QString &caption, const QString &text, tButtons buttons,
                        int helpContext = 0) = 0;
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // A folder chooser starting at start; folder receives the choice with a trailing "/".
    virtual bool SelectFolder(const QString &caption, const QString &start, QString &folder) = 0;
    virtual bool OpenFileName(const QString &caption, const QString &folder, const QString &filter,
                              QString &fileName) = 0;
    virtual bool SaveFileName(const QString &caption, const QString &folder, const QString &filter,
                              QString &fileName) = 0;
    // The slider value dialog; on OK value receives the choice.
    virtual bool SliderQuery(const tSliderRequest &request, int &value) = 0;
    // A font chooser that can try a font before it is chosen calls apply with
    // it, and with the font of before when the try is then cancelled; an
    // empty apply, or a chooser without such a button, never calls it.
    virtual bool ChooseFont(const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply) = 0;
    virtual bool ChooseColour(const QString &title, std::uint32_t &colour) = 0;
    // The print dialog, the selection range offered or not; false: cancelled.
    virtual bool PrintDialog(const QString &caption, bool selectionOffered, tPrintChoice &choice);
    // Index of the filter chosen in the last SaveFileName whose filter lists
    // several (";;" between them); -1 when not known.
    virtual int LastSaveFilter() const { return -1; }

    // Captions of the four kinds: "Information", "Warning", "Error", "Confirm".
    static QString KindCaption(int kind);
    int Information(const QString &text, tButtons buttons = Btn(mbOK), int help = 0);
    int Warning(const QString &text, tButtons buttons = Btn(mbOK), int help = 0);
    int Error(const QString &text, tButtons buttons = Btn(mbOK), int help = 0);
    int Confirm(const QString &text, tButtons buttons = kYesNo, int help = 0);

    // The answer when nobody can be asked: the first of the offered buttons
    // in the order OK, Yes, Retry, Ignore, YesToAll, No, Abort, Cancel (OK
    // when none is offered).
    static int UnattendedAnswer(tButtons buttons);
};
