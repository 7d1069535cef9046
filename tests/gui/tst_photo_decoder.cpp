// The image loader on a table of good and broken files, and the worker pool
// with its cache.
#include "gui/photos/PhotoLoader.h"
#include "imaging/PhotoImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray encoded(int w, int h, const char *format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    // Every 7th row and 11th column gets a colour taken from its coordinates, so the encoded
    // picture has some detail rather than one flat colour; the loader tests only read sizes back.
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 11)
            img.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // Saved at quality 85 in whatever format Qt's writer is named by `format`; if the save fails
    // the returned bytes are empty, and that row then tests as an unreadable file.
    img.save(&b, format, 85);
    return bytes;
}

// A JPEG whose frame header claims w x h: the SOF0 marker's size fields patched.
QByteArray jpegClaiming(int w, int h)
{
    QByteArray bytes = encoded(64, 48, "JPEG");
    // The SOF0 segment is the marker (2 bytes), then length (2) and precision (1), so the
    // big-endian height sits at sof+5 and the width at sof+7; with no marker found the result is
    // empty.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    qToBigEndian<quint16>(static_cast<quint16>(h), bytes.data() + sof + 5);
    qToBigEndian<quint16>(static_cast<quint16>(w), bytes.data() + sof + 7);
    return bytes;
}

// A BMP header claiming w x h with no pixels after it.
QByteArray bmpClaiming(int w, int h)
{
    // The first 54 bytes of a BMP are the 14-byte file header and the 40-byte info header, so the
    // pixel data is dropped; width and height are little-endian 32-bit values at offsets 18 and
    // 22.
    QByteArray bytes = encoded(4, 4, "BMP").left(54);
    qToLittleEndian<qint32>(w, bytes.data() + 18);
    qToLittleEndian<qint32>(h, bytes.data() + 22);
    return bytes;
}

} // namespace

class TestPhotoDecoder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Replaces any earlier file of that name in the temporary folder and returns its path; the
    // name matters, since failing rows check that the error message names the file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString file = m_dir.path() + "/" + name;
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return file;
    }

private Q_SLOTS:
    void decodesOrExplains_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("shown");    // invalid: no picture
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QString>("message"); // part of the error

        const QByteArray big = encoded(3000, 2000, "JPEG");
        // The box keeps the aspect ratio: 3000 x 2000 into 300 x 300 scales by 0.1 to 300 x 200,
        // while `original` still reports the stored 3000 x 2000.
        QTest::newRow("large JPEG read at the shown size")
            << "00001F.jpg" << big << QSize(300, 300) << QSize(300, 200) << QSize(3000, 2000) << "";
        QTest::newRow("tall JPEG") << "00001P.jpg" << encoded(200, 400, "JPEG") << QSize(100, 100) << QSize(50, 100)
                                   << QSize(200, 400) << "";
        QTest::newRow("small picture is never enlarged")
            << "00001L.jpg" << encoded(80, 60, "JPEG") << QSize(400, 400) << QSize(80, 60) << QSize(80, 60) << "";
        QTest::newRow("no box: full size") << "00001A.jpg" << encoded(120, 90, "JPEG") << QSize() << QSize(120, 90)
                                           << QSize(120, 90) << "";
        QTest::newRow("BMP") << "00001B.bmp" << encoded(160, 120, "BMP") << QSize(80, 80) << QSize(80, 60)
                             << QSize(160, 120) << "";
        // The bytes are BMP while the name says .jpg, so the format is taken from the content; 40
        // x 20 into 20 x 20 halves it to 20 x 10.
        QTest::newRow("BMP named .jpg") << "00001C.jpg" << encoded(40, 20, "BMP") << QSize(20, 20) << QSize(20, 10)
                                        << QSize(40, 20) << "";
        QTest::newRow("empty file") << "00002A.jpg" << QByteArray() << QSize(100, 100) << QSize() << QSize()
                                    << "not a readable picture";
        QTest::newRow("text named .jpg") << "00002B.jpg" << QByteArray("NAME: not a picture\n") << QSize(100, 100)
                                         << QSize() << QSize() << "not a readable picture";
        QTest::newRow("JPEG header only") << "00002C.jpg" << big.left(300) << QSize(100, 100) << QSize() << QSize()
                                          << "not a readable picture";
        QTest::newRow("JPEG header claiming 40000 x 40000")
            << "00002D.jpg" << jpegClaiming(40000, 40000) << QSize(100, 100) << QSize() << QSize()
            << "more than 100 megapixels";
        // The BMP reader itself refuses a header that promises more pixels than the file holds.
        QTest::newRow("BMP header claiming 20000 x 20000")
            << "00002E.bmp" << bmpClaiming(20000, 20000) << QSize(100, 100) << QSize() << QSize()
            << "not a readable picture";
        QTest::newRow("BMP header without pixels") << "00002F.bmp" << bmpClaiming(300, 200) << QSize(100, 100)
                                                   << QSize() << QSize() << "could not be decoded";
    }

    // A row with an invalid `shown` size expects failure: then the error must hold both the row's
    // message fragment and the file name; otherwise the scaled and original sizes are compared.
    void decodesOrExplains()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(QSize, shown);
        QFETCH(QSize, original);
        QFETCH(QString, message);
        const tPhotoImage img = LoadPhotoImage(write(name, bytes), box);
        if (shown.isValid()) {
            QVERIFY2(img.ok(), qPrintable(img.error));
            QCOMPARE(img.image.size(), shown);
            QCOMPARE(img.original, original);
        } else {
            QVERIFY(!img.ok());
            QVERIFY2(img.error.contains(message), qPrintable(img.error));
            QVERIFY(img.error.contains(name));
        }
    }

    // A truncated JPEG gives the picture the reader could make or a message,
    // and either way no crash.
    void truncatedJpeg()
    {
        const QByteArray big = encoded(600, 400, "JPEG");
        // Half of a 600 x 400 JPEG; if the reader still makes a picture, fitting it into 300 x 300
        // gives 300 x 200.
        const tPhotoImage img = LoadPhotoImage(write("00003A.jpg", big.left(big.size() / 2)), QSize(300, 300));
        // Passes only when ok() is true exactly when the error text is empty, so a picture never
        // comes with a message and a failure never comes without one.
        QVERIFY(img.ok() != !img.error.isEmpty());
        if (img.ok())
            QCOMPARE(img.image.size(), QSize(300, 200));
    }

    void missingFile()
    {
        const tPhotoImage img = LoadPhotoImage(m_dir.path() + "/00004A.jpg", QSize(10, 10));
        QVERIFY(!img.ok());
        QVERIFY(img.error.contains("no such file"));
    }

    void workerPoolAnswersOnTheWindowThreadAndCaches()
    {
        TPhotoLoader loader;
        QSignalSpy spy(&loader, &TPhotoLoader::Loaded);
        const QString file = write("00005F.jpg", encoded(1200, 800, "JPEG"));
        const QString broken = write("00005G.jpg", "broken");
        const quint64 first = loader.Request(file, QSize(240, 240));
        const quint64 second = loader.Request(broken, QSize(240, 240));
        // Both answers may already have arrived before wait() starts listening, hence the count
        // check as well.
        QVERIFY(spy.wait(5000) || spy.count() > 0);
        QTRY_COMPARE(spy.count(), 2);
        // The answers may come in either order, so each is matched by the request id in its first
        // argument; the third argument carries the image.
        for (const QList<QVariant> &args : spy) {
            const tPhotoImage img = args.at(2).value<tPhotoImage>();
            if (args.at(0).toULongLong() == first) {
                QCOMPARE(img.image.size(), QSize(240, 160));
            } else {
                QCOMPARE(args.at(0).toULongLong(), second);
                QVERIFY(!img.ok());
            }
        }
        QCOMPARE(loader.CachedCount(), 1); // failures are not kept
        // Asked again while cached: answered before Request returns.
        spy.clear();
        // The cached file is answered synchronously, so the spy already holds one signal when
        // Request returns, with no wait.
        loader.Request(file, QSize(240, 240));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(loader.LoadNow(file, QSize(240, 240)).image.size(), QSize(240, 160));
    }
};

QTEST_MAIN(TestPhotoDecoder)
#include "tst_photo_decoder.moc"
