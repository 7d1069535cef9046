// The photo counts: which plants have a digital photo (DigitalFlag), the
// photo and thumbnail counts of a root, and the lines the log page and the
// file information report show for them.
#pragma once

#include "core/db/PlantTable.h"
#include "core/photos/PhotoFinder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The photos of one root: the plant numbers that have one (each once, in the
// order found), the number of photos counted and of folders visited.
struct tPhotoTally {
    std::vector<int> plants;
    int photos = 0;
    int folders = 0;
    bool stopped = false;
};

// Walks a root for photos (thumbnails and numbers outside 1..maxPlantNo not
// counted). Touches no plant table, so it may run on any thread.
tPhotoTally TallyPhotoRoot(const QString &root, int maxPlantNo, const tFindOptions &options = {});

// "%5d  MAIN photos in %5d folders" / "%5d  USER photos in %5d folders".
QString TallyLine(const tPhotoTally &tally, bool main);

// Sets DigitalFlag from the two tallies (cleared first), then the
// cross-links: a plant and its new plant share the flag, old names of one
// new plant share it, and a plant without a photo takes its base plant's
// flag. An old name's own description number and name codes are never
// replaced by its new plant's (the QuickLoad copy written after a count would
// otherwise turn "Incorrect" names "Correct" and override "Best Related
// Description" off). Returns the "1197: Photo X-Checks Error: " lines for new numbers
// beyond the table.
QStringList ApplyDigitalFlags(TPlantTable &table, const tPhotoTally &main, const tPhotoTally &user);

// Whether the daily count is due: on request, or when it has not run today
// (day numbers as stored in "PhotoDate").
inline bool PhotoCountDue(bool requested, int storedDay, int today) { return requested || storedDay != today; }

// Photos of a tree: photo files that are not thumbnails and carry a plant
// number above 0.
int FindPhotoCount(const QString &root, const tFindOptions &options = {});

struct tThumbCounts {
    int thumbs = 0;
    int mismatched = 0; // thumbnails whose photo does not exist
};
tThumbCounts GetThumbNailCounts(const QString &root, const tFindOptions &options = {});

// The two lines of the photo folder check of one root ("Main" or "User").
QStringList PhotoFolderCheckLines(const QString &label, const QString &root, bool inUse, int photos,
                                  const tThumbCounts &thumbs);

// "Plant #%-4d P=%2d U=%2d T=%2d"
QString PhotoCountsTestLine(int plantNo, int mainCount, int userCount);

class TAppServices;

// The window's side of a count: progress, the advisory, the log page. The
// walks of the two roots go through RunTally, which the window overrides to
// run them off its thread while it keeps handling events.
class TPhotoCountHost {
public:
    virtual ~TPhotoCountHost() = default;
    virtual void Advisory(const QString & /*text*/) {}
    virtual void Progress(int /*position*/, int /*maximum*/) {}
    virtual void ProgressDone() {}
    virtual void ShowLogPage() {}
    virtual tPhotoTally RunTally(const std::function<tPhotoTally(const tFindOptions &)> &job)
    {
        return job(tFindOptions{});
    }
};

struct tPhotoCountRequest {
    bool requested = false;
    int storedDay = 0; // "PhotoDate"
    int today = 0;
    QString mainRoot, userRoot;
};

// Recomputes DigitalFlag when due and logs as the main window does. Returns
// true when the count ran (the caller then rewrites the QuickLoad copy when
// the table came from it); the caller stores `today` as "PhotoDate" in every
// case.
bool SetDigitalPhotoCounts(const tPhotoCountRequest &request, TPlantTable &table, TAppServices &services,
                           TPhotoCountHost &host);
