/*
 * Keeps the position, size, on-top and floating flags of each floatable window in the
 * "FloatSettings" preferences section. Each window's keys are formed from its prefix plus a field
 * name. It also gives each window its title, refusal message and log lines. It clamps the first
 * client size to the screen and works out where the Notes window goes when AutoMove is on. Read
 * and write visit the windows in different orders, Notes before NB on read.
 */
#include "core/shell/FloatSettings.h"

#include "core/shell/PrefsStore.h"

#include <algorithm>

namespace {

// Keys are prefix plus field, e.g. "InfoX" or "NBFloating".
const QString kSection = QStringLiteral("FloatSettings");

} // namespace

QString FloatPrefix(int which)
{
    switch (which) {
    case ffInfo:
        return QStringLiteral("Info");
    case ffNB:
        return QStringLiteral("NB");
    case ffNotes:
        return QStringLiteral("Notes");
    case ffLog:
        return QStringLiteral("Log");
    case ffTBar:
        return QStringLiteral("TBar");
    default:
        // An empty prefix makes ReadFloatRecord and WriteFloatRecord do nothing for that window.
        return QString();
    }
}

QString FloatTitle(int which, bool horizontalToolBar)
{
    switch (which) {
    case ffInfo:
        return QStringLiteral("Selected Plant");
    case ffNB:
        return QStringLiteral("NoteBook");
    case ffNotes:
        return QStringLiteral("Notes");
    case ffLog:
        return QStringLiteral("Log/Errors");
    case ffTBar:
        // The toolbar has a title only when it is horizontal.
        return horizontalToolBar ? QStringLiteral("Plantora Main ToolBar") : QString();
    default:
        return QString();
    }
}

QList<int> FloatReadOrder() { return {ffInfo, ffNotes, ffNB, ffLog, ffTBar}; }

QList<int> FloatWriteOrder() { return {ffInfo, ffNB, ffNotes, ffLog, ffTBar}; }

void ReadFloatRecord(const TPrefsStore &store, int which, tFloatRecord &r)
{
    const QString p = FloatPrefix(which);
    if (p.isEmpty())
        return;
    // Each read falls back to the record's current value, so the caller's defaults survive missing
    // keys.
    r.x = store.ReadInteger(kSection, p + QStringLiteral("X"), r.x);
    r.y = store.ReadInteger(kSection, p + QStringLiteral("Y"), r.y);
    r.w = store.ReadInteger(kSection, p + QStringLiteral("W"), r.w);
    r.h = store.ReadInteger(kSection, p + QStringLiteral("H"), r.h);
    r.onTop = store.ReadBool(kSection, p + QStringLiteral("OnTop"), r.onTop);
    r.floating = store.ReadBool(kSection, p + QStringLiteral("Floating"), r.floating);
}

void WriteFloatRecord(TPrefsStore &store, int which, const tFloatRecord &r)
{
    const QString p = FloatPrefix(which);
    if (p.isEmpty())
        return;
    store.WriteInteger(kSection, p + QStringLiteral("X"), r.x);
    store.WriteInteger(kSection, p + QStringLiteral("Y"), r.y);
    store.WriteInteger(kSection, p + QStringLiteral("W"), r.w);
    store.WriteInteger(kSection, p + QStringLiteral("H"), r.h);
    store.WriteBool(kSection, p + QStringLiteral("OnTop"), r.onTop);
    store.WriteBool(kSection, p + QStringLiteral("Floating"), r.floating);
}

QSize FirstFloatClientSize(const tFloatRecord &record, const QSize &pageSize, const QRect &available)
{
    QSize size = record.HasSize() ? QSize(record.w, record.h) : pageSize;
    // An empty available rect leaves the limit at 16384.
    const int maxW = available.width() > 0 ? available.width() : 1 << 14;
    const int maxH = available.height() > 0 ? available.height() : 1 << 14;
    // min(50, maxW) keeps the lower bound at or below the upper, as std::clamp requires, even on a
    // screen under 50 wide. E.g. stored 2000×20 on a 1920×1080 area gives 1920×30.
    return {std::clamp(size.width(), std::min(50, maxW), maxW), std::clamp(size.height(), std::min(30, maxH), maxH)};
}

QString FloatRefusal(int which)
{
    QString what;
    switch (which) {
    case ffInfo:
        what = QStringLiteral("Selected Plant Page");
        break;
    case ffNB:
        what = QStringLiteral("NoteBook");
        break;
    case ffNotes:
        what = QStringLiteral("Notes Page");
        break;
    default:
        // Only the Selected Plant, NoteBook and Notes pages get a refusal; for others it is empty.
        return QString();
    }
    return QStringLiteral("SORRY: ") + what +
           QStringLiteral(" may not be Floated\runtil Plantora restart is executed!");
}

QString FloatDockedLine(const QString &name, const QRect &r)
{
    return name + QString::asprintf(" Docked Posn   %d:%d   Docked Size   %d:%d", r.x(), r.y(), r.width(), r.height());
}

QString FloatFloatingLine(const QString &name, const QRect &r)
{
    return name + QString::asprintf(" Floating Posn %d:%d   Floating Size %d:%d", r.x(), r.y(), r.width(), r.height());
}

tNotesMove MoveNotesPlan(const tNotesMoveInput &in)
{
    tNotesMove m;
    // AutoMove off, or Notes not floating, leaves move false, and the only line logged is the
    // ON/OFF one.
    if (!in.autoMove) {
        m.lines << QStringLiteral("* MoveNotesForm; AutoMove OFF");
        return m;
    }
    m.lines << QStringLiteral("* MoveNotesForm; ON");
    if (!in.notesFloating)
        return m;
    m.move = true;
    if (in.infoFloating) {
        const QRect &f = in.infoFrame;
        const QRect &c = in.infoClient;
        m.lines << QString::asprintf("* MoveNotesForm; Info: TopLeft=%d:%d Size=%d:%d", f.x(), f.y(), c.width(),
                                     c.height())
                << QString::asprintf("* MoveNotesForm; Notes: Size=%d:%d", in.notesSize.width(), in.notesSize.height());
        // Notes goes under the floating Info window: Info's frame x, its client bottom plus 35,
        // and its client width. E.g. client y 100 and height 400 give y 535.
        m.topLeft = QPoint(f.x(), c.y() + c.height() + 35);
        m.width = c.width();
        m.lines << QString::asprintf("* MoveNotesForm; Info Floating: TopLeft=%d:%d Width=%d", m.topLeft.x(),
                                     m.topLeft.y(), m.width);
    } else {
        // With Info docked, Notes goes under the main window's frame bottom, at the main client's
        // width.
        m.topLeft = QPoint(in.mainFrame.x(), in.mainFrame.y() + in.mainFrame.height());
        m.width = in.mainClient.width();
        m.lines << QString::asprintf("* MoveNotesForm; Info Docked: TopLeft=%d:%d Width=%d", m.topLeft.x(),
                                     m.topLeft.y(), m.width);
    }
    return m;
}
