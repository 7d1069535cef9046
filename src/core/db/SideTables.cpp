/*
 * Hangs the side tables VGSALTOT, VGLABEL and VGNOTES on the plant table by plant number, and
 * reads and writes single label and note records. CreateSalesData sums each plant's sales into its
 * SaleCount, while linkTable, shared by CreateLabelsData and CreateNotesData, stores in each plant
 * the record number of its last valid record. Every operation opens its table through m_engine,
 * reads records one at a time into the engine's record buffer and closes the table before it
 * returns, so GetField and stampOfBuffer see only the record read last. Note reads and writes take
 * the VGnotes.lck lock file, count complete records lying past the header's count, and a write
 * first compares a tNoteStamp so that a note changed by another running copy is not overwritten.
 */
#include "core/db/SideTables.h"

#include "core/db/FieldAccess.h"
#include "core/db/PlantDatabase.h"
#include "core/support/WriteCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

// Six pieces of kPieceLength: 6 × 250 = 1500 characters per note.
constexpr int kNoteLength = 1500;
constexpr int kPieceLength = 250;
// Marks where a shorter note ends; because JoinNotesText cuts at the first one, a note text that
// itself holds this character comes back cut at that point.
constexpr QChar kEndOfText = QChar(0x1A);

// Blanks are trimmed, then only an exact "Y" counts; "y", "N" and an empty field all count as not
// valid.
bool validFlag(const QByteArray &bytes) { return bytes.trimmed() == "Y"; }

// A sales count: a negative one (a return) adds nothing.
long long salesCount(const QByteArray &bytes)
{
    // A leading minus sign gives 0 before any digits are read, and any negative result of the
    // conversion is also raised to 0.
    const QByteArray t = bytes.trimmed();
    if (t.startsWith('-'))
        return 0;
    return std::max(0, DBFDigitsToInt(t));
}

// The plant number of a notes record: the whole field must be a number.
int notesPlantNo(const QByteArray &bytes)
{
    // More than nine digits is refused, so toInt cannot overflow; an empty field, a sign, an inner
    // blank or any non-digit gives -1, which matches no plant.
    const QByteArray t = bytes.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return -1;
    for (char c : t)
        if (c < '0' || c > '9')
            return -1;
    return t.toInt();
}

} // namespace

QString FormatDateYMD(const QDate &date)
{
    // Four-digit year, then two-digit month and day, zero-padded and without separators, so the
    // texts sort in date order.
    return QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day());
}

void NotesTextPieces(const QString &text, TNotesRec &rec)
{
    // Example: a 1200-character text gets the end mark at position 1200 and blanks up to 1500, so
    // pieces 1 to 4 hold text and piece 5 holds 200 characters of text, the mark and 49 blanks. A
    // text of 1500 characters or more is cut to 1500 and gets no mark.
    QString full = text.left(kNoteLength);
    if (full.size() < kNoteLength) {
        full += kEndOfText;
        full += QString(kNoteLength - full.size(), QLatin1Char(' '));
    }
    // The pointer array lets one loop fill the six fields in order; piece n covers characters
    // n×250 to n×250+249.
    QString *pieces[] = {&rec.Text1, &rec.Text2, &rec.Text3, &rec.Text4, &rec.Text5, &rec.Text6};
    for (int n = 0; n < 6; ++n)
        *pieces[n] = full.mid(n * kPieceLength, kPieceLength);
}

QString JoinNotesText(const TNotesRec &rec)
{
    const QString full = rec.Text1 + rec.Text2 + rec.Text3 + rec.Text4 + rec.Text5 + rec.Text6;
    // With no end mark, as for a full 1500-character note, the whole joined text is returned,
    // including any trailing blanks.
    const qsizetype end = full.indexOf(kEndOfText);
    return end < 0 ? full : full.left(end);
}

// --- Linking ----------------------------------------------------------------------

void TPlantDatabase::CreateSalesData()
{
    m_services.LogMessage(QStringLiteral("* * * CreateSalesData; Commence"));
    // With no plants the existing SaleCount values and the totals are left as they were.
    if (m_plants.MaxPlantNo() <= 0) {
        m_services.LogMessage(QStringLiteral("* * * CreateSalesData; Aborted"));
        return;
    }
    // The counts are summed afresh every time, also over a QuickLoad copy
    // that already holds the sums of an earlier start.
    for (int p = 0; p <= m_plants.HighIndex(); ++p)
        m_plants.At(p).SaleCount = 0;
    // The totals restart from zero too, so calling this twice does not double them.
    m_salesTotal = 0;
    m_salesSpecies = 0;
    int count = 0;
    const int code = m_engine.OpenCount(VGSALTOT, DBFReadOnly, count);
    if (code != 0) {
        // The slot is closed even when opening failed, so the next open starts clean.
        m_engine.Close(VGSALTOT);
        m_services.LogPageLine(TAppServices::Numbered(1201, DBFErrorText(code) + QLatin1String(" Error reading VGSALTOT")));
        return;
    }
    const tFieldPos plant = ResolveField(m_engine, VGSALTOT, "PLANT_NO");
    const tFieldPos prices[] = {ResolveField(m_engine, VGSALTOT, "PRICE_1_NO"), ResolveField(m_engine, VGSALTOT, "PRICE_2_NO"),
                                ResolveField(m_engine, VGSALTOT, "PRICE_3_NO"), ResolveField(m_engine, VGSALTOT, "PRICE_4_NO")};
    // The header's count is capped at the number of whole records the file holds, so a header
    // claiming more than were written does not lead to reads past the end.
    count = recordsInFileCount(VGSALTOT, count);
    for (int r = 1; r <= count; ++r) {
        // A record the read reports as deleted or failed is skipped.
        if (m_engine.ReadRecord(VGSALTOT, r) != 0)
            continue;
        const int p = DBFDigitsToInt(FieldBytes(m_engine, VGSALTOT, plant));
        if (!m_plants.IsValidPlantRange(p))
            continue;
        // Counts records, not distinct plants: a plant with two sales records adds 2.
        ++m_salesSpecies;
        long long sum = 0;
        for (const tFieldPos &price : prices)
            sum += salesCount(FieldBytes(m_engine, VGSALTOT, price));
        int &sales = m_plants.At(p).SaleCount;
        // The per-plant count stops at INT_MAX: a count of INT_MAX − 5 plus a sum of 10 stays
        // INT_MAX, while m_salesTotal still gets the full 10.
        sales = static_cast<int>(std::min<long long>(INT_MAX, sales + sum));
        m_salesTotal += sum;
    }
    m_engine.Close(VGSALTOT);
    m_services.LogMessage(QStringLiteral("* * * CreateSalesData; Complete"));
}

// Shared by the label and notes links: `link` selects which tPlantNumbers field receives the
// record number, and `name` and `errorNumber` only shape the log and error lines.
void TPlantDatabase::linkTable(int kind, int errorNumber, const char *name, int tPlantNumbers::*link)
{
    const QString prefix = QLatin1String("* * * Create") + QLatin1String(name) + QLatin1String("Data; ");
    m_services.LogMessage(prefix + QLatin1String("Commence"));
    if (m_plants.MaxPlantNo() <= 0) {
        m_services.LogMessage(prefix + QLatin1String("Aborted"));
        return;
    }
    // Links always reflect the table as it is now.
    for (int p = 0; p <= m_plants.HighIndex(); ++p)
        m_plants.At(p).*link = 0;
    int count = 0;
    const int code = m_engine.OpenCount(kind, DBFReadOnly, count);
    if (code != 0) {
        m_engine.Close(kind);
        // The file name up to its first dot, upper-cased, names the table in the message, for
        // example "vglabel.dbf" becomes VGLABEL.
        const QString line = TAppServices::Numbered(errorNumber, DBFErrorText(code) + QLatin1String(" Error reading ") +
                                                                    DBFFileName(kind).section(QLatin1Char('.'), 0, 0).toUpper());
        m_services.LogPageLine(line);
        return;
    }
    const tFieldPos plant = ResolveField(m_engine, kind, "PLANT_NO");
    const tFieldPos valid = ResolveField(m_engine, kind, "VALID");
    count = recordsInFileCount(kind, count);
    // Only VGNOTES can hold complete records past the header's count, as left by a write that
    // stopped before updating the header.
    if (kind == VGNOTES) {
        const int orphans = notesOrphanCount(count);
        // The header is raised only when the options allow writing notes; otherwise the records
        // past it are still linked below this time but the file stays unchanged.
        if (orphans > 0 && m_options.WritesNotes) {
            m_engine.Close(kind);
            recoverNotesOrphans(count, orphans);
            // recoverNotesOrphans leaves the table closed; if reopening fails every link stays 0
            // and no Complete line is logged.
            if (m_engine.OpenReadOnly(kind) != 0)
                return;
        }
        // The orphans are linked whether or not the header now counts them.
        count += orphans;
    }
    for (int r = 1; r <= count; ++r) {
        if (m_engine.ReadRecord(kind, r) != 0)
            continue;
        if (!validFlag(FieldBytes(m_engine, kind, valid)))
            continue;
        const int p = DBFDigitsToInt(FieldBytes(m_engine, kind, plant));
        if (m_plants.IsValidPlantRange(p))
            m_plants.At(p).*link = r; // a later valid record replaces an earlier one
    }
    m_engine.Close(kind);
    m_services.LogMessage(prefix + QLatin1String("Complete"));
}

void TPlantDatabase::CreateLabelsData() { linkTable(VGLABEL, 1202, "Labels", &tPlantNumbers::LabelNo); }

void TPlantDatabase::CreateNotesData() { linkTable(VGNOTES, 1302, "Notes", &tPlantNumbers::NotesNo); }

// Caps a header's claimed record count at what the file holds. Example: HeaderBytes 322, record
// size 100 and a file of 1323 bytes (ten records plus an end byte) give (1323 − 322) / 100 = 10,
// so a claim of 12 becomes 10 and a claim of −1 becomes 0.
int TPlantDatabase::recordsInFileCount(int slot, int claimed) const
{
    const tDBFcollection *s = m_engine.Slot(slot);
    // A missing slot or a record size of zero returns 0, which also keeps the division below from
    // dividing by zero.
    if (!s || s->DBRecsize <= 0)
        return 0;
    const qint64 size = QFileInfo(s->DBfilename).size();
    const qint64 inFile = std::max<qint64>(0, (size - s->DBHeader.rec.HeaderBytes) / s->DBRecsize);
    return static_cast<int>(std::clamp<qint64>(claimed, 0, inFile));
}

// Counts the consecutive records just past `count` that read as live or deleted and whose PLANT_NO
// is a plain number of at least 1; it stops at the first that is not. The table must already be
// open, and the record buffer is left holding the last record read.
int TPlantDatabase::notesOrphanCount(int count)
{
    const tDBFcollection *s = m_engine.Slot(VGNOTES);
    if (!s || !s->DBopened)
        return 0;
    // INT_MAX as the claim leaves the file size as the only limit.
    const int inFile = recordsInFileCount(VGNOTES, INT_MAX);
    const tFieldPos plant = ResolveField(m_engine, VGNOTES, "PLANT_NO");
    if (!plant.valid())
        return 0;
    int orphans = 0;
    // Example: with a header count of 10 and 12 whole records in the file, if record 11 has plant
    // 5 and record 12 a blank PLANT_NO, the result is 1.
    for (int r = count + 1; r <= inFile; ++r) {
        const int c = m_engine.ReadRecord(VGNOTES, r);
        if ((c != 0 && c != DBFResult::Deleted) || notesPlantNo(FieldBytes(m_engine, VGNOTES, plant)) < 1)
            break;
        ++orphans;
    }
    return orphans;
}

void TPlantDatabase::recoverNotesOrphans(int count, int orphans)
{
    // A note appended by a copy that ended before it updated the header: the
    // header is made to count it, so that the next new note does not take
    // its place.
    QLockFile lock(notesLockFile());
    const QString line = QStringLiteral("VGNOTES: %1 note record(s) past the header's count of %2").arg(orphans).arg(count);
    // If the lock is not had within two seconds or the table cannot be opened for writing, the
    // header is left as it is and only a forced log line records the orphans.
    if (!lock.tryLock(2000) || m_engine.OpenReadWrite(VGNOTES) != 0) {
        m_engine.Close(VGNOTES);
        m_services.LogMessageForced(QLatin1String("* * * CreateNotesData; ") + line + QLatin1String(", kept"));
        return;
    }
    int claimed = 0;
    // The header's count is read again under the lock, and raised only if it still equals the
    // count the orphans were counted from, since another copy may have written in the meantime.
    m_engine.RecordCount(VGNOTES, claimed);
    const bool same = claimed == count;
    // The two-argument Close writes the given record count into the header, here count + orphans.
    const int code = same ? m_engine.Close(VGNOTES, count + orphans) : m_engine.Close(VGNOTES);
    m_services.LogMessageForced(QLatin1String("* * * CreateNotesData; ") + line +
                                (same && code == 0 ? QLatin1String(", recovered") : QLatin1String(", kept")));
}

// --- Reading and writing single records ------------------------------------------------

void TPlantDatabase::GetLabelRecord(int plant, QStringList &lines)
{
    // Cleared first, so every failure leaves an empty list.
    lines.clear();
    int count = 0;
    const int code = m_engine.OpenCount(VGLABEL, DBFReadOnly, count);
    if (code != 0) {
        m_engine.Close(VGLABEL);
        m_services.LogPageLine(TAppServices::Numbered(1203, DBFErrorText(code) + QLatin1String(" Error reading VGLABEL")));
        return;
    }
    // The record number comes from the link made by CreateLabelsData and may be 0 when the plant
    // has no label.
    const int r = m_plants.GetLabelRecordNo(plant);
    if (r >= 1 && m_engine.ReadRecord(VGLABEL, r) == 0) {
        QByteArray value;
        GetField(VGLABEL, 0, value, "PLANT_NO");
        const int p = DBFDigitsToInt(value);
        GetField(VGLABEL, 0, value, "VALID");
        // The record must still name this plant and be valid, since the file may have changed
        // since the link was made.
        if (p == plant && validFlag(value)) {
            // Seven lines in all: "#" and the plant number, then NAME, COMMON and DATA_1 to DATA_4
            // decoded with the table's code page.
            lines << QLatin1Char('#') + QString::number(plant);
            const TDBFCodePage codePage = m_engine.CodePage(VGLABEL);
            for (const char *name : {"NAME", "COMMON", "DATA_1", "DATA_2", "DATA_3", "DATA_4"}) {
                GetField(VGLABEL, 0, value, name);
                lines << codePage.Decode(value);
            }
        }
    }
    m_engine.Close(VGLABEL);
}

QString TPlantDatabase::notesLockFile() const { return m_options.DatabaseFolder + QLatin1String("VGnotes.lck"); }

// A positive plNumber reads the plant's linked record; a negative one reads record −plNumber
// directly. Zero is refused, and so is INT_MIN, whose negation does not fit an int. `rec` is
// changed only as the checks below allow; the return is 0 or the engine's open error.
int TPlantDatabase::GetNotesRecord(int plNumber, TNotesRec &rec, tNoteStamp *stamp)
{
    if (stamp)
        *stamp = tNoteStamp();
    m_engine.BlankRecord(VGNOTES);
    if (plNumber == 0 || plNumber == INT_MIN) {
        m_services.LogMessage(QStringLiteral("* GetNotesRecord; Zero not a valid element"));
        return 0;
    }
    // A note being written by another running copy is not read half-written.
    QLockFile lock(notesLockFile());
    // The outcome of the lock is not checked: after two seconds the read goes ahead with or
    // without it.
    lock.tryLock(2000);
    int count = 0;
    const int code = m_engine.OpenCount(VGNOTES, DBFReadOnly, count);
    if (code != 0) {
        m_engine.Close(VGNOTES);
        m_services.LogPageLine(TAppServices::Numbered(1303, DBFErrorText(code) + QLatin1String(" Error reading VGNOTES")));
        return code;
    }
    const int r = plNumber < 0 ? -plNumber : m_plants.GetNotesRecordNo(plNumber);
    m_services.LogMessage(QLatin1String("* GetNotesRecord; RecNum ") + QString::number(r));
    if (r >= 1 && m_engine.ReadRecord(VGNOTES, r) == 0) {
        QByteArray value;
        GetField(VGNOTES, 0, value, "VALID");
        const bool valid = validFlag(value);
        QByteArray upd, version, plant;
        GetField(VGNOTES, 0, upd, "UPD");
        GetField(VGNOTES, 0, version, "VERSION");
        GetField(VGNOTES, 0, plant, "PLANT_NO");
        // A record that belongs to another plant leaves the note untouched.
        const bool ours = plNumber < 0 || (m_plants.IsValidPlantNo(plNumber) && DBFDigitsToInt(plant) == plNumber);
        // An invalid record still reports Valid false with its date and version, even for another
        // plant's record; the texts are left as they were.
        if (!valid || ours) {
            rec.Valid = valid;
            rec.Upd = QString::fromLatin1(upd);
            rec.Version = DBFDigitsToInt(version);
        }
        if (valid && ours) {
            // The stamp is taken from the buffer as read, before any decoding, so it can be
            // compared byte for byte with the table later.
            if (stamp)
                *stamp = stampOfBuffer();
            m_services.LogMessage(QLatin1String("* GetNotesRecord; NotesRec #") + QString::number(r));
            QString *texts[] = {&rec.Text1, &rec.Text2, &rec.Text3, &rec.Text4, &rec.Text5, &rec.Text6};
            const TDBFCodePage codePage = m_engine.CodePage(VGNOTES);
            for (int i = 0; i < 6; ++i) {
                GetField(VGNOTES, 0, value, "TEXT_" + QByteArray::number(i + 1));
                *texts[i] = codePage.Decode(value);
            }
        }
    }
    m_engine.Close(VGNOTES);
    m_services.LogMessage(QStringLiteral("* GetNotesRecord; Finished"));
    return 0;
}

// Writes a plant's note by first scanning the table read-only for the plant's own record and its
// current note, then reopening for writing only when the expected stamp still matches. It returns
// 0, a NotesResult code or an engine code, and reports every failure through ShowNumberedError. On
// success the plant's NotesNo link and `now` follow the record as written.
int TPlantDatabase::WriteNotesRecord(int plNumber, const TNotesRec &rec, const tNoteStamp *expected, tNoteStamp *now)
{
    m_services.LogMessage(QLatin1String("* WriteNotesRecord; Plant #") + QString::number(plNumber));
    auto fail = [this](int code, const QString &what) {
        m_services.ShowNumberedError(1303, what);
        return code;
    };
    const QString tableFile = m_options.DatabaseFolder + DBFFileName(VGNOTES);
    // The cause named with the file, so the user looks where the trouble is.
    auto failWhy = [&](int code, const char *doing, tWriteCause cause) {
        const QString name = cause == tWriteCause::Unknown ? DBFErrorText(code) : WriteCauseName(cause);
        return fail(code, name + QLatin1String(" Error ") + QLatin1String(doing) +
                              QLatin1String(" VGNOTES: ") + QDir::toNativeSeparators(tableFile) + QLatin1String(": ") +
                              WriteCauseText(cause));
    };
    // Only positive plant numbers can be written; negative numbers are a read-only access by
    // record number in GetNotesRecord.
    if (plNumber < 1)
        return fail(NotesResult::BadPlant, QStringLiteral("Plant #%1 Error writing VGNOTES").arg(plNumber));
    // The notes table must exist: opening a missing one for writing would
    // leave an empty file that no later start can read.
    if (!QFileInfo::exists(m_options.DatabaseFolder + DBFFileName(VGNOTES)))
        return fail(DBFResult::NoFile, DBFErrorText(DBFResult::NoFile) + QLatin1String(" Error opening VGNOTES"));
    // A table marked read-only is the user's word, also where the system
    // would let this user write it anyway; the mode bits say it, not what
    // this user may do.
    constexpr QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Example: a table with mode r--r--r-- is refused even for a user who could change its mode.
    if (!(QFileInfo(tableFile).permissions() & writable))
        return fail(DBFResult::ReadOnly, DBFErrorText(DBFResult::ReadOnly) + QLatin1String(" Error opening VGNOTES: ") +
                                             QDir::toNativeSeparators(tableFile) +
                                             QLatin1String(": the file is marked read-only"));
    QLockFile lock(notesLockFile());
    if (!lock.tryLock(2000)) {
        // Only a lock another process holds means another copy; a lock file
        // that cannot be made tells of the disk or the folder.
        if (lock.error() == QLockFile::LockFailedError)
            return failWhy(NotesResult::Locked, "opening", tWriteCause::Locked);
        // The cause is looked for at the lock file's path, because making that file is what
        // failed.
        const tWriteCause cause = WriteFailureCause(notesLockFile());
        return failWhy(cause == tWriteCause::Unknown ? DBFResult::WriteError : DBFResult::ReadOnly, "opening", cause);
    }

    // Find the record read-only first: a table that cannot take the note is
    // never opened for writing (which would rewrite its header).
    int n = 0;
    int code = m_engine.OpenCount(VGNOTES, DBFReadOnly, n);
    const tDBFcollection *slot = m_engine.Slot(VGNOTES);
    const tFieldPos plant = code == 0 ? ResolveField(m_engine, VGNOTES, "PLANT_NO") : tFieldPos();
    // Without a PLANT_NO field or with a zero record size no record could be matched, so the table
    // is treated as lacking a field.
    if (code == 0 && (!plant.valid() || slot->DBRecsize <= 0))
        code = DBFResult::NoField;
    if (code != 0) {
        m_engine.Close(VGNOTES);
        return fail(code, DBFErrorText(code) + QLatin1String(" Error opening VGNOTES"));
    }
    n = recordsInFileCount(VGNOTES, n);
    // Complete note records past the header's count belong to the table: a
    // new note goes after them, and the header is made to count them.
    if (const int orphans = notesOrphanCount(n); orphans > 0) {
        m_services.LogMessageForced(QStringLiteral("* WriteNotesRecord; %1 note record(s) past the header's count of %2 recovered")
                                        .arg(orphans)
                                        .arg(n));
        n += orphans;
    }

    // The plant's own record, whatever its deletion mark or VALID value; and
    // the note a fresh start would show for it (the last live valid record).
    int r = 0;
    QByteArray previous;
    tNoteStamp current;
    int currentAt = 0;
    const tFieldPos valid = ResolveField(m_engine, VGNOTES, "VALID");
    // The first record that names the plant, live or deleted, valid or not, is the one rewritten,
    // and its bytes are kept in `previous` for a repair. `current` ends as the last live valid
    // record, the one linkTable would link.
    for (int i = 1; i <= n; ++i) {
        const int c = m_engine.ReadRecord(VGNOTES, i);
        if (c != 0 && c != DBFResult::Deleted)
            continue;
        if (notesPlantNo(FieldBytes(m_engine, VGNOTES, plant)) != plNumber)
            continue;
        if (r == 0) {
            r = i;
            previous = QByteArray(reinterpret_cast<const char *>(m_engine.RecordBuffer(VGNOTES)), slot->DBRecsize);
        }
        if (c == 0 && validFlag(FieldBytes(m_engine, VGNOTES, valid))) {
            current = stampOfBuffer();
            currentAt = i;
        }
    }
    // Example: the caller read VERSION 3 and another copy has since saved VERSION 4, so the stamps
    // differ and nothing is written. A null `expected` skips this check.
    if (expected && !(current == *expected)) {
        m_engine.Close(VGNOTES);
        // This copy now knows where the other copy's note is.
        if (m_plants.InTable(plNumber))
            m_plants.At(plNumber).NotesNo = current.Exists ? currentAt : 0;
        m_services.LogMessage(QLatin1String("* WriteNotesRecord; Changed by another copy: Plant #") +
                              QString::number(plNumber));
        if (now)
            *now = current;
        return NotesResult::Changed;
    }
    // A new record goes after all counted records, including recovered orphans.
    const bool append = r == 0;
    if (append)
        r = n + 1;
    const int newCount = append ? n + 1 : n;
    // What follows the last record (the end byte) is kept, so that a failed
    // append can leave the file exactly as it was.
    const QString fileName = slot->DBfilename;
    const qint64 oldSize = QFileInfo(fileName).size();
    // The records end at HeaderBytes + n × record size; up to 4096 bytes found past that point,
    // such as an end byte, are saved.
    const qint64 tailAt = qint64(slot->DBHeader.rec.HeaderBytes) + qint64(n) * slot->DBRecsize;
    QByteArray tail;
    if (append && tailAt >= 0 && tailAt <= oldSize) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly) && f.seek(tailAt))
            tail = f.read(std::min<qint64>(oldSize - tailAt, 4096));
    }
    m_engine.Close(VGNOTES);
    code = m_engine.OpenReadWrite(VGNOTES);
    if (code != 0) {
        m_engine.Close(VGNOTES);
        return failWhy(code, "opening", WriteFailureCause(tableFile));
    }

    // The record is built from blanks, so any field not set below is blank.
    m_engine.BlankRecord(VGNOTES);
    m_services.LogMessage(QLatin1String("* WriteNotesRecord; NotesRec #") + QString::number(r));
    m_engine.PutIntegerByName(VGNOTES, "VERSION", rec.Version);
    m_engine.PutIntegerByName(VGNOTES, "PLANT_NO", plNumber);
    m_engine.PutFieldByName(VGNOTES, "VALID", rec.Valid ? "Y" : "N");
    const QString *texts[] = {&rec.Text1, &rec.Text2, &rec.Text3, &rec.Text4, &rec.Text5, &rec.Text6};
    const TDBFCodePage codePage = m_engine.CodePage(VGNOTES);
    for (int i = 0; i < 6; ++i)
        m_engine.PutFieldByName(VGNOTES, "TEXT_" + QByteArray::number(i + 1), codePage.Encode(*texts[i]));
    // UPD is today's date in the YYYYMMDD form of FormatDateYMD.
    m_engine.PutFieldByName(VGNOTES, "UPD", FormatDateYMD(today()).toLatin1());
    // As the table will hold it (fields cut to their widths).
    const tNoteStamp written = stampOfBuffer();

    errno = 0;
    code = m_engine.WriteRecord(VGNOTES, r);
    if (code != 0) {
        const int writeErrno = errno; // before the repair below can change it
        // Put the previous text back where the write may have reached.
        if (!append) {
            m_engine.BlankRecord(VGNOTES);
            // Fields are numbered from 1; each is put back from its displacement and width in the
            // saved bytes.
            for (int i = 1; i <= slot->DBEntries; ++i) {
                const tFieldData &f = slot->DBFieldData[static_cast<std::size_t>(i)];
                m_engine.PutField(VGNOTES, i, previous.mid(f.Displacement, f.FieldSize));
            }
            m_engine.WriteRecord(VGNOTES, r);
        }
        // The header keeps the old count n, so an appended record that was partly written is not
        // counted.
        m_engine.Close(VGNOTES, n);
        if (append && tailAt >= 0 && tailAt <= oldSize) {
            QFile f(fileName);
            // The file is cut back to its old size and the saved tail rewritten at the old end.
            if (f.open(QIODevice::ReadWrite) && f.resize(oldSize) && f.seek(tailAt))
                f.write(tail);
        }
        return failWhy(code, "writing", WriteFailureCause(tableFile, writeErrno));
    }
    m_services.LogMessage(QString::asprintf("* WriteNotesRecord; Close VGNOTES: %d Records", newCount));
    // The close syncs the record before the header update claims it.
    errno = 0;
    code = m_engine.Close(VGNOTES, newCount);
    if (code != 0)
        return failWhy(code, "writing", WriteFailureCause(tableFile, errno));
    // The link is only set for a plant number inside the table's range.
    if (m_plants.InTable(plNumber))
        m_plants.At(plNumber).NotesNo = r;
    if (now)
        *now = written;
    return 0;
}

// Reads the record already in the VGNOTES buffer. A record whose VALID is not "Y" gives the
// default stamp, so any two invalid records compare equal.
tNoteStamp TPlantDatabase::stampOfBuffer()
{
    tNoteStamp stamp;
    QByteArray value;
    GetField(VGNOTES, 0, value, "VALID");
    if (!validFlag(value))
        return stamp;
    stamp.Exists = true;
    GetField(VGNOTES, 0, value, "VERSION");
    stamp.Version = DBFDigitsToInt(value);
    GetField(VGNOTES, 0, value, "UPD");
    stamp.Upd = value;
    for (int i = 1; i <= 6; ++i) {
        GetField(VGNOTES, 0, value, "TEXT_" + QByteArray::number(i));
        // The raw field bytes are joined undecoded, so the comparison does not depend on the code
        // page.
        stamp.Text += value;
    }
    return stamp;
}
