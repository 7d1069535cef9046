// DBFEngine (unit DBFunit): the program's own engine for dBase III/IV tables (no memo, no index).
//
// Sixteen numbered table slots, each bound to one table kind and one file name
// in the database folder. Every operation returns a small result code instead
// of raising; callers decide what to report (DBFErrorText gives the names).
//
// Reading goes through a block buffer: consecutive records are served from one
// large read, with exactly the results and codes of reading one record at a
// time. Every length taken from a file is checked before use; a header the
// engine cannot hold safely is refused with DBFResult::BadHeader.
#pragma once

#include "core/dbf/DBFCodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Table kinds; the slot number equals the kind number, slot 0 is never used.
enum tProcessing : std::uint8_t {
    NoTable = 0,
    VGPLNAME = 1,
    VGDESCR = 2,
    VGGROWER = 3,
    VGLOG = 4,
    VGPLSALE = 5,
    VGSALTOT = 6,
    VGLABEL = 7,
    DES_CODE = 8,
    VGDESCR2 = 9,
    VGDESQRY = 10,
    VG_VARS = 11,
    VGNOTES = 12,
    SPECIAL1 = 13,
    SPECIAL2 = 14,
    SPECIAL3 = 15,
    SPECIAL4 = 16,
};

enum tDBFOpenMode : std::uint8_t { DBFReadOnly = 0, DBFReadWrite = 1, DBFUndefined = 2 };

// Result codes; plain ints because callers add codes of their own beyond them.
namespace DBFResult {
enum : int {
    Ok = 0,
    Eof = 1,
    Deleted = 2,
    Error = 3,
    NotOpen = 4,
    NoFile = 5,
    NotFound = 6,
    WriteError = 7,
    ReadError = 8,
    ReadOnly = 9,
    XferError = 10,
    NoField = 11,
    NameError = 12,
    NoPath = 13,
    Unknown = 14,
    // A header the engine refuses: more than 60 fields, records longer than
    // 2048 bytes, negative or inconsistent lengths or counts, fields running
    // past the record, or a file shorter than its header.
    BadHeader = 15,
};
} // namespace DBFResult

constexpr int DBFMaxSlots = 16;
constexpr int DBFMaxFields = 60;
constexpr int DBFMaxRecordSize = 2048;
constexpr int DBFHeaderBlockSize = 32 + DBFMaxFields * 32; // 1952

// The 32-byte table header, decoded. The file holds it little-endian on every
// machine, so it is read and written a byte at a time (DBFDecodeHeader,
// DBFEncodeHeader), never by laying the struct over the bytes.
struct tHDRrec {
    std::uint8_t Desc;
    std::uint8_t date[3];
    std::int32_t Recs;
    std::int16_t HeaderBytes;
    std::int16_t RecBytes;
    std::uint8_t Reserve1[2];
    std::uint8_t DB4Flag;
    std::uint8_t EncFlag;
    std::uint8_t DB4Multi[12];
    std::uint8_t ProdMDX;
    std::uint8_t DB4LgID;
    std::uint8_t Reserve2[2];
};
constexpr int DBFHeaderRecSize = 32;

// raw holds DBFHeaderRecSize bytes; every byte of it maps to one field, so a
// decode followed by an encode gives the same bytes back.
tHDRrec DBFDecodeHeader(const std::uint8_t *raw);
void DBFEncodeHeader(const tHDRrec &h, std::uint8_t *raw);

struct tHeaderBlock {
    tHDRrec rec;
    std::uint8_t FieldSet[DBFMaxFields][32];
};

struct tFieldData {
    QByteArray FieldName;
    char FieldType = 0;
    int Displacement = 0;
    std::uint8_t FieldSize = 0;
};

class DBFFileHandle; // the open file with its read buffer

struct tDBFcollection {
    bool DBopened = false;
    tProcessing DBFileKind = NoTable;
    tDBFOpenMode DBOpenMode = DBFUndefined;
    QString DBpath;
    QString DBfilename;
    std::unique_ptr<DBFFileHandle> DBFile;
    tHeaderBlock DBHeader{};
    int DBEntries = 0;
    int DBRecsize = 0;
    int DBCurrentRecord = 0;
    int DBrecords = 0; // the header's count, at most what the file can hold
    bool DBModified = false;
    std::array<tFieldData, DBFMaxFields + 1> DBFieldData{}; // 1..60
    std::array<std::uint8_t, DBFMaxRecordSize> DBrecord{};
    // Decided when the header is read: the language driver byte's code page,
    // or the one the user set for the whole database.
    TDBFCodePage DBCodePage;

    tDBFcollection();
    ~tDBFcollection();
    tDBFcollection(const tDBFcollection &) = delete;
    tDBFcollection &operator=(const tDBFcollection &) = delete;
};

// The sixteen slots with their operations. The program uses one process-wide
// engine through the DBF* functions below; tests may make engines of their own.
class TDBFEngine {
public:
    TDBFEngine();
    ~TDBFEngine();

    int InitAll(const QString &folder);
    int Open(int slot, int mode);
    int OpenReadOnly(int slot);
    int OpenReadWrite(int slot);
    int OpenCount(int slot, int mode, int &count);
    int Close(int slot, int newCount = -1);
    // The header's count, but never more records than the file can hold
    // (the header itself, Slot()->DBHeader.rec.Recs, keeps what it claims).
    int RecordCount(int slot, int &count) const;
    int ReadRecord(int slot, int n);
    void BlankRecord(int slot);
    int WriteRecord(int slot, int n);
    int FieldIndex(int slot, const QByteArray &name) const;
    int GetField(int slot, int n, const QByteArray &name, char &type, QByteArray &text);
    void PutField(int slot, int index, const QByteArray &text);
    void PutFieldByName(int slot, const QByteArray &name, const QByteArray &text);
    void PutInteger(int slot, int index, long long value);
    void PutIntegerByName(int slot, const QByteArray &name, long long value);
    QString Path(int slot) const;
    QString FileDate(int slot) const;
    void HeaderReport(int slot, QStringList &list) const;

    // Points a slot at any file (tools that inspect a single table); the slot
    // is closed first. Returns 12 for an invalid slot.
    int BindFile(int slot, const QString &fileName);

    // Direct access for hot loops and reports: the slot, and the record buffer
    // after a read (valid up to the slot's DBRecsize).
    const tDBFcollection *Slot(int slot) const;
    const std::uint8_t *RecordBuffer(int slot) const;

    // The code page every table is read and written in, whatever its language
    // driver byte says; none (the default) leaves each table its own.
    void SetCodePageOverride(const std::optional<TDBFCodePage> &codePage);
    const std::optional<TDBFCodePage> &CodePageOverride() const { return m_codePageOverride; }
    // The code page of a slot's table: the one taken when it was opened, or
    // for a closed slot the one its file's header names now.
    TDBFCodePage CodePage(int slot) const;
    // The language driver byte of the slot's table (0 when it cannot be read).
    std::uint8_t LanguageDriver(int slot) const;
    // Bytes of the slot's table as text, and text as bytes of its code page.
    QString DecodeText(int slot, QByteArrayView bytes) const { return CodePage(slot).Decode(bytes); }

    // The date written into the header at a read/write close; defaults to today.
    void SetDateSource(std::function<void(int &year, int &month, int &day)> source);

private:
    int ReadHeader(tDBFcollection &s);
    static int heldRecords(const tDBFcollection &s);
    int CloseReadOnly(tDBFcollection &s);
    int CloseReadWrite(tDBFcollection &s, int count);
    tDBFcollection *slotAt(int slot);
    const tDBFcollection *slotAt(int slot) const;

    std::array<tDBFcollection, DBFMaxSlots + 1> m_slots; // 1..16
    std::function<void(int &, int &, int &)> m_today;
    std::optional<TDBFCodePage> m_codePageOverride;
};

// The process-wide engine.
TDBFEngine &DBFEngine();

int DBFInitAll(const QString &folder);
int DBFOpen(int slot, int mode);
int DBFOpenReadOnly(int slot);
int DBFOpenReadWrite(int slot);
void DBFOpenCount(int slot, int mode, int &count, int &code);
int DBFClose(int slot, int newCount = -1);
void DBFRecordCount(int slot, int &count, int &code);
int DBFReadRecord(int slot, int n);
void DBFBlankRecord(int slot);
int DBFWriteRecord(int slot, int n);
int DBFFieldIndex(int slot, const QByteArray &name);
void DBFGetField(int slot, int n, const QByteArray &name, int &code, char &type, QByteArray &text);
void DBFPutField(int slot, int index, const QByteArray &text);
void DBFPutFieldByName(int slot, const QByteArray &name, const QByteArray &text);
void DBFPutInteger(int slot, int index, long long value);
void DBFPutIntegerByName(int slot, const QByteArray &name, long long value);
QString DBFFileName(int kind);
QString DBFPath(int slot);
QString DBFFileDate(int slot);
void DBFHeaderReport(int slot, QStringList &list);
QString DBFErrorText(int code);
QString DBFVersion();
// Keeps only the decimal digits; -1 when they do not fit an integer.
int DBFDigitsToInt(const QByteArray &text);
int DBFHeaderYear(int yearByte);

// The language driver byte of a table file's header, without opening it in a
// slot; -1 when the file has no header to read.
int DBFReadLanguageDriver(const QString &fileName);
