// The one image loader of the program: every photo, thumbnail and strip tile
// is decoded here. The reader is asked for the size that will be shown, so a
// large JPEG decodes at a reduced scale; camera orientation is applied; a
// header that claims more than 100 megapixels is refused before anything is
// allocated, and a broken file gives a message instead of a picture.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

inline constexpr qint64 kMaxPhotoPixels = 100'000'000;
// The reader's own limit for one decoded image, in megabytes.
inline constexpr int kPhotoAllocationLimitMB = 512;

struct tPhotoImage {
    QImage image;    // null on failure
    QSize original;  // the picture's size as stored (after orientation); invalid when unknown
    QString error;   // why there is no image; empty on success
    bool ok() const { return !image.isNull(); }
};

// The size that fits `original` into `box` keeping its aspect ratio, never
// larger than the original; an invalid box means the whole picture.
QSize FitPhotoSize(const QSize &original, const QSize &box);

// Reads `file`, scaled to fit `box` (invalid: full size).
tPhotoImage LoadPhotoImage(const QString &file, const QSize &box = QSize());
// The same from bytes already in memory (`format` may be empty).
tPhotoImage LoadPhotoImageFromData(const QByteArray &bytes, const QSize &box = QSize(), const QByteArray &format = {});
