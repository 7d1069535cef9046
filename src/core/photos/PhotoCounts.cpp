/*
 * Counts the photos of the main and user roots and turns them into each plant's DigitalFlag.
 * SetDigitalPhotoCounts drives a run. It checks PhotoCountDue, then has the host walk each root
 * through TallyPhotoRoot, which only reads the file tree. It logs the two tally lines and then
 * lets ApplyDigitalFlags write the table. The table is touched only after both walks have
 * returned, so the host may build the tallies off its own thread. FindPhotoCount,
 * GetThumbNailCounts and the line builders serve the folder check and test reports on their own.
 */
#include "core/photos/PhotoCounts.h"

#include "core/photos/PhotoNames.h"

#include "core/base/AppServices.h"

#include <QElapsedTimer>
#include <QFileInfo>

tPhotoTally TallyPhotoRoot(const QString &root, int maxPlantNo, const tFindOptions &options)
{
    tPhotoTally t;
    const tFindResult found = FindPhotoFiles(root, AllPhotosPattern(), options);
    t.folders = found.folders;
    t.stopped = found.stopped;
    // One slot per plant number 0..maxPlantNo, so a plant photographed several times is listed
    // once. A negative maxPlantNo gives a single slot, and every number then fails the range test
    // below.
    std::vector<bool> seen(static_cast<std::size_t>(std::max(maxPlantNo, 0)) + 1, false);
    for (const QString &f : found.files) {
        if (IsThumbnailName(f))
            continue;
        const int p = PhotoPlantNumber(f);
        // Names carrying no plant number in 1..maxPlantNo are neither counted nor listed, which
        // also keeps the index into seen within its size.
        if (p < 1 || p > maxPlantNo)
            continue;
        // photos counts every photo file: a plant with three photos adds 3 here but appears once
        // in plants.
        ++t.photos;
        if (!seen[static_cast<std::size_t>(p)]) {
            seen[static_cast<std::size_t>(p)] = true;
            t.plants.push_back(p);
        }
    }
    return t;
}

QString TallyLine(const tPhotoTally &tally, bool main)
{
    // Both counts are right-aligned in five columns; e.g. 42 photos in 7 folders give "   42  MAIN
    // photos in     7 folders".
    return QString::asprintf(main ? "%5d  MAIN photos in %5d folders" : "%5d  USER photos in %5d folders",
                             tally.photos, tally.folders);
}

QStringList ApplyDigitalFlags(TPlantTable &table, const tPhotoTally &main, const tPhotoTally &user)
{
    QStringList errors;
    // count limits the cross-link loops below to indices that are both plant numbers and inside
    // the table.
    const int count = std::min(table.MaxPlantNo(), table.HighIndex());
    // Every flag is cleared first, so a plant whose photos have gone since the last count loses
    // its flag.
    for (int p = 0; p <= table.HighIndex(); ++p)
        table.At(p).DigitalFlag = false;
    // Main and user photos are merged: a photo in either root flags the plant, and numbers the
    // table does not accept as a plant range are skipped.
    for (const tPhotoTally *t : {&main, &user})
        for (int p : t->plants)
            if (table.IsValidPlantRange(p))
                table.At(p).DigitalFlag = true;

    // Old names of one new plant with a photo: by new number.
    std::vector<bool> newHasPhoto(static_cast<std::size_t>(count) + 1, false);
    // Before the links are applied, marks each new number that at least one flagged old plant
    // points to; e.g. plants 10 and 11 both with NewNumber 20, only 10 flagged, mark 20 so that 11
    // is flagged in the next loop.
    for (int p = 1; p <= count; ++p) {
        const int n = table.At(p).NewNumber;
        if (table.At(p).DigitalFlag && n >= 1 && n <= count)
            newHasPhoto[static_cast<std::size_t>(n)] = true;
    }
    // Base plants and ids reach old names before the flags look at the base plant.
    table.ApplyNewNameLinks();
    // Runs after ApplyNewNameLinks, so NewNumber and BaseNo are read as the links have left them.
    for (int p = 1; p <= count; ++p) {
        tPlantNumbers &pn = table.At(p);
        const int n = pn.NewNumber;
        if (table.IsValidPlantNo(p) && table.IsValidPlantNo(n)) {
            tPlantNumbers &nn = table.At(n);
            // A plant and its new plant share the flag both ways, and a shared flag also marks the
            // new number for the other old names of it.
            if (pn.DigitalFlag || nn.DigitalFlag) {
                pn.DigitalFlag = nn.DigitalFlag = true;
                newHasPhoto[static_cast<std::size_t>(n)] = true;
            }
            // An old name without its own photo still takes the flag when another old name of the
            // same new plant has one.
            if (!pn.DigitalFlag && newHasPhoto[static_cast<std::size_t>(n)])
                pn.DigitalFlag = true;
        } else if (n > count) {
            // A new number beyond count cannot index newHasPhoto, so it is reported instead of
            // linked.
            errors << QStringLiteral("1197: Photo X-Checks Error: ") + QString::asprintf("Plant %4d, NewNumber %4d", p, n);
        }
        const int b = pn.BaseNo;
        // A plant still unflagged after the links takes its base plant's flag; InTable guards the
        // index because BaseNo is not limited to count.
        if (!pn.DigitalFlag && b > 0 && table.InTable(b))
            pn.DigitalFlag = table.At(b).DigitalFlag;
    }
    return errors;
}

int FindPhotoCount(const QString &root, const tFindOptions &options)
{
    int n = 0;
    // Tests are made on the bare file name. Unlike TallyPhotoRoot, any plant number above 0 counts
    // with no upper limit, and each photo of a plant counts.
    for (const QString &f : FindPhotoFiles(root, AllPhotosPattern(), options).files) {
        const QString file = PhotoFileOnly(f);
        if (!IsThumbnailName(file) && PhotoPlantNumber(file) > 0)
            ++n;
    }
    return n;
}

tThumbCounts GetThumbNailCounts(const QString &root, const tFindOptions &options)
{
    tThumbCounts c;
    const QStringList thumbs = FindPhotoFiles(root, AllThumbnailsPattern(), options).files;
    c.thumbs = static_cast<int>(thumbs.size());
    // A thumbnail counts as mismatched when the photo name PhotoOfThumbnail derives from it does
    // not exist on disk.
    for (const QString &t : thumbs)
        if (!QFileInfo::exists(PhotoOfThumbnail(t)))
            ++c.mismatched;
    return c;
}

QStringList PhotoFolderCheckLines(const QString &label, const QString &root, bool inUse, int photos,
                                  const tThumbCounts &thumbs)
{
    const QByteArray mark = inUse ? "*" : "-";
    const QByteArray l = label.toLatin1();
    QString state;
    // Mismatches win over the count comparison; e.g. 10 photos, 12 thumbnails and 1 mismatch
    // report only the mismatch.
    if (thumbs.mismatched > 0)
        state = QString::asprintf("xxx %d Mismatched Photo/Thumb Name(s) xxx", thumbs.mismatched);
    else if (thumbs.thumbs < photos)
        state = QStringLiteral("--- Missing Thumbnails ---");
    else if (thumbs.thumbs > photos)
        state = QStringLiteral("+++ Excess Thumbnails +++");
    else
        state = QStringLiteral("Counts Match and OK!");
    // The label goes through Latin-1 into a six-column field; a root in use is marked "*", one not
    // in use "-".
    return {QString::asprintf("---%s %5d %-6s Photographs in:    ", mark.constData(), photos, l.constData()) + root,
            QString::asprintf("---%s %5d %-6s Thumbnails in:     ", mark.constData(), thumbs.thumbs, l.constData()) +
                root + QLatin1String("  (") + state + QLatin1Char(')')};
}

QString PhotoCountsTestLine(int plantNo, int mainCount, int userCount)
{
    // T is the sum of the two counts; e.g. plant 17 with 3 and 2 gives "Plant #17   P= 3 U= 2 T=
    // 5".
    return QString::asprintf("Plant #%-4d P=%2d U=%2d T=%2d", plantNo, mainCount, userCount, mainCount + userCount);
}

bool SetDigitalPhotoCounts(const tPhotoCountRequest &request, TPlantTable &table, TAppServices &services,
                           TPhotoCountHost &host)
{
    // When the count was not requested and has already run today, this returns false without
    // touching the table or the log.
    if (!PhotoCountDue(request.requested, request.storedDay, request.today))
        return false;
    // Equal days here mean the run is due only because it was requested, so the advisory says
    // Requested rather than Daily.
    const bool asked = request.storedDay == request.today;
    services.LogMessageForced(QStringLiteral("* SetDigitalPhotoCounts processing"));
    QElapsedTimer clock;
    clock.start();
    host.Advisory(QStringLiteral("WAIT: %1 Photo Checks").arg(asked ? QStringLiteral("Requested") : QStringLiteral("Daily")));
    // The same limit as count in ApplyDigitalFlags, so tallied numbers always fall inside the
    // table.
    const int maxPlantNo = std::min(table.MaxPlantNo(), table.HighIndex());
    auto tally = [&](const QString &root) {
        // root and maxPlantNo are captured by value, so the job holds no reference into this frame
        // when the host runs it elsewhere; the host supplies the find options.
        return host.RunTally([root, maxPlantNo](const tFindOptions &o) { return TallyPhotoRoot(root, maxPlantNo, o); });
    };
    const tPhotoTally main = tally(request.mainRoot);
    services.LogPageLine(TallyLine(main, true));
    const tPhotoTally user = tally(request.userRoot);
    services.LogPageLine(TallyLine(user, false));
    // Each cross-check error returned by the flag pass becomes one log line.
    for (const QString &e : ApplyDigitalFlags(table, main, user))
        services.LogPageLine(e);
    host.ProgressDone();
    // The time covers both walks and the flag pass.
    services.LogPageLine(QString::asprintf("Photos X-Checked in %dmS", static_cast<int>(clock.elapsed())));
    services.LogPageLine(QString());
    services.LogMessage(QStringLiteral("* SetDigitalPhotoCounts complete"));
    return true;
}
