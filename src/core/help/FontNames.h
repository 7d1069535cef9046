// FontNames: the rules of the font name dialog that need no fonts: which
// installed families it lists, the sample sizes it allows, its captions and
// sample texts. The window asks the font system what each family is and
// passes the answers in, so the filters are tested without a display.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which pitches the list shows.
enum class tFontTypes : int { Fixed = 0, Prop = 1, Both = 2 }; // ftFixed, ftProp, ftBoth

// What the font system says of one family.
struct tFontFamily {
    QString name;
    bool scalable = false;   // outline (TrueType or OpenType) faces
    bool fixedPitch = false; // measured at 8 points
};

// The families to list, in the order given, each once: a family the font
// system names per foundry ("Family [Foundry]") is listed by its family name
// alone; names beginning "@", "AR ", "Roboto", "SimSun", "Sitka " or "Yu "
// are dropped, then those without outline faces when trueTypeOnly, then by
// pitch.
QStringList FilterFontFamilies(const QList<tFontFamily> &families, bool trueTypeOnly, tFontTypes types);

// The sample sizes: each limited to 8..18, swapped when small is the larger.
void LimitSampleSizes(int &small, int &large);

// "%s (%d fonts found)"
QString FontDialogCaption(const QString &title, int count);
// "Small Font Size  (%dpts)..." and "Large Font Size (%dpts)...".
QString SmallSizeCaption(int size);
QString LargeSizeCaption(int size);

// The sample texts of "Sample Text Options".
enum class tSampleText : int { FontName = 0, Alphabet = 1, Pangram = 2, Own = 3 };
QString SampleTextOf(tSampleText which, const QString &own);
// The sample box shows the sample text, or the font name when it is empty.
QString SampleShown(const QString &sampleText, const QString &fontName);
// "\"%s\" as Text Sample (%dpt)"
QString SampleHint(const QString &fontName, int size);
