// plantora-thumbs: writes the missing thumbnails of photo trees. Each photo
// without a thumbnail ("<name>T.<ext>") beside it, or with one older than the
// photo, is decoded at a reduced scale and written whole (to a temporary file
// renamed into place) on all the machine's cores; files that cannot be read
// are reported and skipped.
#include "core/photos/PhotoFinder.h"
#include "core/photos/PhotoNames.h"
#include "core/support/WholeFile.h"
#include "imaging/PhotoImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void usage(QTextStream &s)
{
    s << "Usage: plantora-thumbs [--jobs N] [--size PIXELS] [--quiet] ROOT...\n"
         "Writes the missing thumbnail of every photo (.jpg, .jpeg, .bmp) below each ROOT:\n"
         "the photo's name with \"T\" before the extension, at most PIXELS on its longer\n"
         "side (default 120). A thumbnail newer than its photo is never replaced.\n"
         "  --jobs N    decode on N threads (default: the machine's cores)\n"
         "  --quiet     no progress lines\n"
         "Exit codes: 0 done, 1 a ROOT is not a folder or some photos could not be read or\n"
         "written (the other ROOTs are still done), 2 bad arguments.\n";
}

// Both failure kinds make the exit code 1; they differ only in the word used to report them.
enum tOutcome { toWritten, toUnreadable, toUnwritable };

tOutcome writeThumb(const QString &photo, int pixels, QString &why)
{
    // The square box bounds the longer side: a 4000 x 3000 photo at 120 becomes 120 x 90, while a
    // 100 x 80 photo keeps its size.
    const tPhotoImage img = LoadPhotoImage(photo, QSize(pixels, pixels));
    if (!img.ok()) {
        why = img.error;
        return toUnreadable;
    }
    const QString target = ThumbnailName(photo);
    // A .bmp photo gets a BMP thumbnail, and .jpg or .jpeg gets JPEG; the quality setting applies
    // to JPEG only.
    const QByteArray format = photo.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : "JPEG";
    // Whole or not at all: a half-written thumbnail never takes the name.
    QBuffer encoded;
    // Encoding into memory first means an encoder failure touches no file, and WriteFileWhole
    // receives the complete bytes.
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "JPEG")
        writer.setQuality(85);
    if (!writer.write(img.image)) {
        why = target + QStringLiteral(": ") + writer.errorString();
        return toUnwritable;
    }
    QString error;
    if (!WriteFileWhole(target, encoded.data(), &error)) {
        why = target + QStringLiteral(": ") + error;
        return toUnwritable;
    }
    return toWritten;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // hardware_concurrency may report 0, so at least one thread is used.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int pixels = 120;
    bool quiet = false;
    QStringList roots;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = true;
        if (a == QLatin1String("--help")) {
            usage(out);
            return 0;
        } else if (a == QLatin1String("--jobs") && i + 1 < args.size()) {
            jobs = args.at(++i).toInt(&ok);
            // A non-number or a value out of range exits with 2: "--jobs 0" and "--size 2000" are
            // refused.
            ok = ok && jobs >= 1 && jobs <= 64;
        } else if (a == QLatin1String("--size") && i + 1 < args.size()) {
            pixels = args.at(++i).toInt(&ok);
            ok = ok && pixels >= 16 && pixels <= 1000;
        } else if (a == QLatin1String("--quiet")) {
            quiet = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            ok = false;
        } else {
            roots << a;
        }
        if (!ok) {
            err << "plantora-thumbs: bad argument " << a << "\n";
            usage(err);
            return 2;
        }
    }
    if (roots.isEmpty()) {
        usage(err);
        return 2;
    }

    // The work: photos whose thumbnail is missing or older.
    QStringList work;
    int photos = 0;
    int missing = 0;
    for (const QString &root : std::as_const(roots)) {
        // A bad ROOT is counted and skipped; the remaining ROOTs are still scanned and processed.
        if (!QFileInfo(root).isDir()) {
            err << "plantora-thumbs: " << root
                << (QFileInfo::exists(root) ? ": not a folder" : ": no such folder") << "\n";
            ++missing;
            continue;
        }
        for (const QString &f : FindPhotoFiles(root, AllPhotosPattern()).files) {
            // Existing thumbnails match the photo pattern too, and are skipped so no thumbnail of
            // a thumbnail is made.
            if (IsThumbnailName(f))
                continue;
            ++photos;
            const QFileInfo thumb(ThumbnailName(f));
            // A thumbnail with the same modification time as its photo counts as current.
            if (!thumb.exists() || thumb.lastModified() < QFileInfo(f).lastModified())
                work << f;
        }
    }
    if (!quiet)
        out << photos << " photos, " << work.size() << " thumbnails to write on " << jobs << " threads\n" << Qt::flush;

    QElapsedTimer clock;
    clock.start();
    // fetch_add hands each index of work to exactly one thread. written and done are incremented
    // from every thread, so they are atomic.
    std::atomic<int> next{0}, written{0}, done{0};
    QMutex reportLock;
    QStringList problems;
    auto worker = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= work.size())
                return;
            QString why;
            const tOutcome o = writeThumb(work.at(i), pixels, why);
            if (o == toWritten)
                ++written;
            else {
                // problems and the output stream are shared by all threads, so both go through one
                // mutex.
                QMutexLocker lock(&reportLock);
                problems << (o == toUnreadable ? QStringLiteral("skipped: ") : QStringLiteral("not written: ")) + why;
            }
            const int n = ++done;
            // Progress appears every 100 finished photos and once at the end: 250 items print 100,
            // 200 and 250.
            if (!quiet && (n % 100 == 0 || n == work.size())) {
                QMutexLocker lock(&reportLock);
                out << n << "/" << work.size() << "\n" << Qt::flush;
            }
        }
    };
    std::vector<std::thread> threads;
    // With no work, each thread finds the index past the end at once and returns.
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back(worker);
    for (std::thread &t : threads)
        t.join();
    // Problems are printed after every thread has joined, so they never interleave with progress
    // lines; their order depends on thread timing.
    for (const QString &p : std::as_const(problems))
        err << "plantora-thumbs: " << p << "\n";
    if (!quiet)
        out << written.load() << " thumbnails written, " << problems.size() << " problems, in " << clock.elapsed()
            << " ms\n";
    return problems.isEmpty() && missing == 0 ? 0 : 1;
}
