// plantora-makedb --data DIR --out APPDIR [--replace-notes]
//     writes the sample database into the application folder APPDIR:
//     Data/ (tables, GenusFam.txt, VGtitles.dat), Photos/, My Photos/,
//     Dictionaries/ and PlantoraTips.txt.
// plantora-makedb --scale N --out DBDIR [--data DIR]
//     writes a synthetic database of N plants (tables, GenusFam.txt and
//     VGtitles.dat) straight into the database folder DBDIR.
#include "MakeDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace makedb;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: plantora-makedb --data DIR --out APPDIR [--replace-notes]\n"
                         "       plantora-makedb --scale N --out DBDIR [--data DIR]\n");
    return 2;
}

int finish(const Report &report, const QElapsedTimer &timer)
{
    for (const QString &n : report.notes)
        std::printf("plantora-makedb: %s\n", qPrintable(n));
    for (const QString &e : report.errors)
        std::fprintf(stderr, "plantora-makedb: %s\n", qPrintable(e));
    if (!report.ok())
        return 1;
    std::printf("plantora-makedb: done in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return 0;
}

QString defaultDataDir()
{
    // Beside the sources when run from a build folder of this project.
#ifdef MAKEDB_SOURCE_DATA_DIR
    return QStringLiteral(MAKEDB_SOURCE_DATA_DIR);
#else
    return QString();
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    QString dataDir = defaultDataDir(), out;
    int scale = 0;
    bool replaceNotes = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == "--data" && i + 1 < args.size())
            dataDir = args.at(++i);
        else if (a == "--out" && i + 1 < args.size())
            out = args.at(++i);
        else if (a == "--scale") {
            // The count is optional: 60,000 plants unless a number follows.
            bool ok = true;
            scale = 60000;
            if (i + 1 < args.size() && !args.at(i + 1).startsWith("--")) {
                scale = args.at(++i).toInt(&ok);
                if (!ok)
                    return usage();
            }
        } else if (a == "--replace-notes")
            replaceNotes = true;
        else
            return usage();
    }
    if (out.isEmpty() || dataDir.isEmpty())
        return usage();
    out = QFileInfo(out).absoluteFilePath();

    Report report;
    SampleSource src;
    if (!ReadSampleSource(dataDir, src, report) || !CheckSampleSource(src, report))
        return finish(report, timer);

    if (scale > 0) {
        WriteScaleDatabase(src, scale, out, report);
        return finish(report, timer);
    }

    const QString data = out + "/Data";
    if (!WriteSampleTables(src, data, replaceNotes, report))
        return finish(report, timer);
    QList<QByteArray> titles;
    for (const Grower &g : src.growers)
        titles << g.title;
    WriteGenusFam(src.genusFamilies, data + "/GenusFam.txt", report);
    WriteGrowerTitles(titles, data + "/VGtitles.dat", report);
    WriteDictionaries(src, out + "/Dictionaries", report);
    WriteTextFile(out + "/PlantoraTips.txt", src.tips, report);
    WriteSamplePhotos(src, out, report);
    report.notes.prepend(QStringLiteral("%1 plants, %2 code items, %3 growers written to %4")
                             .arg(src.plants.size())
                             .arg(src.codes.size())
                             .arg(src.growers.size())
                             .arg(out));
    return finish(report, timer);
}
