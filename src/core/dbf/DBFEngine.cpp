/*
 * Reads and writes dBase table files for a fixed set of numbered slots, each tied to one file by
 * InitAll or BindFile. Opening a slot reads the header record and the field descriptors into the
 * slot. ReadRecord copies one record into the slot's buffer, GetField and PutField move field
 * bytes in and out of that buffer, and WriteRecord stores the buffer back at the record's offset.
 * Closing a read-write slot first finishes the data and then stamps the header with the date and,
 * if one is given, a record count. File reads go through DBFFileHandle's block buffer, and the
 * DBF* functions at the end forward to one engine shared by the whole process.
 */
#include "core/dbf/DBFEngine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by slot number, which is also the tProcessing kind InitAll gives each slot. Entry 0 is
// never a slot's file.
const char *const kFileNames[DBFMaxSlots + 1] = {
    "Unknown",      "VGplname.dbf", "VGdescr.dbf", "VGgrower.dbf", "VGlog.dbf",    "VGplsale.dbf",
    "VGsaltot.dbf", "VGlabel.dbf",  "Des_Code.dbf", "VGdescr2.dbf", "VGDesQry.dbf", "VG_Vars.dbf",
    "VGnotes.dbf",  "SPECIAL1.dbf", "SPECIAL2.dbf", "SPECIAL3.dbf", "SPECIAL4.dbf",
};

// Indexed by the result codes DBFErrorText accepts.
const char *const kErrorNames[] = {
    "OK",        "EOF",     "Deleted",   "Error",  "NotOpen", "NoFile",  "NotFound",  "WriteError",
    "ReadError", "R/Ofile", "XferError", "NoField", "NameError", "NoPath", "Unknown", "BadHeader",
};

// The end-of-file byte. CloseReadWrite appends it when the file does not already end with it, and
// ReadRecord reports Eof for a record that starts with it.
constexpr std::uint8_t kEofByte = 0x1A;
// The byte that ends the field descriptor list in the header.
constexpr std::uint8_t kDescriptorEnd = 0x0D;
// A forward scan reads large blocks, so a whole table costs a few hundred
// reads; a jump elsewhere (records visited in name order) reads only a small
// block, so random access costs no more than reading the record itself.
constexpr std::size_t kScanBlock = 256 * 1024;
// Also the slack that decides what counts as forward: a read starting up to this many bytes past
// the buffered block still refills with kScanBlock.
constexpr std::size_t kJumpBlock = 4 * 1024;

bool validSlot(int slot) { return slot >= 1 && slot <= DBFMaxSlots; }

// An empty folder stays empty, so file names built from it are relative to the working directory.
QString withDelimiter(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

// An open table file. Reads are served from a block buffer; a read that is not
// wholly inside the buffer refills it starting at the wanted offset, so the
// result (bytes, short reads at the end of the file) is that of a direct read.
class DBFFileHandle {
public:
    // Takes ownership of an open descriptor, which the destructor closes. Copying is deleted so
    // that no two handles close the same descriptor.
    explicit DBFFileHandle(int fd) : m_fd(fd) {}
    ~DBFFileHandle() { close(); }
    DBFFileHandle(const DBFFileHandle &) = delete;
    DBFFileHandle &operator=(const DBFFileHandle &) = delete;

    // Retries ::open while a signal interrupts it. With create, a missing file is made with mode
    // 0644 less the umask. Returns null on failure.
    static std::unique_ptr<DBFFileHandle> open(const QString &name, bool writable, bool create = false)
    {
        const QByteArray path = QFile::encodeName(name);
        int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
        if (create)
            flags |= O_CREAT;
        int fd;
        do {
            fd = ::open(path.constData(), flags, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return nullptr;
        return std::make_unique<DBFFileHandle>(fd);
    }

    // Bytes read into dest (fewer at the end of the file), or -1 on an I/O error.
    long long readAt(long long offset, std::size_t len, std::uint8_t *dest)
    {
        if (offset < 0)
            return -1;
        if (len == 0)
            return 0;
        // A hit needs the whole request inside the buffered range. A request that runs past the
        // buffer's end refills the buffer from the requested offset; two blocks are never joined.
        if (!(offset >= m_bufStart && offset + static_cast<long long>(len) <= m_bufStart + static_cast<long long>(m_bufLen))) {
            // Forward from the end of the buffer (or just past it): a scan.
            const long long bufEnd = m_bufStart + static_cast<long long>(m_bufLen);
            // Example: with bytes 0 to 262143 buffered, a read at 262200 counts as forward and
            // refills 256 KiB starting at 262200. A read at 1000000, or one before the buffer
            // start, refills only 4 KiB.
            const bool forward = m_bufLen > 0 && offset >= m_bufStart && offset <= bufEnd + static_cast<long long>(kJumpBlock);
            // Never less than len, so a record longer than the block still arrives in one piece.
            const std::size_t want = std::max(forward ? kScanBlock : kJumpBlock, len);
            if (m_buf.size() < want)
                m_buf.resize(want);
            const long long got = preadAll(offset, m_buf.data(), want);
            // A failed read empties the buffer, so its old bytes are not served to the next
            // request.
            if (got < 0) {
                m_bufLen = 0;
                return -1;
            }
            m_bufStart = offset;
            m_bufLen = static_cast<std::size_t>(got);
        }
        const std::size_t from = static_cast<std::size_t>(offset - m_bufStart);
        // At the end of the file the buffer holds fewer bytes than were asked for. Only those are
        // copied, and the caller sees a short count.
        const std::size_t avail = m_bufLen > from ? m_bufLen - from : 0;
        const std::size_t n = std::min(len, avail);
        std::memcpy(dest, m_buf.data() + from, n);
        return static_cast<long long>(n);
    }

    // Bytes written, or -1 on an I/O error.
    long long writeAt(long long offset, const std::uint8_t *src, std::size_t len)
    {
        // Every write empties the read buffer first, even one that then fails, so a later read
        // sees the file rather than the bytes held before.
        m_bufLen = 0; // the buffer may hold the old bytes
        if (offset < 0)
            return -1;
        return allBytes(::pwrite, offset, src, len);
    }

    // Asks the file rather than the buffer, so the size includes bytes just written; -1 when fstat
    // fails.
    long long size() const
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return -1;
        return st.st_size;
    }

    bool sync() { return ::fsync(m_fd) == 0; }

    // A second call does nothing and returns true. The descriptor is forgotten even when ::close
    // reports an error.
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

private:
    long long preadAll(long long offset, std::uint8_t *dest, std::size_t len) { return allBytes(::pread, offset, dest, len); }

    // All `len` bytes moved by `io` (pread or pwrite), through interruptions
    // and short counts: the bytes moved, fewer at the end of the file, or -1
    // on an I/O error.
    template <typename Io, typename Byte>
    long long allBytes(Io io, long long offset, Byte *bytes, std::size_t len)
    {
        std::size_t done = 0;
        // Loops because pread and pwrite may move fewer bytes than asked. EINTR repeats the same
        // call, and a zero count (end of file when reading) stops with what was moved so far.
        while (done < len) {
            const ssize_t n = io(m_fd, bytes + done, len - done, offset + static_cast<long long>(done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<long long>(done);
    }

    int m_fd = -1;
    std::vector<std::uint8_t> m_buf;
    long long m_bufStart = 0;
    std::size_t m_bufLen = 0;
};

tDBFcollection::tDBFcollection() = default;
tDBFcollection::~tDBFcollection() = default;

// Gives each slot its kind by index and takes today's date from the system clock unless
// SetDateSource replaces it. The date is used only when CloseReadWrite stamps a header.
TDBFEngine::TDBFEngine()
{
    for (int i = 1; i <= DBFMaxSlots; ++i)
        m_slots[i].DBFileKind = static_cast<tProcessing>(i);
    m_today = [](int &y, int &m, int &d) {
        const QDate today = QDate::currentDate();
        y = today.year();
        m = today.month();
        d = today.day();
    };
}

TDBFEngine::~TDBFEngine() = default;

// The source fills year, month and day; CloseReadWrite keeps year % 100, the month and the day.
void TDBFEngine::SetDateSource(std::function<void(int &, int &, int &)> source)
{
    m_today = std::move(source);
}

// Slot 0 and numbers above DBFMaxSlots give null, which each public method turns into its own
// error result.
tDBFcollection *TDBFEngine::slotAt(int slot) { return validSlot(slot) ? &m_slots[slot] : nullptr; }
const tDBFcollection *TDBFEngine::slotAt(int slot) const { return validSlot(slot) ? &m_slots[slot] : nullptr; }
const tDBFcollection *TDBFEngine::Slot(int slot) const { return slotAt(slot); }

// Points into the slot's record buffer, whose bytes change with each ReadRecord, BlankRecord or
// PutField; null for an invalid slot.
const std::uint8_t *TDBFEngine::RecordBuffer(int slot) const
{
    const tDBFcollection *s = slotAt(slot);
    return s ? s->DBrecord.data() : nullptr;
}

// Points every slot at its fixed file name in folder and resets its counts. Open slots are closed
// through CloseReadOnly, so no header is stamped. The result is the last nonzero close code, or 0.
int TDBFEngine::InitAll(const QString &folder)
{
    int result = 0;
    const QString path = withDelimiter(folder);
    for (int i = 1; i <= DBFMaxSlots; ++i) {
        tDBFcollection &s = m_slots[i];
        if (s.DBopened) {
            const int rc = CloseReadOnly(s);
            if (rc != 0)
                result = rc;
        }
        s.DBopened = false;
        s.DBFile.reset();
        s.DBFileKind = static_cast<tProcessing>(i);
        s.DBpath = path;
        s.DBfilename = path + QLatin1String(kFileNames[i]);
        s.DBEntries = 0;
        s.DBRecsize = 0;
        s.DBCurrentRecord = 0;
    }
    return result;
}

// Binds the slot to any file by its absolute path, closing the slot first if it is open. The file
// is not opened or checked here; NameError comes only from an invalid slot.
int TDBFEngine::BindFile(int slot, const QString &fileName)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    if (s->DBopened)
        CloseReadOnly(*s);
    const QFileInfo info(fileName);
    s->DBpath = withDelimiter(info.absolutePath());
    s->DBfilename = info.absoluteFilePath();
    s->DBEntries = 0;
    s->DBRecsize = 0;
    s->DBCurrentRecord = 0;
    return 0;
}

int TDBFEngine::ReadHeader(tDBFcollection &s)
{
    // Everything is cleared first, so a failed read leaves no fields from a file opened earlier in
    // this slot.
    std::memset(&s.DBHeader, 0, sizeof s.DBHeader);
    s.DBEntries = 0;
    s.DBRecsize = 0;
    for (auto &f : s.DBFieldData)
        f = tFieldData{};

    std::uint8_t raw[DBFHeaderRecSize] = {};
    const long long got = s.DBFile->readAt(0, DBFHeaderRecSize, raw);
    s.DBHeader.rec = DBFDecodeHeader(raw);
    // The code page is chosen before any length is checked, so even a slot with a short or damaged
    // header has one: the override if it is set, otherwise the page named by the language driver
    // byte.
    s.DBCodePage = m_codePageOverride ? *m_codePageOverride : TDBFCodePage::ForDriver(s.DBHeader.rec.DB4LgID);
    if (got < 0)
        return DBFResult::ReadError;
    if (got < DBFHeaderRecSize)
        return DBFResult::XferError;

    const tHDRrec &h = s.DBHeader.rec;
    const int headerBytes = h.HeaderBytes;
    const int recBytes = h.RecBytes;
    // Lengths taken from the file are checked before any of them is used.
    if (headerBytes < 33 || recBytes < 0 || recBytes > DBFMaxRecordSize || h.Recs < 0)
        return DBFResult::BadHeader;
    // Each descriptor takes 32 bytes after the 32-byte header record, and one terminator byte
    // follows them. For example, a HeaderBytes of 161 allows (161 - 33) / 32 = 4 descriptors.
    int entries = (headerBytes - 33) / 32;
    if (entries > DBFMaxFields)
        return DBFResult::BadHeader;
    // A file shorter than the header it claims is refused. When the size cannot be read, this
    // check is skipped.
    const long long fileSize = s.DBFile->size();
    if (fileSize >= 0 && fileSize < headerBytes)
        return DBFResult::BadHeader;

    int code = 0;
    // Field offsets start at 1 because byte 0 of each record is the deletion flag that ReadRecord
    // tests.
    int position = 1;
    for (int i = 1; i <= entries; ++i) {
        std::uint8_t *d = s.DBHeader.FieldSet[i - 1];
        const long long r = s.DBFile->readAt(32LL * i, 32, d);
        // A descriptor that cannot be read sets the result, but the loop goes on, so later
        // descriptors are still read. The failed field's entry stays empty.
        if (r < 0) {
            code = DBFResult::ReadError;
            continue;
        }
        if (r < 32) {
            code = DBFResult::XferError;
            continue;
        }
        // Writers that pad the header after the descriptors (a backlink area)
        // would otherwise add phantom fields: the terminator ends the list.
        if (d[0] == kDescriptorEnd) {
            std::memset(d, 0, 32);
            entries = i - 1;
            break;
        }
        tFieldData &f = s.DBFieldData[i];
        // The name ends at its first zero byte or after 11 bytes. The type is byte 11 of the
        // descriptor and the size is byte 16.
        const void *zero = std::memchr(d, 0, 11);
        const int nameLen = zero ? static_cast<int>(static_cast<const std::uint8_t *>(zero) - d) : 11;
        f.FieldName = QByteArray(reinterpret_cast<const char *>(d), nameLen);
        f.FieldType = static_cast<char>(d[11]);
        f.Displacement = position;
        f.FieldSize = d[16];
        position += f.FieldSize;
    }
    // Example: fields of sizes 10 and 5 leave position at 16, which needs a RecBytes of at least
    // 16 (1 flag byte plus 15).
    if (entries > 0 && position > recBytes)
        return DBFResult::BadHeader; // a field runs past the end of the record
    s.DBEntries = entries;
    s.DBRecsize = recBytes;
    return code;
}

// The count is the smaller of the header's claim and what fits after the header. Example: a
// 10,161-byte file with HeaderBytes 161 and RecBytes 100 holds (10161 - 161) / 100 = 100 records,
// so a claim of 1,000,000 gives 100 and a claim of 40 gives 40. With no record size, a positive
// claim becomes 0. When the file size cannot be read, the claim stands as it is.
int TDBFEngine::heldRecords(const tDBFcollection &s)
{
    // A damaged count would have every reader walk up to a billion records
    // that are not there: the count is what the file can hold at most.
    const long long claimed = s.DBHeader.rec.Recs;
    if (s.DBRecsize <= 0)
        return claimed > 0 ? 0 : static_cast<int>(claimed);
    const long long size = s.DBFile ? s.DBFile->size() : -1;
    if (size < 0)
        return static_cast<int>(claimed);
    const long long held = std::max(0LL, (size - s.DBHeader.rec.HeaderBytes) / s.DBRecsize);
    return static_cast<int>(std::min(claimed, held));
}

// Opens the bound file for reading and loads its header; a slot that is already open returns 0
// without rereading. Only BadHeader closes the slot again. A ReadError or XferError from
// ReadHeader is returned with the slot left open on whatever could be read.
int TDBFEngine::OpenReadOnly(int slot)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    s->DBOpenMode = DBFReadOnly;
    if (s->DBopened)
        return 0;
    s->DBCurrentRecord = 0;
    if (!QFileInfo::exists(s->DBfilename) || QFileInfo(s->DBfilename).isDir())
        return DBFResult::NoFile;
    s->DBFile = DBFFileHandle::open(s->DBfilename, false);
    if (!s->DBFile)
        return DBFResult::ReadError;
    s->DBopened = true;
    const int code = ReadHeader(*s);
    if (code == DBFResult::BadHeader) {
        s->DBFile.reset();
        s->DBopened = false;
        return code;
    }
    s->DBrecords = heldRecords(*s);
    return code;
}

// Three cases, all needing the slot's folder to exist (otherwise NoPath). A slot already open for
// writing returns 0. An existing file is reopened for writing, after a read-only handle is closed,
// and its header is read. A missing file is created.
int TDBFEngine::OpenReadWrite(int slot)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    if (!QFileInfo(s->DBpath).isDir())
        return DBFResult::NoPath;
    if (QFileInfo::exists(s->DBfilename)) {
        if (s->DBopened && s->DBOpenMode != DBFReadOnly)
            return 0;
        if (s->DBopened) {
            const int rc = CloseReadOnly(*s);
            if (rc != 0)
                return rc;
        }
        s->DBFile = DBFFileHandle::open(s->DBfilename, true);
        if (!s->DBFile)
            return DBFResult::ReadError;
        s->DBOpenMode = DBFReadWrite;
        s->DBopened = true;
        const int code = ReadHeader(*s);
        if (code == DBFResult::BadHeader) {
            // Nothing is ever written into a file whose header cannot be trusted.
            s->DBFile.reset();
            s->DBopened = false;
            return code;
        }
        s->DBrecords = heldRecords(*s);
        s->DBCurrentRecord = 0;
        return code;
    }
    if (s->DBopened)
        CloseReadOnly(*s);
    s->DBFile = DBFFileHandle::open(s->DBfilename, true, true);
    if (!s->DBFile)
        return DBFResult::WriteError;
    // The created file stays empty. Its zeroed header, absent fields and record size of 0 are held
    // only in memory.
    std::memset(&s->DBHeader, 0, sizeof s->DBHeader);
    s->DBEntries = 0;
    s->DBRecsize = 0;
    s->DBOpenMode = DBFReadWrite;
    s->DBopened = true;
    s->DBrecords = 0;
    s->DBCurrentRecord = 0;
    return 0;
}

// Any mode other than DBFReadWrite opens read-only.
int TDBFEngine::Open(int slot, int mode)
{
    return mode == DBFReadWrite ? OpenReadWrite(slot) : OpenReadOnly(slot);
}

// The count is the one heldRecords settled on at open, not a fresh look at the file.
int TDBFEngine::OpenCount(int slot, int mode, int &count)
{
    const int code = Open(slot, mode);
    if (code != 0)
        return code;
    return RecordCount(slot, count);
}

// Drops the handle without touching the file; NameError when the slot is not open.
int TDBFEngine::CloseReadOnly(tDBFcollection &s)
{
    if (!s.DBopened)
        return DBFResult::NameError;
    s.DBFile.reset();
    s.DBCurrentRecord = 0;
    s.DBopened = false;
    return 0;
}

// Works in two passes. First the data is finished: the end marker is appended, then the file is
// synced and closed. Then the file is reopened and its header record rewritten with today's date
// and, when count is 0 or more, with count as the record total. A negative count keeps the
// header's own total.
int TDBFEngine::CloseReadWrite(tDBFcollection &s, int count)
{
    if (!s.DBopened)
        return DBFResult::NameError;
    // Whatever the outcome, finish drops the handle and marks the slot closed, so a failed close
    // never leaves the slot open.
    auto finish = [&s](int code) {
        s.DBFile.reset();
        s.DBCurrentRecord = 0;
        s.DBopened = false;
        return code;
    };

    int markerCode = 0;
    const long long size = s.DBFile->size();
    if (size > 0) {
        std::uint8_t last = 0;
        // Only a file that does not already end with 0x1A gets one, so closing twice does not
        // stack markers. A last byte that cannot be read adds nothing.
        if (s.DBFile->readAt(size - 1, 1, &last) == 1 && last != kEofByte) {
            if (s.DBFile->writeAt(size, &kEofByte, 1) != 1)
                markerCode = DBFResult::WriteError;
        }
    }
    // The records must be on the disk before the header claims them.
    if (!s.DBFile->sync())
        markerCode = DBFResult::WriteError;
    if (!s.DBFile->close())
        markerCode = DBFResult::WriteError;
    // A failed reopen or a short header read ends with ReadError and leaves the header unchanged.
    s.DBFile = DBFFileHandle::open(s.DBfilename, true);
    if (!s.DBFile)
        return finish(DBFResult::ReadError);

    std::uint8_t raw[DBFHeaderRecSize] = {};
    if (s.DBFile->readAt(0, DBFHeaderRecSize, raw) != DBFHeaderRecSize)
        return finish(DBFResult::ReadError);
    tHDRrec header = DBFDecodeHeader(raw);
    int y = 0, m = 0, d = 0;
    m_today(y, m, d);
    // Only the last two digits of the year are kept, and DBFHeaderYear reads them back as a year
    // from 1980 to 2079.
    header.date[0] = static_cast<std::uint8_t>(y % 100);
    header.date[1] = static_cast<std::uint8_t>(m);
    header.date[2] = static_cast<std::uint8_t>(d);
    if (count >= 0)
        header.Recs = count;
    DBFEncodeHeader(header, raw);
    const long long w = s.DBFile->writeAt(0, raw, DBFHeaderRecSize);
    int code = 0;
    if (w < 0)
        code = DBFResult::WriteError;
    else if (w < 32)
        code = DBFResult::XferError;
    else if (!s.DBFile->sync() || !s.DBFile->close())
        code = DBFResult::WriteError;
    // A header error takes precedence. Marker, sync and close errors from the first pass are
    // reported only when the header went through.
    if (code == 0)
        code = markerCode;
    return finish(code);
}

// Closes the slot by the mode it was opened in. newCount reaches the header only for a read-write
// slot, and a mode that is neither gives Unknown.
int TDBFEngine::Close(int slot, int newCount)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    switch (s->DBOpenMode) {
    case DBFReadOnly:
        return CloseReadOnly(*s);
    case DBFReadWrite:
        return CloseReadWrite(*s, newCount);
    default:
        return DBFResult::Unknown;
    }
}

// A closed slot gives a count of 0 and NotOpen; it is not opened here.
int TDBFEngine::RecordCount(int slot, int &count) const
{
    const tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    if (!s->DBopened) {
        count = 0;
        return DBFResult::NotOpen;
    }
    count = s->DBrecords;
    return 0;
}

// Opens the slot read-only if needed, then reads record n, counted from 1, into the slot buffer.
// Asking again for the current record returns 0 without reading, so repeated GetField calls on one
// record cost one read.
int TDBFEngine::ReadRecord(int slot, int n)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    if (!s->DBopened) {
        const int rc = OpenReadOnly(slot);
        if (rc != 0)
            return rc;
    }
    if (n == s->DBCurrentRecord)
        return 0;
    s->DBCurrentRecord = n;
    // Example: HeaderBytes 161 and RecBytes 100 put record 3 at 161 + 2 * 100 = 361.
    const long long offset =
        static_cast<long long>(s->DBHeader.rec.HeaderBytes) + (static_cast<long long>(n) - 1) * s->DBRecsize;
    const std::size_t len = static_cast<std::size_t>(s->DBRecsize);
    const long long got = s->DBFile->readAt(offset, len, s->DBrecord.data());
    if (got < 0 || static_cast<std::size_t>(got) < len)
        return DBFResult::ReadError;
    // A record size of 0 reads nothing and reports Error.
    if (len == 0)
        return DBFResult::Error;
    // For Eof and Deleted the bytes are still left in the buffer. A deleted record is one whose
    // flag byte is '*'.
    if (s->DBrecord[0] == kEofByte)
        return DBFResult::Eof;
    if (s->DBrecord[0] == '*')
        return DBFResult::Deleted;
    return 0;
}

// Fills the buffer with spaces, flag byte included; a space in the flag byte is how a live record
// starts.
void TDBFEngine::BlankRecord(int slot)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return;
    std::memset(s->DBrecord.data(), ' ', static_cast<std::size_t>(s->DBRecsize));
}

// Writes the slot buffer as record n of a file that is open for writing. A record past the current
// end extends the file, and the header count changes only when Close is given one.
int TDBFEngine::WriteRecord(int slot, int n)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::Error;
    if (!s->DBopened)
        return DBFResult::NotOpen;
    if (s->DBOpenMode != DBFReadWrite)
        return DBFResult::ReadOnly;
    s->DBCurrentRecord = n;
    s->DBModified = false;
    // Record numbers below 1 would land on the header: refused, nothing written.
    if (n < 1)
        return DBFResult::WriteError;
    const long long offset =
        static_cast<long long>(s->DBHeader.rec.HeaderBytes) + (static_cast<long long>(n) - 1) * s->DBRecsize;
    const std::size_t len = static_cast<std::size_t>(s->DBRecsize);
    const long long w = s->DBFile->writeAt(offset, s->DBrecord.data(), len);
    if (w < 0)
        return DBFResult::WriteError;
    if (static_cast<std::size_t>(w) < len)
        return DBFResult::XferError;
    return 0;
}

// An exact, case-sensitive byte comparison with the name as stored, which is cut at its first zero
// byte. Returns the 1-based field number, or -1.
int TDBFEngine::FieldIndex(int slot, const QByteArray &name) const
{
    const tDBFcollection *s = slotAt(slot);
    if (!s)
        return -1;
    for (int i = 1; i <= s->DBEntries; ++i)
        if (s->DBFieldData[i].FieldName == name)
            return i;
    return -1;
}

// With n of 0, the field is taken from whatever the buffer holds now; otherwise record n is read
// first. The field bytes are copied even when ReadRecord reports Deleted or an error, and the
// result code says which happened.
int TDBFEngine::GetField(int slot, int n, const QByteArray &name, char &type, QByteArray &text)
{
    tDBFcollection *s = slotAt(slot);
    if (!s)
        return DBFResult::NameError;
    if (!s->DBopened) {
        const int rc = OpenReadOnly(slot);
        if (rc != 0)
            return rc;
    }
    const int index = FieldIndex(slot, name);
    if (index < 1 || index > s->DBEntries) {
        text = QByteArrayLiteral("???");
        return DBFResult::NoField;
    }
    const int code = n != 0 ? ReadRecord(slot, n) : 0;
    const tFieldData &f = s->DBFieldData[index];
    type = f.FieldType;
    // Displacement already skips the flag byte, so this copies exactly the field's bytes.
    text = QByteArray(reinterpret_cast<const char *>(s->DBrecord.data()) + f.Displacement, f.FieldSize);
    return code;
}

// Puts text into field index of the buffer, padded or cut to the field size by type. Number fields
// are right-aligned with spaces and, when too long, lose their leading bytes. Other fields are
// left-aligned, padded with spaces (C, D), zero bytes (F) or 'x', and lose their trailing bytes.
// Example for size 5: N "123" gives "  123" and N "1234567" gives "34567"; C "ab" gives "ab   ".
void TDBFEngine::PutField(int slot, int index, const QByteArray &text)
{
    tDBFcollection *s = slotAt(slot);
    if (!s || index < 1 || index > s->DBEntries)
        return;
    const tFieldData &f = s->DBFieldData[index];
    const int size = f.FieldSize;
    const int len = static_cast<int>(text.size());
    char pad;
    switch (f.FieldType) {
    case 'C':
    case 'D':
    case 'N':
        pad = ' ';
        break;
    case 'F':
        pad = '\0';
        break;
    default:
        pad = 'x';
        break;
    }
    std::uint8_t *dest = s->DBrecord.data() + f.Displacement;
    const bool numeric = f.FieldType == 'N';
    if (len > size) {
        const char *from = numeric ? text.constData() + (len - size) : text.constData();
        std::memcpy(dest, from, static_cast<std::size_t>(size));
    } else if (numeric) {
        std::memset(dest, pad, static_cast<std::size_t>(size - len));
        std::memcpy(dest + (size - len), text.constData(), static_cast<std::size_t>(len));
    } else {
        std::memcpy(dest, text.constData(), static_cast<std::size_t>(len));
        std::memset(dest + len, pad, static_cast<std::size_t>(size - len));
    }
    // Marks the buffer as changed; WriteRecord clears the mark.
    s->DBModified = true;
}

// An unknown name changes nothing.
void TDBFEngine::PutFieldByName(int slot, const QByteArray &name, const QByteArray &text)
{
    const int index = FieldIndex(slot, name);
    if (index > 0)
        PutField(slot, index, text);
}

// Writes the decimal value right-aligned in spaces, whatever the field type. For a size-4 field, 7
// gives "   7". 123456 is handed on whole, so an N field keeps the last four digits, "3456", and
// any other field keeps the first four, "1234".
void TDBFEngine::PutInteger(int slot, int index, long long value)
{
    const tDBFcollection *s = slotAt(slot);
    if (!s || index < 1 || index > s->DBEntries)
        return;
    QByteArray digits = QByteArray::number(value);
    const int size = s->DBFieldData[index].FieldSize;
    if (digits.size() < size)
        digits = QByteArray(size - digits.size(), ' ') + digits;
    PutField(slot, index, digits);
}

void TDBFEngine::PutIntegerByName(int slot, const QByteArray &name, long long value)
{
    const int index = FieldIndex(slot, name);
    if (index > 0)
        PutInteger(slot, index, value);
}

QString TDBFEngine::Path(int slot) const
{
    const tDBFcollection *s = slotAt(slot);
    return s ? s->DBpath : QString();
}

// A year byte of 5 shows as 2005 and 95 as 1995. Empty for a closed slot.
QString TDBFEngine::FileDate(int slot) const
{
    const tDBFcollection *s = slotAt(slot);
    if (!s || !s->DBopened)
        return QString();
    const auto &d = s->DBHeader.rec.date;
    return QString::asprintf("%04u/%02u/%02u", static_cast<unsigned>(DBFHeaderYear(d[0])), unsigned(d[1]),
                             unsigned(d[2]));
}

// Applies at once to every open slot, and through ReadHeader to slots opened later. Clearing it
// returns each open slot to its own driver byte.
void TDBFEngine::SetCodePageOverride(const std::optional<TDBFCodePage> &codePage)
{
    m_codePageOverride = codePage;
    for (tDBFcollection &s : m_slots)
        if (s.DBopened)
            s.DBCodePage = codePage ? *codePage : TDBFCodePage::ForDriver(s.DBHeader.rec.DB4LgID);
}

// A closed slot is not opened: byte 29 is read straight from its file. A file that is missing or
// too short gives 0, which ForDriver maps to Windows-1252.
std::uint8_t TDBFEngine::LanguageDriver(int slot) const
{
    const tDBFcollection *s = slotAt(slot);
    if (!s)
        return 0;
    if (s->DBopened)
        return s->DBHeader.rec.DB4LgID;
    const int driver = DBFReadLanguageDriver(s->DBfilename);
    return driver < 0 ? 0 : std::uint8_t(driver);
}

// Order of precedence: the override, then the page chosen at open, then the file's driver byte.
TDBFCodePage TDBFEngine::CodePage(int slot) const
{
    if (m_codePageOverride)
        return *m_codePageOverride;
    const tDBFcollection *s = slotAt(slot);
    if (s && s->DBopened)
        return s->DBCodePage;
    return TDBFCodePage::ForDriver(LanguageDriver(slot));
}

// Appends a title line, a column line, one line of header values, and the code page with where it
// came from, then a blank line.
void TDBFEngine::HeaderReport(int slot, QStringList &list) const
{
    const tDBFcollection *s = slotAt(slot);
    if (!s || !s->DBopened) {
        list << QStringLiteral("Error: Invalid or unopened file.");
        return;
    }
    const tHDRrec &h = s->DBHeader.rec;
    list << QStringLiteral("#### HEADER INFORMATION for: ") + s->DBfilename + QStringLiteral(" ####");
    list << QStringLiteral("Type FileDate Records HdrBytes RecBytes TrxFlag EncFlag ProdMDX DB4LgID");
    const QString date = QString::asprintf("%04u%02u%02u", static_cast<unsigned>(DBFHeaderYear(h.date[0])),
                                           unsigned(h.date[1]), unsigned(h.date[2]));
    // A blank always parts the date from the count, however wide the count.
    list << QString::asprintf("0x%02x ", unsigned(h.Desc)) + date +
                QString::asprintf(" %7d%9d%9u    0x%02x    0x%02x    0x%02x    0x%02x", int(h.Recs),
                                  int(h.HeaderBytes), unsigned(static_cast<std::uint16_t>(h.RecBytes)),
                                  unsigned(h.DB4Flag), unsigned(h.EncFlag), unsigned(h.ProdMDX),
                                  unsigned(h.DB4LgID));
    list << QStringLiteral("Code page: ") + s->DBCodePage.Name() +
                (m_codePageOverride ? QStringLiteral(" (set for the database)")
                 : TDBFCodePage::KnownDriver(h.DB4LgID) ? QString::asprintf(" (language driver 0x%02x)", unsigned(h.DB4LgID))
                                                        : QString::asprintf(" (language driver 0x%02x: default)", unsigned(h.DB4LgID)));
    list << QString();
}

// ---------------------------------------------------------------------------

TDBFEngine &DBFEngine()
{
    // The one engine behind every DBF* function below, built on first use; all callers share its
    // slots.
    static TDBFEngine engine;
    return engine;
}

int DBFInitAll(const QString &folder) { return DBFEngine().InitAll(folder); }
int DBFOpen(int slot, int mode) { return DBFEngine().Open(slot, mode); }
int DBFOpenReadOnly(int slot) { return DBFEngine().OpenReadOnly(slot); }
int DBFOpenReadWrite(int slot) { return DBFEngine().OpenReadWrite(slot); }
// The void wrappers hand the result back through code instead of returning it.
void DBFOpenCount(int slot, int mode, int &count, int &code) { code = DBFEngine().OpenCount(slot, mode, count); }
int DBFClose(int slot, int newCount) { return DBFEngine().Close(slot, newCount); }
void DBFRecordCount(int slot, int &count, int &code) { code = DBFEngine().RecordCount(slot, count); }
int DBFReadRecord(int slot, int n) { return DBFEngine().ReadRecord(slot, n); }
void DBFBlankRecord(int slot) { DBFEngine().BlankRecord(slot); }
int DBFWriteRecord(int slot, int n) { return DBFEngine().WriteRecord(slot, n); }
int DBFFieldIndex(int slot, const QByteArray &name) { return DBFEngine().FieldIndex(slot, name); }
void DBFGetField(int slot, int n, const QByteArray &name, int &code, char &type, QByteArray &text)
{
    code = DBFEngine().GetField(slot, n, name, type, text);
}
void DBFPutField(int slot, int index, const QByteArray &text) { DBFEngine().PutField(slot, index, text); }
void DBFPutFieldByName(int slot, const QByteArray &name, const QByteArray &text)
{
    DBFEngine().PutFieldByName(slot, name, text);
}
void DBFPutInteger(int slot, int index, long long value) { DBFEngine().PutInteger(slot, index, value); }
void DBFPutIntegerByName(int slot, const QByteArray &name, long long value)
{
    DBFEngine().PutIntegerByName(slot, name, value);
}
QString DBFPath(int slot) { return DBFEngine().Path(slot); }
QString DBFFileDate(int slot) { return DBFEngine().FileDate(slot); }
void DBFHeaderReport(int slot, QStringList &list) { DBFEngine().HeaderReport(slot, list); }

// Kinds outside 1 to DBFMaxSlots give an empty name.
QString DBFFileName(int kind)
{
    if (!validSlot(kind))
        return QString();
    return QLatin1String(kFileNames[kind]);
}

QString DBFErrorText(int code)
{
    if (code < 0 || code > DBFResult::BadHeader)
        return QStringLiteral("???");
    return QLatin1String(kErrorNames[code]);
}

// Reads the little-endian fields at their fixed offsets: the record count at 4, the header length
// at 8, the record length at 10 and the language driver at 29. The other bytes are kept so that
// DBFEncodeHeader writes them back unchanged.
tHDRrec DBFDecodeHeader(const std::uint8_t *raw)
{
    const auto u16 = [raw](int at) { return static_cast<std::uint16_t>(raw[at] | (raw[at + 1] << 8)); };
    const auto u32 = [raw](int at) {
        return static_cast<std::uint32_t>(raw[at]) | (static_cast<std::uint32_t>(raw[at + 1]) << 8) |
               (static_cast<std::uint32_t>(raw[at + 2]) << 16) | (static_cast<std::uint32_t>(raw[at + 3]) << 24);
    };
    tHDRrec h{};
    h.Desc = raw[0];
    std::memcpy(h.date, raw + 1, 3);
    // The counts are signed in the file: a negative one is refused by the checks.
    h.Recs = static_cast<std::int32_t>(u32(4));
    // Read as signed 16-bit values, a length above 32767 turns negative, and ReadHeader refuses
    // it.
    h.HeaderBytes = static_cast<std::int16_t>(u16(8));
    h.RecBytes = static_cast<std::int16_t>(u16(10));
    std::memcpy(h.Reserve1, raw + 12, 2);
    h.DB4Flag = raw[14];
    h.EncFlag = raw[15];
    std::memcpy(h.DB4Multi, raw + 16, 12);
    h.ProdMDX = raw[28];
    h.DB4LgID = raw[29];
    std::memcpy(h.Reserve2, raw + 30, 2);
    return h;
}

// The inverse of DBFDecodeHeader: decoding and then encoding gives back the same 32 bytes.
void DBFEncodeHeader(const tHDRrec &h, std::uint8_t *raw)
{
    const auto put = [raw](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            raw[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    };
    raw[0] = h.Desc;
    std::memcpy(raw + 1, h.date, 3);
    put(4, static_cast<std::uint32_t>(h.Recs), 4);
    put(8, static_cast<std::uint16_t>(h.HeaderBytes), 2);
    put(10, static_cast<std::uint16_t>(h.RecBytes), 2);
    std::memcpy(raw + 12, h.Reserve1, 2);
    raw[14] = h.DB4Flag;
    raw[15] = h.EncFlag;
    std::memcpy(raw + 16, h.DB4Multi, 12);
    raw[28] = h.ProdMDX;
    raw[29] = h.DB4LgID;
    std::memcpy(raw + 30, h.Reserve2, 2);
}

QString DBFVersion() { return QStringLiteral("2.23"); }

// Reads only the digits and skips everything else, so " 12" and "-12" both give 12 and "1.5" gives
// 15. Empty or digit-less text gives 0, and a value above 2147483647 gives -1.
int DBFDigitsToInt(const QByteArray &text)
{
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        value = value * 10 + (c - '0');
        if (value > 2147483647LL)
            return -1;
    }
    return static_cast<int>(value);
}

// Two-digit years pivot at 80: 80 to 99 mean 1980 to 1999, and anything lower means 2000 onward.
int DBFHeaderYear(int yearByte) { return yearByte >= 80 ? 1900 + yearByte : 2000 + yearByte; }

// Returns the byte at offset 29 of the header record, or -1 when the file cannot be opened or is
// shorter than that record.
int DBFReadLanguageDriver(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(DBFHeaderRecSize);
    return head.size() == DBFHeaderRecSize ? static_cast<unsigned char>(head.at(29)) : -1;
}
