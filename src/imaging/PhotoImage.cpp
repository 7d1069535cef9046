#include "imaging/PhotoImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

void setLimitOnce()
{
    static const bool done = [] {
        QImageReader::setAllocationLimit(kPhotoAllocationLimitMB);
        return true;
    }();
    (void)done;
}

// The reader's own words, when it has any.
QString reason(const QImageReader &reader)
{
    return reader.error() == QImageReader::UnknownError ? QString() : QStringLiteral(" (%1)").arg(reader.errorString());
}

tPhotoImage readFrom(QImageReader &reader, const QSize &box, const QString &what)
{
    setLimitOnce();
    tPhotoImage out;
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!stored.isValid()) {
        // No size from the header: not a picture the reader understands.
        out.error = QStringLiteral("%1: not a readable picture").arg(what) + reason(reader);
        return out;
    }
    if (static_cast<qint64>(stored.width()) * stored.height() > kMaxPhotoPixels) {
        out.error = QStringLiteral("%1: the picture claims %2 x %3 pixels, more than %4 megapixels")
                        .arg(what)
                        .arg(stored.width())
                        .arg(stored.height())
                        .arg(kMaxPhotoPixels / 1'000'000);
        return out;
    }
    // The orientation tag turns the picture: the box applies to the turned one.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    out.original = turned ? stored.transposed() : stored;
    const QSize shown = FitPhotoSize(out.original, box);
    if (shown != out.original)
        reader.setScaledSize(turned ? shown.transposed() : shown);
    if (!reader.read(&out.image) || out.image.isNull()) {
        out.image = QImage();
        out.error = QStringLiteral("%1: the picture could not be decoded").arg(what) + reason(reader);
        return out;
    }
    // A header can claim a smaller picture than its frames hold, and not
    // every format decodes at a reduced scale: what is shown never exceeds
    // the box asked for.
    const QSize fitted = FitPhotoSize(out.image.size(), box);
    if (fitted != out.image.size())
        out.image = out.image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return out;
}

} // namespace

QSize FitPhotoSize(const QSize &original, const QSize &box)
{
    if (!original.isValid() || original.isEmpty())
        return original;
    if (!box.isValid() || box.isEmpty())
        return original;
    if (original.width() <= box.width() && original.height() <= box.height())
        return original;
    QSize s = original.scaled(box, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

tPhotoImage LoadPhotoImage(const QString &file, const QSize &box)
{
    if (!QFileInfo(file).isFile()) {
        tPhotoImage out;
        out.error = QStringLiteral("%1: no such file").arg(file);
        return out;
    }
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, box, QFileInfo(file).fileName());
}

tPhotoImage LoadPhotoImageFromData(const QByteArray &bytes, const QSize &box, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, box, QStringLiteral("picture"));
}
