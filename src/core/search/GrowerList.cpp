/*
 * Reads the growers' titles from the scrambled titles file and their sales records from VGPLSALE,
 * and turns them into the supplier listing of a plant and the plant listing of a grower.
 * LoadTitles puts a heading at index 0 of m_titles and grower n at index n; GetGrowerName and
 * IsValidGrower index into that list. ReadSales is the only reader of VGPLSALE here: it opens the
 * table, filters the records by plant or grower, reads the four price counts and closes the table
 * again. CreateActiveList keeps in m_active which growers offer plants. IsActiveGrower and
 * SupplierListing build that list when it is missing, and LoadTitles clears it.
 */
#include "core/search/GrowerList.h"

#include "core/base/StatusHost.h"
#include "core/db/FieldAccess.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/search/SummaryList.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// A count as the sales totals read it: blank or negative counts nothing.
int priceCount(const QByteArray &bytes)
{
    // A count with a leading minus is taken as 0 without parsing the digits, and max(0, ...) keeps
    // any other result at 0 or above.
    const QByteArray t = bytes.trimmed();
    if (t.startsWith('-'))
        return 0;
    return std::max(0, DBFDigitsToInt(t));
}

} // namespace

int tSalesRecord::Total() const
{
    // The sum is kept as a long long so that four large counts cannot overflow an int, and it is
    // capped at 999999999. For example, prices {5, -2, 0, 3} give 8.
    long long sum = 0;
    for (int p : Prices)
        sum += std::max(0, p);
    return static_cast<int>(std::min<long long>(sum, 999999999));
}

int tSalesRecord::PriceCount() const
{
    // Counts the prices above zero; {5, 0, 0, 3} gives 2, which ListGrowerPlants marks with '^'.
    return static_cast<int>(std::count_if(std::begin(Prices), std::end(Prices), [](int p) { return p > 0; }));
}

TGrowerList::TGrowerList(TPlantDatabase &db, TStatusHost *host) : m_db(db), m_host(host) {}

void TGrowerList::SetHost(TStatusHost *host) { m_host = host; }

QString TGrowerList::TitlesFile(const QString &folder) { return QDir(folder).filePath(QStringLiteral("VGtitles.dat")); }

QByteArray TGrowerList::UnscrambleTitleLine(const QByteArray &line, int lineIndex)
{
    QByteArray out = line;
    for (int i = 0; i < out.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(out.at(i));
        // Bytes outside 32..127, such as a trailing '\r' or bytes of non-ASCII characters, pass
        // through unchanged.
        if (c < 32 || c > 127)
            continue;
        const std::uint8_t mask = (lineIndex % 2 == 0 && i % 2 == 1) ? kMaskOddOfEven : kMaskOther;
        out[i] = static_cast<char>(c ^ mask);
    }
    return out;
}

bool TGrowerList::LoadTitles(const QString &file)
{
    // All state is reset before the open, so a failed open leaves the count at 0 and IsSuppliersOK
    // false. Clearing m_active makes the active flags be rebuilt against the new titles.
    m_titles.clear();
    m_count = 0;
    m_loaded = false;
    m_active.clear();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // Splitting on '\n' and then chopping a '\r' reads files with either kind of line end.
    QList<QByteArray> lines = bytes.split('\n');
    // The line break after the last title ends that line; it starts no grower.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The heading takes index 0, so that grower n lands at index n.
    m_titles << QStringLiteral("Gnum  G R O W E R   N A M E");
    // The titles were typed with the sales tables and share their code page.
    const TDBFCodePage codePage = m_db.Engine().CodePage(VGPLSALE);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        // The number is right-aligned in four columns, so grower 7 gives "   7  " followed by the
        // title. GetGrowerName's mid(4) removes those four columns, and IsValidGrower's mid(2)
        // removes the two spaces after them.
        m_titles << QStringLiteral("%1  %2").arg(i + 1, 4).arg(codePage.Decode(UnscrambleTitleLine(line, i)));
    }
    // Blank lines still count, so a blank title keeps its grower number (and is then judged
    // invalid).
    m_count = static_cast<int>(lines.size());
    m_loaded = true;
    return true;
}

QString TGrowerList::GetGrowerName(int n) const
{
    if (n < 0 || n >= m_titles.size())
        return QStringLiteral("Invalid Grower Index");
    return m_titles.at(n).mid(4);
}

bool TGrowerList::IsValidGrower(int n) const
{
    if (n < 1 || n > m_count)
        return false;
    // The whole title is judged: a mark at its very start retires a grower too.
    const QString title = GetGrowerName(n).mid(2);
    return !title.trimmed().isEmpty() && !title.contains(QLatin1String("** ")) &&
           !title.contains(QLatin1String("NOT USED"));
}

void TGrowerList::errorBox(const QString &text)
{
    // Without a host the message is not shown anywhere.
    if (m_host)
        m_host->ErrorBox(text, 0);
}

bool TGrowerList::ReadSales(int plant, int grower, const char *routine, std::vector<tSalesRecord> &out,
                            bool secondBox)
{
    TDBFEngine &engine = m_db.Engine();
    int count = 0;
    // Close is called even when the open fails, before the box is shown.
    if (engine.OpenCount(VGPLSALE, DBFReadOnly, count) != DBFResult::Ok) {
        engine.Close(VGPLSALE);
        errorBox(QLatin1String("File error opening VGPLSALE in ") + QLatin1String(routine));
        return false;
    }
    // The field positions are resolved on every call, because the table is reopened each time.
    const tFieldPos plantPos = ResolveField(engine, VGPLSALE, "PLANT_NO");
    const tFieldPos growerPos = ResolveField(engine, VGPLSALE, "GROWER_NO");
    const tFieldPos prices[] = {ResolveField(engine, VGPLSALE, "PRICE_1_NO"), ResolveField(engine, VGPLSALE, "PRICE_2_NO"),
                                ResolveField(engine, VGPLSALE, "PRICE_3_NO"), ResolveField(engine, VGPLSALE, "PRICE_4_NO")};
    // Record numbers start at 1. Deleted records are skipped without a box.
    for (int r = 1; r <= count; ++r) {
        const int code = engine.ReadRecord(VGPLSALE, r);
        if (code == DBFResult::Deleted)
            continue;
        if (code != DBFResult::Ok) {
            errorBox(QStringLiteral("Data error reading VGPLSALE Rec#%1 in ").arg(r) + QLatin1String(routine));
            // When secondBox is set, a second box without the routine name follows the first.
            if (secondBox)
                errorBox(QStringLiteral("Data error reading VGPLSALE"));
            // A file cut short would answer every later record the same way.
            if (code == DBFResult::Eof || code == DBFResult::ReadError)
                break;
            continue;
        }
        tSalesRecord rec;
        rec.Record = r;
        rec.Plant = DBFDigitsToInt(FieldBytes(engine, VGPLSALE, plantPos));
        rec.Grower = DBFDigitsToInt(FieldBytes(engine, VGPLSALE, growerPos));
        // A filter of 0 accepts any plant or any grower. The records are appended to out, which is
        // not cleared first.
        if ((plant != 0 && rec.Plant != plant) || (grower != 0 && rec.Grower != grower))
            continue;
        for (int i = 0; i < 4; ++i)
            rec.Prices[i] = priceCount(FieldBytes(engine, VGPLSALE, prices[i]));
        out.push_back(rec);
    }
    // Returns true after a completed scan, even when some records failed to read.
    engine.Close(VGPLSALE);
    return true;
}

void TGrowerList::CreateActiveList()
{
    // The flags are sized count + 1 and set to false before the read, so a failed open still
    // leaves a list of full size; IsActiveGrower then does not try to build it again.
    m_active.assign(static_cast<std::size_t>(m_count) + 1, false);
    std::vector<tSalesRecord> sales;
    if (!ReadSales(0, 0, "CreateActiveList", sales, false))
        return;
    for (const tSalesRecord &s : sales)
        if (s.Grower >= 1 && s.Grower <= m_count && s.Total() > 0 && IsValidGrower(s.Grower))
            m_active[static_cast<std::size_t>(s.Grower)] = true;
}

bool TGrowerList::IsActiveGrower(int n)
{
    // A list shorter than count + 1 means it was never built, or was cleared by LoadTitles.
    if (static_cast<int>(m_active.size()) < m_count + 1)
        CreateActiveList();
    return n >= 1 && n <= m_count && m_active[static_cast<std::size_t>(n)];
}

QString TGrowerList::GetGrowersList(int plant)
{
    std::vector<tSalesRecord> sales;
    // Each record adds its grower, so repeats stay in: records of growers 3, 7 and 3 give
    // "[3,7,3]".
    if (!ReadSales(plant, 0, "GetGrowersList", sales, true) || sales.empty())
        return QString();
    QStringList numbers;
    for (const tSalesRecord &s : sales)
        numbers << QString::number(s.Grower);
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

tSupplierListing TGrowerList::SupplierListing(int plant)
{
    if (static_cast<int>(m_active.size()) < m_count + 1)
        CreateActiveList();
    tSupplierListing out;
    out.Dialog.push_back({QStringLiteral("Plant #%1: %2").arg(plant).arg(m_db.GetPlantName(plant)), tGrowerStyle::RedBold});
    out.Dialog.push_back({QString(), tGrowerStyle::BlueBoldUnderline});
    out.Dialog.push_back({QStringLiteral(" Cnt   Gnum G R O W E R   T I T L E / N A M E"), tGrowerStyle::BlueBoldUnderline});
    out.Dialog.push_back({QString(), tGrowerStyle::Plain});
    out.PageLines << QString() << QStringLiteral("Cnt\tGnum\tG R O W E R   T I T L E / N A M E");
    std::vector<tSalesRecord> sales;
    // A failed open is ignored here: the listing then holds only its headings and a total of 0.
    ReadSales(plant, 0, "ShowGrowers", sales, true);
    for (const tSalesRecord &s : sales) {
        const int total = s.Total();
        const QString name = GetGrowerName(s.Grower);
        // The total takes four columns and the grower number six; the negative width pads the name
        // on the right to 32 characters.
        out.Dialog.push_back({QStringLiteral("%1 %2 %3").arg(total, 4).arg(s.Grower, 6).arg(name, -32), tGrowerStyle::Plain});
        out.PageLines << QStringLiteral("%1\t%2\t%3").arg(total, 4).arg(s.Grower, 6).arg(name, -32);
        out.Total += total;
        ++out.Growers;
    }
    // The singular wording is used for fewer than two, 0 included. Growers counts sales records,
    // so a grower with two records of the plant counts twice.
    out.Dialog.push_back({out.Growers < 2 ? QStringLiteral("%1 Plants From %2 Grower").arg(out.Total, 4).arg(out.Growers)
                                          : QStringLiteral("%1 Plants TOTAL From All %2 Growers").arg(out.Total, 4).arg(out.Growers),
                          tGrowerStyle::GreenBoldItalic});
    out.PageLines << QStringLiteral("%1*\t\t* Total Plants From %2 Grower(s)").arg(out.Total, 4).arg(out.Growers);
    return out;
}

std::vector<TGrowerData> TGrowerList::GrowerPlants(int grower)
{
    std::vector<TGrowerData> table;
    std::vector<tSalesRecord> sales;
    if (!ReadSales(0, grower, "ListGrowerPlants", sales, false))
        return table;
    // As large as the grower's records need, whatever the count of species on sale.
    table.reserve(std::max<std::size_t>(sales.size(), static_cast<std::size_t>(std::max(0, m_db.GetSalesSpeciesCount()))));
    for (const tSalesRecord &s : sales) {
        TGrowerData d;
        d.GrowNo = s.Grower;
        d.PlantNum = s.Plant;
        d.PlTotal = s.Total();
        d.PnCount = s.PriceCount();
        // Names are filled only for a plant number in the valid range; otherwise the sorting name
        // stays empty and sorts ahead of every named record.
        if (m_db.IsValidPlantRange(s.Plant)) {
            d.PlantName = m_db.GetPlantName(s.Plant);
            d.PlOrdered = m_db.GetSortingPlantName(s.Plant);
        }
        table.push_back(d);
    }
    std::stable_sort(table.begin(), table.end(), [](const TGrowerData &a, const TGrowerData &b) {
        return a.PlOrdered.compare(b.PlOrdered, Qt::CaseInsensitive) < 0;
    });
    return table;
}

int TGrowerList::ListGrowerPlants(int grower, bool preClear, TGrowerSink &sink, TSummaryList *summary, bool bestRelated,
                                  TGrowerSink *summaryHeading)
{
    // For a grower who is not active nothing is written and the sink is left untouched.
    if (!IsActiveGrower(grower))
        return 0;
    // With preClear the sink is emptied; otherwise a blank line separates this listing from text
    // already there.
    if (preClear)
        sink.Clear();
    else if (sink.HasText())
        sink.Append({QString(), tGrowerStyle::Plain});
    // m_titles.value returns an empty string outside the list. The title it gives still carries
    // its number column.
    const QString heading = QStringLiteral("Grower #%1\t%2").arg(grower).arg(m_titles.value(grower));
    sink.Append({heading, tGrowerStyle::RedBoldUnderline});
    sink.Append({QString(), tGrowerStyle::Plain});
    sink.Append({QStringLiteral("Plant\tCount\tP L A N T   N A M E"), tGrowerStyle::BlueBold});
    const std::vector<TGrowerData> table = GrowerPlants(grower);
    // The same heading opens the grower's part of the Summary List, either styled through
    // summaryHeading or as a plain line of that list.
    if (summary && summaryHeading)
        summaryHeading->Append({heading, tGrowerStyle::RedBoldUnderline});
    else if (summary)
        summary->Page().AppendLine(heading, lsPlain);
    long long sum = 0;
    bool multiple = false;
    for (const TGrowerData &d : table) {
        const bool several = d.PnCount >= 2;
        multiple = multiple || several;
        sum += d.PlTotal;
        sink.Append({QStringLiteral("%1\t%2%3\t%4")
                         .arg(d.PlantNum, 5)
                         .arg(d.PlTotal, 4)
                         .arg(several ? QLatin1Char('^') : QLatin1Char(' '))
                         .arg(d.PlantName),
                     tGrowerStyle::Plain});
        // Only valid plant numbers are entered in the Summary List, each with the description
        // number and flag that GetBestDescrNumber fills in.
        if (summary && m_db.IsValidPlantNo(d.PlantNum)) {
            int descNo = 0;
            char flag = ' ';
            m_db.GetBestDescrNumber(d.PlantNum, bestRelated, descNo, flag);
            summary->InsertSummListEntry(d.PlantNum, descNo, flag);
        }
    }
    // The species figure is the number of sales records listed, which is also the value returned.
    sink.Append({QStringLiteral("\t%1 \tTotal Plants in %2 Species").arg(sum, 4).arg(table.size()), tGrowerStyle::Bold});
    // The legend for '^' appears only when some line carries that mark.
    if (multiple)
        sink.Append({QStringLiteral("\t    ^\tPlants at Multiple Prices"), tGrowerStyle::Bold});
    sink.MarkTab();
    return static_cast<int>(table.size());
}
