// The prompts of plantora-query: nobody can be asked. A message box is
// answered with the first offered button (TPrompts::UnattendedAnswer); every
// other dialog (input, folder, file, slider, font, colour) is cancelled. What
// would have been asked is kept, so the session can write it to stderr.
#pragma once

#include "core/base/Prompts.h"

#include <QList>
#include <QString>

class TConsolePrompts : public TPrompts {
public:
    // A question as it would have been asked: the kind of box (information
    // for the dialogs) and its text (the prompt, the starting folder).
    struct tQuestion {
        int kind = pkInformation;
        QString text;
    };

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

    const QList<tQuestion> &Asked() const { return m_asked; }

private:
    bool cancelled(const QString &text);

    QList<tQuestion> m_asked;
};
