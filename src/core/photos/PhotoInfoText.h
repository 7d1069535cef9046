// The text that tells the photo information dialog about the photo on show:
// "\r"-separated lines of a key and a value, built by the viewer (and the
// notebook and card pages) and read back by the dialog.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct tPhotoInfoSource {
    int plantNo = 0;          // the page's plant
    QString plantName;        // its display name
    int filePlantNo = 0;      // the plant number the file name carries
    QString filePlantName;    // that plant's display name
    QStringList courtesy;     // the photo's courtesy strings
    int width = 0, height = 0;            // the picture as stored
    int shownWidth = 0, shownHeight = 0;  // as displayed
    QString file;             // full name
    QDateTime modified;
    qint64 bytes = 0;
};

QString BuildPhotoInfoText(const tPhotoInfoSource &s);

// "05/Mar/2024  @ 14:03:09"
QString PhotoInfoDate(const QDateTime &when);

enum tInfoRowKind { irWeb, irEmail };
struct tPhotoInfoRow {
    tInfoRowKind kind = irWeb;
    QString value;
};

// What the dialog shows, read from an information text. Every value has its
// "&" doubled for display.
struct tPhotoInfoFields {
    QString plantNo, plant, altPlant, from;
    QStringList extras;
    QList<tPhotoInfoRow> rows; // at most six web and e-mail rows
    QString size, image, path, file, date, bytes;
    bool ShowsAltPlant() const { return altPlant.startsWith(QLatin1Char('*')); }
    QString AltPlantShown() const; // every "*" as "* "
};

tPhotoInfoFields ParsePhotoInfoText(const QString &text);

// "1.50" from "3000 x 2000 pixels"; empty when either number is not above 0.
QString PhotoAspectText(const QString &sizeText);

// The web address a web row opens; empty when it opens nothing. The text
// comes from a file in a photo folder, so only a page can be opened: a text
// that begins with "http://" or "https://", or a bare host name (with an
// optional port and path, "http://" put in front). Any other scheme
// (javascript:, file:, smb:, ...), a relative path, blanks or control
// characters, a user name before the host, or a result of 12 characters or
// fewer open nothing.
QString PhotoInfoWebTarget(const QString &rowText);
// The one mail address an e-mail row writes to (a leading "mailto:"
// removed); empty when the text is not exactly one plain address, so that no
// further recipients, headers or body can ride along.
QString PhotoInfoMailTarget(const QString &rowText);

// Seconds left shown on the timeout bar after `count` of `steps` ticks of 55 ms.
inline int PhotoInfoSecondsLeft(int steps, int count) { return (steps - count) * 55 / 1000 + 1; }
inline constexpr int kPhotoInfoSteps = 18000 / 55;
// The next fade level and step: level falls by step, step by 5 while above 10.
inline void PhotoInfoFadeStep(int &level, int &step)
{
    level -= step;
    if (step > 10)
        step -= 5;
    if (level < 0)
        level = 0;
}
