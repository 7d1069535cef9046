// NoteBookTransfer: plants of the Summary List sent into the notebook, and
// the rules of the notebook's photos (which file stands for a page, how large
// it is shown, what the status bar says).
#pragma once

#include <QSize>
#include <QString>

#include <functional>

class RichPage;
class TSummaryList;

// What SendToNoteBook did.
struct tSendResult {
    int sent = 0;      // leader lines read
    int added = 0;     // plants added or already there
    int skipped = 0;   // plants that could not be added
    bool full = false; // the notebook filled: the loop ended there
    bool stopped = false;
};

// Every leader line among lines first..last (0-based) of the list's page goes
// through add, which answers as TNoteBookTOC::AddTOCPage does; a full
// notebook (0) ends the loop. pump runs between lines and may stop the loop
// by returning false.
tSendResult SendLinesToNoteBook(TSummaryList &summary, int first, int last, const std::function<int(int plant)> &add,
                                const std::function<bool()> &pump = {});

// "WAIT: Sending Information to NoteBook".
QString SendingToNoteBookText();

// The photo a page shows for a file name: a thumbnail's name (longer than ten
// characters, its base name ending in "T" or "t") becomes the photo's.
QString NoteBookPhotoFile(const QString &fileName);
// True when the file's first five characters, read as a number, name another
// plant than plantNo ("Related NoteBook Plant Image").
bool IsRelatedPhoto(const QString &fileName, int plantNo);
// "Image %d of %d+%d Photos", or "No Photos" without photos.
QString NoteBookImageStatus(int index, int mainCount, int userCount);
// The picture's size on the Image tab: a landscape picture is `percent` per
// cent of the panel's width wide, a portrait one as high; a result larger
// than the panel is scaled down to fit. An empty size for an empty picture.
QSize NoteBookImageSize(const QSize &picture, const QSize &panel, int percent);
