/*
 * Loads the item texts of the criteria boxes from DES_CODE and builds the height and width texts
 * of every VGDESCR record. LoadDescriptionCodes turns each C_CODE into an item key through
 * DescrItemKey and DescrKeyBoxCode, files the item under its box and then sorts each box.
 * DescrSizes reads VGDESCR once, offering each record to an optional TDescrPassReader, and fills a
 * table indexed by record number through SizeTexts, CommaFilter and SizeCodeText; SaveText and
 * Save write that table out as text.
 */
#include "core/db/DescrCodes.h"
#include "core/support/WholeFile.h"

#include "core/base/AppServices.h"
#include "core/dbf/DBFEngine.h"
#include "core/db/DescrPass.h"
#include "core/db/FieldAccess.h"
#include "core/db/PlantNames.h"


#include <algorithm>
#include <limits>

namespace {

QString trimBlanks(const QString &s)
{
    // Every character at or below the blank counts as a blank here, so control characters are
    // dropped from both ends too.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString trimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.left(e);
}

} // namespace

// --- Description codes --------------------------------------------------------

TDescrCodes::TDescrCodes()
{
    // Only the codes are set here; the item lists stay empty until LoadDescriptionCodes fills
    // them.
    for (int i = 0; i < DescrBoxCount; ++i)
        m_boxes[static_cast<std::size_t>(i)].code = DescrBoxCodes[static_cast<std::size_t>(i)];
}

void TDescrCodes::Reset()
{
    for (auto &box : m_boxes)
        box.items.clear();
    m_loaded = false;
}

const tDescrCodeBox *TDescrCodes::Box(int code) const
{
    const int i = DescrBoxIndex(code);
    return i < 0 ? nullptr : &m_boxes[static_cast<std::size_t>(i)];
}

QString TDescrCodes::ItemText(int code, char letter) const
{
    const tDescrCodeBox *box = Box(code);
    if (!box)
        return QString();
    // The key has the form of the stored items: box 0x21 and letter 'A' give "21A", and mid(4)
    // skips those three characters and the blank after them.
    const QString key = QString::asprintf("%02X%c", code, letter);
    for (const QString &item : box->items)
        if (item.startsWith(key))
            return item.mid(4);
    return QString();
}

QString DescrItemKey(const QByteArray &cCode)
{
    // For a trimmed code of five characters abcde the key is "bde"; characters past the fifth are
    // ignored.
    const QString code = trimRight(QString::fromLatin1(cCode)).toUpper();
    if (code.size() < 5)
        return QString();
    return QString(code.at(1)) + code.at(3) + code.at(4);
}

int DescrKeyBoxCode(const QString &key)
{
    if (key.size() < 2)
        return -1;
    bool ok = false;
    // The two characters are read as one hexadecimal byte, so "21A" gives 0x21; a pair that is not
    // hexadecimal gives -1, which DescrBoxIndex rejects as well.
    const int code = key.left(2).toInt(&ok, 16);
    return ok ? code : -1;
}

int TDescrCodes::LoadDescriptionCodes(TDBFEngine &engine, TAppServices &services)
{
    int count = 0;
    const int code = engine.OpenCount(DES_CODE, DBFReadOnly, count);
    if (code != 0) {
        services.ShowNumberedError(1051, DBFErrorText(code) + QLatin1String(" Error: Could not access DES_CODE.dbf"));
        services.Health().SetHealthProbs(hpNoDesCode);
        services.Health().SetHealthMajor();
        engine.Close(DES_CODE);
        return code;
    }
    // Reset comes only after the open succeeds, so a failed open leaves the boxes and Loaded() as
    // they were before the call.
    Reset();
    const tFieldPos cCode = ResolveField(engine, DES_CODE, "C_CODE");
    const tFieldPos descript = ResolveField(engine, DES_CODE, "DESCRIPT");
    const TDBFCodePage codePage = engine.CodePage(DES_CODE);
    for (int r = 1; r <= count; ++r) {
        if (engine.ReadRecord(DES_CODE, r) != 0)
            continue; // deleted and unreadable records hold no code
        const QByteArray raw = FieldBytes(engine, DES_CODE, cCode);
        const QString key = DescrItemKey(raw);
        // An empty key yields -1 and so index -1; either way the record is logged and left out,
        // with the trimmed raw C_CODE text when no key could be made.
        const int index = DescrBoxIndex(DescrKeyBoxCode(key));
        if (key.isEmpty() || index < 0) {
            services.LogMessage(QLatin1String("* 1061 Unused DES_CODE: ") +
                                (key.isEmpty() ? trimBlanks(FieldText(codePage, raw)) : key));
            continue;
        }
        m_boxes[static_cast<std::size_t>(index)].items << key + QLatin1Char(' ') +
                                                                trimRight(FieldText(codePage, FieldBytes(engine, DES_CODE, descript)));
    }
    engine.Close(DES_CODE);
    // A sorted box keeps its items in key order; equal keys by their text.
    for (auto &box : m_boxes)
        std::stable_sort(box.items.begin(), box.items.end(), [](const QString &a, const QString &b) {
            // Keys compare without case on their first three characters; for equal keys the text
            // after the blank decides, and stable_sort keeps file order when both match.
            const int k = QString::compare(a.left(3), b.left(3), Qt::CaseInsensitive);
            if (k != 0)
                return k < 0;
            return QString::compare(a.mid(4), b.mid(4), Qt::CaseInsensitive) < 0;
        });
    m_loaded = true;
    return 0;
}

// --- Size texts ---------------------------------------------------------------

QString CommaFilter(const QString &text)
{
    QString s = text;
    // Example: "1,5,2" becomes "1, 5,2": the first comma gets a blank, the loop steps onto that
    // blank next, and the last comma is left alone because the '2' after it ends the text.
    if (s.size() < 3)
        return s;
    // From the second character to the last but one, the text growing as blanks go in.
    for (qsizetype i = 1; i < s.size() - 1; ++i)
        if (s.at(i) == QLatin1Char(',') && s.at(i + 1) != QLatin1Char(' ') && i + 1 < s.size() - 1)
            s.insert(i + 1, QLatin1Char(' '));
    return s;
}

QString CommaFilter(const QString &text, TAppServices &services)
{
    const QString out = CommaFilter(text);
    if (services.Switches().FullLog)
        services.LogMessage(QLatin1String("* CommaFilter; Input: ") + text + QLatin1String("  Output: ") + out);
    return out;
}

QString SizeCodeText(const QString &code)
{
    QString s = trimBlanks(code);
    // "to" is replaced before the letter o, or "1to2" would turn into "1t02"; in this order "2 TO
    // 3" gives "2 - 3".
    s.replace(QLatin1String("to"), QLatin1String("-"), Qt::CaseInsensitive);
    s.replace(QLatin1String("o"), QLatin1String("0"), Qt::CaseInsensitive);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

void TDescrSizesTable::SizeTexts(const QByteArray &plHt, const QByteArray &plWi, const QByteArray &c11,
                                 const QByteArray &c12, QString &height, QString &width, TAppServices *services)
{
    // A measured value wins whenever it holds more than blanks: PL_HT "10,20" gives "*10, 20"
    // whatever C1_1 holds.
    auto one = [services](const QByteArray &measured, const QByteArray &range) {
        const QString m = trimBlanks(QString::fromLatin1(measured));
        if (!m.isEmpty())
            return QLatin1Char('*') + (services ? CommaFilter(m, *services) : CommaFilter(m));
        return SizeCodeText(QString::fromLatin1(range));
    };
    height = one(plHt, c11);
    width = one(plWi, c12);
}

void TDescrSizesTable::ReadDescrSizes(TDBFEngine &engine, TAppServices &services, int recNum, QString &height,
                                      QString &width)
{
    // Cleared first, so a bad record number or failed read leaves both texts empty rather than
    // holding the caller's old values.
    height.clear();
    width.clear();
    if (recNum < 1 || engine.ReadRecord(VGDESCR, recNum) != 0)
        return;
    QByteArray plHt, plWi, c11, c12;
    GetField(engine, services, VGDESCR, 0, plHt, "PL_HT");
    GetField(engine, services, VGDESCR, 0, plWi, "PL_WI");
    GetField(engine, services, VGDESCR, 0, c11, "C1_1");
    GetField(engine, services, VGDESCR, 0, c12, "C1_2");
    SizeTexts(plHt, plWi, c11, c12, height, width, &services);
}

int TDescrSizesTable::GetDescrPlantNo(TDBFEngine &engine, TAppServices &services, int recNum)
{
    if (recNum < 1 || engine.ReadRecord(VGDESCR, recNum) != 0)
        return -1;
    QByteArray value;
    if (GetField(engine, services, VGDESCR, 0, value, "PLANT_NO") != 0)
        return -1;
    bool ok = false;
    const int p = trimBlanks(QString::fromLatin1(value)).toInt(&ok);
    return ok ? p : -1;
}

int TDescrSizesTable::EntryPlantNo(const QByteArray &field)
{
    // Bytes at or below the blank are trimmed from both ends; inside, only digits pass, so " 42 "
    // gives 42 while "4 2", "-3" or an all-blank field give -1.
    qsizetype b = 0, e = field.size();
    while (b < e && static_cast<unsigned char>(field.at(b)) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(field.at(e - 1)) <= ' ')
        --e;
    if (b == e)
        return -1;
    long long v = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char c = field.at(i);
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
        // The check after each digit stops at the first value beyond int, long before long long
        // could overflow.
        if (v > std::numeric_limits<int>::max())
            return -1;
    }
    return static_cast<int>(v);
}

void TDescrSizesTable::Reset(int descrCount)
{
    m_readFailures = 0;
    // Slot 0 is never used, so n descriptions need n + 1 entries and Count() returns n; a negative
    // count gives an empty table.
    m_table.assign(static_cast<std::size_t>(std::max(descrCount, 0)) + 1, tDescrSizes());
}

void TDescrSizesTable::Set(int index, const tDescrSizes &entry)
{
    // An index outside 1..Count() is ignored without a message.
    if (index >= 1 && index <= Count())
        m_table[static_cast<std::size_t>(index)] = entry;
}

int TDescrSizesTable::DescrSizes(TDBFEngine &engine, TAppServices &services, int descrCount, TDescrPassReader *pass)
{
    services.LogMessage(QStringLiteral("* * DescrSizes: Started"));
    // The table is emptied before the count is checked, so a failed call leaves Count() at 0
    // instead of the previous table.
    Reset(0);
    if (descrCount <= 0) {
        services.LogMessage(QStringLiteral("! ! DescrSizes: Failed!"));
        return 3;
    }
    Reset(descrCount);
    // A VGDESCR already open in the engine is read as it stands and left open; only a slot opened
    // here is closed at the end.
    const bool wasOpen = engine.Slot(VGDESCR)->DBopened;
    if (!wasOpen && engine.OpenReadOnly(VGDESCR) != 0) {
        // Every record unreadable: empty texts and no plant number.
        for (int r = 1; r <= descrCount; ++r)
            m_table[static_cast<std::size_t>(r)].PlantNo = -1;
        m_readFailures = descrCount;
        services.LogMessage(QStringLiteral("* * DescrSizes: Finished"));
        return 0;
    }
    const tFieldPos plantNo = ResolveField(engine, VGDESCR, "PLANT_NO");
    const tFieldPos plHt = ResolveField(engine, VGDESCR, "PL_HT");
    const tFieldPos plWi = ResolveField(engine, VGDESCR, "PL_WI");
    const tFieldPos c11 = ResolveField(engine, VGDESCR, "C1_1");
    const tFieldPos c12 = ResolveField(engine, VGDESCR, "C1_2");
    TAppServices *trace = services.Switches().FullLog ? &services : nullptr;
    if (pass)
        pass->DescrPassBegin(engine, descrCount);
    for (int r = 1; r <= descrCount; ++r) {
        tDescrSizes &e = m_table[static_cast<std::size_t>(r)];
        const int code = engine.ReadRecord(VGDESCR, r);
        // The reader is offered every record, failed ones included, with a null buffer when the
        // read failed.
        if (pass)
            pass->DescrPassRecord(r, code, code == 0 ? engine.RecordBuffer(VGDESCR) : nullptr);
        if (code != 0) {
            e.PlantNo = -1;
            // Deleted records get PlantNo -1 like unreadable ones but do not count as read
            // failures.
            if (code != DBFResult::Deleted)
                ++m_readFailures;
            continue;
        }
        SizeTexts(FieldBytes(engine, VGDESCR, plHt), FieldBytes(engine, VGDESCR, plWi), FieldBytes(engine, VGDESCR, c11),
                  FieldBytes(engine, VGDESCR, c12), e.HeightStr, e.WidthStr, trace);
        e.PlantNo = EntryPlantNo(FieldBytes(engine, VGDESCR, plantNo));
    }
    if (pass)
        pass->DescrPassEnd();
    if (!wasOpen)
        engine.Close(VGDESCR);
    services.LogMessage(QStringLiteral("* * DescrSizes: Finished"));
    return 0;
}

void TDescrSizesTable::GetDescrSizes(int index, QString &height, QString &width) const
{
    if (index >= 1 && index <= Count()) {
        height = m_table[static_cast<std::size_t>(index)].HeightStr;
        width = m_table[static_cast<std::size_t>(index)].WidthStr;
    } else {
        height.clear();
        width.clear();
    }
}

QByteArray TDescrSizesTable::SaveText() const
{
    QString out;
    // Only a strictly longer text moves a maximum, so it names the first entry of that length;
    // with no entries or only empty texts both lines read 0 at 0.
    int maxH = 0, maxHAt = 0, maxW = 0, maxWAt = 0;
    for (int i = 1; i <= Count(); ++i) {
        const tDescrSizes &e = m_table[static_cast<std::size_t>(i)];
        out += QString::number(i).rightJustified(5) + QLatin1String(": ") + e.HeightStr.rightJustified(12) +
               QLatin1Char(' ') + e.WidthStr.rightJustified(12) + QLatin1String(" (") +
               QString::number(e.PlantNo).rightJustified(5) + QLatin1String(")\n");
        if (e.HeightStr.size() > maxH) {
            maxH = int(e.HeightStr.size());
            maxHAt = i;
        }
        if (e.WidthStr.size() > maxW) {
            maxW = int(e.WidthStr.size());
            maxWAt = i;
        }
    }
    out += QString::asprintf("Max Height String %3d @ %4d\n", maxH, maxHAt);
    out += QString::asprintf("Max Width  String %3d @ %4d\n", maxW, maxWAt);
    return out.toUtf8();
}

bool TDescrSizesTable::Save(const QString &fileName) const
{
    return WriteFileWhole(fileName, SaveText());
}

QString SaveDescrTablesQuestion(const QString &databaseFolder)
{
    // The folder is joined as it stands, so it must end with a separator; "\r" breaks the line in
    // the message box.
    return QLatin1String("Save Sizes Table to:\r\"") + databaseFolder + QLatin1String("DescrSizes.txt\"?");
}
