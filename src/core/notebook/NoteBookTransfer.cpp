/*
 * Moves plants from the Summary List's page into the notebook through an add function supplied by
 * the caller, and holds the small rules of the notebook's photo pane: which photo a thumbnail name
 * stands for, whether a file belongs to another plant, the status text and the size the picture is
 * shown at. SendLinesToNoteBook does not touch the notebook itself; it only counts the results by
 * add's return codes, which follow AddTOCPage.
 */
#include "core/notebook/NoteBookTransfer.h"

#include "core/search/SummaryList.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

tSendResult SendLinesToNoteBook(TSummaryList &summary, int first, int last, const std::function<int(int plant)> &add,
                                const std::function<bool()> &pump)
{
    tSendResult r;
    RichPage &page = summary.Page();
    // Both bounds are clamped to the page: a negative first becomes 0 and a last past the end
    // becomes the last line; first greater than last sends nothing.
    first = std::max(0, first);
    last = std::min(last, page.LineCount() - 1);
    for (int line = first; line <= last; ++line) {
        // pump is called before each line, so a stop leaves that line unsent.
        if (pump && !pump()) {
            r.stopped = true;
            break;
        }
        const QString text = page.LineText(line);
        // Lines without a leader number are not counted in sent.
        if (LeaderNumber(text) < 0)
            continue;
        ++r.sent;
        const tPlantInfo plant = summary.ExtractLeaderData(text);
        // A leader line whose extracted plant number is not positive counts as skipped without add
        // being called; any positive row, including that of a plant already present, counts as
        // added.
        const int row = plant.PlantNumber > 0 ? add(plant.PlantNumber) : -1;
        if (row == 0) {
            r.full = true;
            break;
        }
        if (row < 0)
            ++r.skipped;
        else
            ++r.added;
    }
    return r;
}

QString SendingToNoteBookText() { return QStringLiteral("WAIT: Sending Information to NoteBook"); }

QString NoteBookPhotoFile(const QString &fileName)
{
    // Names of ten characters or fewer, path included, are returned unchanged. For example
    // "00042_01T.jpg" becomes "00042_01.jpg".
    if (fileName.size() <= 10)
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    if (!base.endsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        return fileName;
    const QString suffix = info.suffix();
    QString name = base.left(base.size() - 1);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    const QString dir = info.path();
    // A name given without "/" comes back without a directory.
    return fileName.contains(QLatin1Char('/')) ? dir + QLatin1Char('/') + name : name;
}

bool IsRelatedPhoto(const QString &fileName, int plantNo)
{
    // For plant 17, "00042a.jpg" gives true; for plant 42 it gives false, as does "abcde.jpg",
    // which is not a number.
    const QString head = QFileInfo(fileName).fileName().left(5);
    bool ok = false;
    const int n = head.toInt(&ok);
    return ok && n != plantNo;
}

QString NoteBookImageStatus(int index, int mainCount, int userCount)
{
    if (mainCount + userCount <= 0)
        return QStringLiteral("No Photos");
    // index is 0-based and is shown 1-based.
    return QStringLiteral("Image %1 of %2+%3 Photos").arg(index + 1).arg(mainCount).arg(userCount);
}

// Example: a 400x200 picture (ratio 2), a 300x100 panel and 80 per cent give a wanted width of
// 240, so 240x120; the fit factor is min(1, 1.25, 0.833), which gives 200x100. percent is clamped
// to 1..100, and each side is at least 1.
QSize NoteBookImageSize(const QSize &picture, const QSize &panel, int percent)
{
    if (picture.width() <= 0 || picture.height() <= 0 || panel.width() <= 0 || panel.height() <= 0)
        return {};
    const double ratio = double(picture.width()) / picture.height();
    const double wanted = panel.width() * std::clamp(percent, 1, 100) / 100.0;
    double w = 0, h = 0;
    if (ratio >= 1) {
        w = wanted;
        h = w / ratio;
    } else {
        h = wanted;
        w = h * ratio;
    }
    const double fit = std::min({1.0, panel.width() / w, panel.height() / h});
    return {std::max(1, int(std::lround(w * fit))), std::max(1, int(std::lround(h * fit)))};
}
