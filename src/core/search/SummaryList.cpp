/*
 * Builds and steps through the summary page, where each listed plant is an entry of lines that
 * starts with a "#number" leader line. EntryLines composes an entry's lines and a parallel vector
 * of line styles. InsertSummListEntry either appends the entry at once and records the plant in
 * m_plants, or, in name order, queues it until FlushNameOrder places all queued entries in one
 * pass. The stepping calls find leader lines, widen the selection to the whole entry through
 * FindSelection, which fills m_current from the leader, and then report it to the host. Name-order
 * entries reach m_plants only when RebuildSummaryTable reads the leaders back from the page.
 */
#include "core/search/SummaryList.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SearchHost.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::uint32_t clMsgOrange = 0xC0E0FF;
constexpr std::uint32_t clMsgLightYellow = 0xFFFFAA;

// Shown by the stepping and deleting calls when the page has one line or none.
const QString kNoPlants = QStringLiteral("No Plants Found!");

// Entry boundaries are found by this test alone, so any other line that begins with "#" also
// counts as a leader.
bool isLeader(const QString &line) { return line.startsWith(QLatin1Char('#')); }

// Shared by every entry: the page keeps references, not copies.
const QString &separatorLine()
{
    // Fifty underscores, so the search for ten underscores in FindSelection finds this line as the
    // end of an entry.
    static const QString line(50, QLatin1Char('_'));
    return line;
}

// A decimal number appended as "%d" writes it.
void appendNumber(QString &s, int n)
{
    // Sixteen characters hold any int, since "-2147483648" needs eleven, so to_chars cannot run
    // out of room; r.ptr marks the end of the digits it wrote.
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    s += QLatin1String(digits, static_cast<qsizetype>(r.ptr - digits));
}

// The number between "#" and the first blank, when it is a whole number.
int cleanupNumber(const QString &line)
{
    // Unlike LeaderNumber, the whole token up to the first blank must parse. For example, "#123
    // (D)" gives 123, while "#12a b" gives -1 where LeaderNumber would give 12.
    if (!isLeader(line))
        return -1;
    qsizetype end = line.indexOf(QLatin1Char(' '), 1);
    if (end < 0)
        end = line.size();
    bool ok = false;
    const int n = line.mid(1, end - 1).toInt(&ok);
    return ok ? n : -1;
}

// The plant name as GetPlantName gives it (genus, blank, species), made in
// one allocation instead of two: every listed plant needs it.
QString plantName(const TPlantTable &t, int p)
{
    // A number outside the table gives an empty name; the reserve is the exact length of genus,
    // one blank and species.
    if (!t.InTable(p))
        return QString();
    const tPlantTexts &x = t.Texts(p);
    QString name;
    name.reserve(x.Genus.size() + 1 + x.Species.size());
    name += x.Genus;
    name += QLatin1Char(' ');
    name += x.Species;
    return name;
}

} // namespace

// Reads the digit run that follows "#", stopping at the first non-digit, so "#42  (D)" gives 42
// and "#" or "#x" give -1. A run above 2147483647 gives -1 instead of wrapping; long long holds
// n*10+9 for any n up to that limit without overflow.
int LeaderNumber(const QString &line)
{
    if (line.size() < 2 || line.at(0) != QLatin1Char('#') || !line.at(1).isDigit())
        return -1;
    long long n = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 0x7FFFFFFF)
            return -1;
    }
    return static_cast<int>(n);
}

// Builds the alert text of a described plant from the "CB" field of its description record,
// matched against the codes of the warnings box. A plant with no description, or with an empty CB
// field, gets the default result, even when its Name_Sts would mark it critical. If GetField
// fails, only the critical check applies. Parts are separated by "\r". The level is 3 for
// critical, 2 for alerts and 1 for warnings only.
tPlantWarnings HasWarnings(TPlantDatabase &db, const TCriteriaBox &warningsBox, const tPlantInfo &plant)
{
    tPlantWarnings result;
    if (plant.Description <= 0)
        return result;
    const QString critical =
        plant.Name_Sts.startsWith(QLatin1Char('5')) ? QStringLiteral("\rX Declared Plant (SA)") : QString();
    QString alerts;
    QString warnings;
    int alertCount = 0;
    int warningCount = 0;
    QByteArray cb;
    if (db.GetField(VGDESCR, plant.Description, cb, QByteArrayLiteral("CB")) == 0) {
        cb = cb.trimmed().toUpper();
        if (cb.isEmpty())
            return result;
        // Item 0 of the box is never matched; matching starts at item 1.
        for (int i = 1; i < warningsBox.Count(); ++i) {
            const QByteArray code = warningsBox.ItemCode(i);
            if (!CodeOccurs(cb.constData(), static_cast<int>(cb.size()), code.constData()))
                continue;
            // Matched items 1, 3 and 8 rank as alerts; every other matched item counts as a
            // warning.
            if (i == 1 || i == 3 || i == 8) {
                alerts += QStringLiteral("\r!  ") + warningsBox.ItemText(i);
                ++alertCount;
            } else {
                warnings += QStringLiteral("\r+ ") + warningsBox.ItemText(i);
                ++warningCount;
            }
        }
    }
    // "WARNING!" heads a single warning and "WARNINGS!" heads several, followed by their "\r+ "
    // lines.
    const QString warningBlock =
        warningCount == 0 ? QString()
                          : QStringLiteral("WARNING") + (warningCount == 1 ? QStringLiteral("!") : QStringLiteral("S!")) + warnings;
    // For example, one alert and two warnings without the critical mark give "ALERT!\r!
    // a\r\rWARNINGS!\r+ w1\r+ w2" at level 2.
    QString text;
    if (!critical.isEmpty()) {
        result.level = 3;
        text = QStringLiteral("CRITICAL ALERT") + critical;
        if (alertCount > 0)
            text += QStringLiteral("\r") + alerts;
        if (warningCount > 0)
            text += QStringLiteral("\r") + warningBlock;
    } else if (alertCount > 0) {
        result.level = 2;
        text = QStringLiteral("ALERT") + (alertCount == 1 ? QStringLiteral("!") : QStringLiteral("S!")) + alerts;
        if (warningCount > 0)
            text += QStringLiteral("\r\r") + warningBlock;
    } else if (warningCount > 0) {
        result.level = 1;
        text = warningBlock;
    }
    if (text.startsWith(QLatin1Char('\r')))
        text.remove(0, 1);
    result.text = text;
    return result;
}

// ---------------------------------------------------------------------------

TSummaryList::TSummaryList(RichPage &page, TPlantDatabase &db, TAppServices &services, TSearchHost *host)
    : m_page(page), m_db(db), m_services(services), m_host(host)
{
}

// A null host is allowed, because every host call below is guarded.
void TSummaryList::SetHost(TSearchHost *host) { m_host = host; }

void TSummaryList::message(int kind, std::uint32_t colour, const QString &text)
{
    m_services.ShowProcessMessage(kind, colour, text);
}

// The leader starts with "#" and the number, padded to six characters as "%-5d" would pad it. For
// plant 42 with flag 'D' and no options on, the result is "#42" followed by five blanks and "(D)".
// With flag ' ' and sales mode off, the trailing blanks are chopped, leaving just "#42". Numbers
// of five digits or more get no padding.
QString TSummaryList::LeaderLine(int plant, char descFlag) const
{
    const TPlantTable &t = m_db.Plants();
    // "#%-5d" and six blanks or "  (%c)", composed directly: a search that
    // lists every plant writes one of these per plant.
    QString s;
    s.reserve(40);
    s += QLatin1Char('#');
    appendNumber(s, plant);
    while (s.size() < 6)
        s += QLatin1Char(' ');
    if (descFlag == ' ') {
        s += QLatin1String("      ");
    } else {
        s += QLatin1String("  (");
        s += QLatin1Char(descFlag);
        s += QLatin1Char(')');
    }
    const bool inTable = t.InTable(plant);
    if (m_options.salesMode) {
        s += QLatin1String("  Count #");
        // Plants outside the table show count 0 instead of reading their numbers.
        appendNumber(s, inTable ? t.At(plant).SaleCount : 0);
    } else {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
    }
    if (m_options.descrNumbers) {
        const int d = inTable ? t.At(plant).DescrNo : 0;
        // The description number is padded to five characters, or "(n/a)" is written when there is
        // none.
        s += QStringLiteral("       Descr #") + (d > 0 ? QString::asprintf("%-5d", d) : QStringLiteral("(n/a)"));
    }
    if (m_options.photoMarks && inTable) {
        QString mark;
        if (t.At(plant).PhotoFlag)
            mark = QStringLiteral("P");
        // The mark is "P", "D" or "P+D"; with neither flag set, nothing is added.
        if (t.At(plant).DigitalFlag)
            mark += mark.isEmpty() ? QStringLiteral("D") : QStringLiteral("+D");
        if (!mark.isEmpty())
            s += QStringLiteral("   [") + mark + QLatin1Char(']');
    }
    return s;
}

void TSummaryList::EntryLines(int plant, int descrNo, char descFlag, QStringList &lines, std::vector<int> &styles) const
{
    lines.clear();
    styles.clear();
    const TPlantTable &t = m_db.Plants();
    const tPlantNumbers &n = t.At(plant);
    const QString name = plantName(t, plant);
    QString height;
    QString width;
    const bool sizes = m_options.includeSizes;
    if (descrNo > 0 && sizes)
        m_db.GetDescrSizes(descrNo, height, width);

    auto add = [&](const QString &line, int style) {
        lines << line;
        styles.push_back(m_options.emphasize && m_options.format != sfSingleLine ? style : lsPlain);
    };

    // The single-line format gives one line. For example, plant 7 with 12 sales in sales mode
    // gives "#7", seven blanks, "12", a tab and the name. Without sales mode, or with no sales,
    // the count becomes "  -".
    if (m_options.format == sfSingleLine) {
        QString namePart = name;
        // A plant nobody offers has nothing after its name.
        if (m_options.includeGrowers && m_growers)
            if (const QString growers = m_growers(plant); !growers.isEmpty())
                namePart += QLatin1Char('\t') + growers;
        // "#%-5d  %3d" (or "  -" for no sales) composed in place: a list of
        // every plant writes tens of thousands of these lines.
        QString line;
        line.reserve(16 + (sizes ? 24 : 0) + namePart.size());
        const QString number = QString::number(plant);
        line += QLatin1Char('#');
        line += number;
        for (qsizetype i = number.size(); i < 5; ++i)
            line += QLatin1Char(' ');
        line += QLatin1String("  ");
        if (m_options.salesMode && n.SaleCount > 0) {
            const QString count = QString::number(n.SaleCount);
            for (qsizetype i = count.size(); i < 3; ++i)
                line += QLatin1Char(' ');
            line += count;
        } else {
            line += QLatin1String("  -");
        }
        if (sizes)
            line += QStringLiteral("  ") + QStringLiteral("%1  %2").arg(height, 10).arg(width, 10);
        line += QLatin1Char('\t');
        line += namePart;
        add(line, lsPlain);
        return;
    }

    add(LeaderLine(plant, descFlag), lsLeader);
    add(name, lsPlantName);
    // Only the Normal format adds the synonym, the common names and the WAS lines. The synonym and
    // common names also need a description and DescrFlag.
    if (m_options.format == sfNormal) {
        if (descrNo > 0 && n.DescrFlag) {
            const QString syn = t.GetSynonym(plant).trimmed();
            if (!syn.isEmpty())
                add(QStringLiteral("SYN: ") + syn, lsSynonym);
            const QString common = t.GetAllCommonNames(plant).trimmed();
            if (!common.isEmpty())
                add(QLatin1Char('(') + common + QLatin1Char(')'), lsCommonName);
        }
        for (int was : t.WasPlantNumbers(plant))
            add(QStringLiteral("WAS: #") + QString::number(was) + QLatin1Char(' ') + t.GetPlantName(was), lsPlain);
    }
    // The sizes line is written only when at least one of the two sizes is non-empty.
    if (sizes && (!height.isEmpty() || !width.isEmpty())) {
        QString line;
        line.reserve(17 + height.size() + width.size());
        line += QLatin1String("Height: ");
        line += height;
        line += QLatin1String("  Width: ");
        line += width;
        add(line, lsPlain);
    }
    // A non-zero NewNumber adds a NOW line with that plant's number and name.
    if (n.NewNumber != 0)
        add(QString::asprintf("NOW: #%d ", n.NewNumber) + t.GetPlantName(n.NewNumber), lsPlain);
    // Every multi-line entry ends with the separator and then an empty line. FindSelection stops
    // at the separator, and DeleteSelected removes one line past it so the empty line goes too.
    add(separatorLine(), lsPlain);
    add(QString(), lsPlain);
}

void TSummaryList::writeLines(int at, const QStringList &lines, const std::vector<int> &styles)
{
    // Appending at or past the end goes line by line; styles must have an entry for each line.
    if (at >= m_page.LineCount()) {
        for (int i = 0; i < lines.size(); ++i)
            m_page.AppendLine(lines.at(i), styles[static_cast<std::size_t>(i)]);
        return;
    }
    // An entry inside the page (name order) goes in as one block, so the
    // page moves what follows once per entry, not once per line.
    m_page.InsertLines(at, lines, styles);
}

// Moving the queues into locals and then clearing them leaves the members empty for the next run,
// since a moved-from vector is only known to be valid.
void TSummaryList::FlushNameOrder()
{
    if (m_pending.empty())
        return;
    std::vector<tPendingEntry> pending = std::move(m_pending);
    QStringList lines = std::move(m_pendingLines);
    std::vector<int> styles = std::move(m_pendingStyles);
    m_pending.clear();
    m_pendingLines.clear();
    m_pendingStyles.clear();
    m_pendingLength = 0;

    // Each entry goes before the first leader of the page whose name sorts
    // after its own; entries of equal names keep the order they were found
    // in. Read once, the page's leaders give that place for all of them: the
    // greatest name so far is the first greater name's stand-in.
    const TPlantTable &t = m_db.Plants();
    // highest holds the running maximum of the leader keys, so it never decreases. For example,
    // leaders keyed B, A, C give B, B, C. Leaders that are not in the table get an empty key,
    // which is then raised to the maximum so far.
    std::vector<QString> highest; // the greatest leader name up to each leader
    std::vector<int> leaderLines;
    for (int i = 0, n = m_page.LineCount(); i < n; ++i) {
        const QString line = m_page.LineText(i);
        if (!isLeader(line))
            continue;
        const int num = LeaderNumber(line);
        QString key = num > 0 && t.InTable(num) ? t.GetSortingPlantName(num).toUpper() : QString();
        if (!highest.empty() && key < highest.back())
            key = highest.back();
        highest.push_back(std::move(key));
        leaderLines.push_back(i);
    }
    // The stable sort keeps entries with equal names in the order they were queued.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const tPendingEntry &x, const tPendingEntry &y) { return x.key < y.key; });
    std::vector<int> at;
    std::vector<int> starts;
    QStringList blockLines;
    std::vector<int> blockStyles;
    at.reserve(pending.size());
    starts.reserve(pending.size());
    blockLines.reserve(lines.size());
    blockStyles.reserve(styles.size());
    // With both lists sorted, one forward scan of k serves every entry. For example, against B, B,
    // C, an entry "AA" stops at k 0 and goes before the first leader. An entry "BB" passes both B
    // leaders and goes before C. An entry equal to a leader name goes after that leader.
    std::size_t k = 0;
    for (const tPendingEntry &e : pending) {
        // The entries come in name order, so the leader they go before only
        // moves down the page.
        while (k < highest.size() && !(e.key < highest[k]))
            ++k;
        // Past the last leader, the entry goes at the end of the page. at and starts are parallel,
        // and starts gives each block's first line in blockLines, so several blocks may share one
        // position.
        at.push_back(k < leaderLines.size() ? leaderLines[k] : m_page.LineCount());
        starts.push_back(static_cast<int>(blockLines.size()));
        for (int i = e.first; i < e.first + e.count; ++i) {
            blockLines << lines.at(i);
            blockStyles.push_back(styles[static_cast<std::size_t>(i)]);
        }
    }
    m_page.InsertBlocks(at, starts, blockLines, blockStyles);
}

// Returns false, writing nothing, for a number below 1 or outside the table. The host's status
// panel 5 and summary tab are updated for every entry that is added.
bool TSummaryList::InsertSummListEntry(int plant, int descrNo, char descFlag, bool nameOrder)
{
    const TPlantTable &t = m_db.Plants();
    if (plant < 1 || !t.InTable(plant))
        return false;
    // The scratch lists keep their room from entry to entry.
    QStringList &lines = m_entryLines;
    std::vector<int> &styles = m_entryStyles;
    EntryLines(plant, descrNo, descFlag, lines, styles);
    if (nameOrder) {
        // Kept aside until the run is over, then put in their places in one
        // pass over the page (FlushNameOrder).
        tPendingEntry e;
        e.key = t.GetSortingPlantName(plant).toUpper();
        e.first = static_cast<int>(m_pendingLines.size());
        e.count = static_cast<int>(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            m_pendingLines << lines.at(i);
            m_pendingStyles.push_back(styles[static_cast<std::size_t>(i)]);
            // Counts each line's characters plus one for its line break.
            m_pendingLength += static_cast<int>(lines.at(i).size()) + 1;
        }
        // A queued entry is not recorded in m_plants, so PositionOf and ShowPlant miss it until
        // RebuildSummaryTable runs.
        m_pending.push_back(std::move(e));
    } else {
        // Queued entries are placed first, so they are sorted only among the entries found before
        // this one, and this entry then lands at the end.
        FlushNameOrder();
        writeLines(m_page.LineCount(), lines, styles);
        m_plants.push_back(plant);
    }
    if (m_host) {
        m_host->StatusPanel(5, t.GetPlantName(plant));
        m_host->SummaryTabContents(true);
    }
    return true;
}

void TSummaryList::ResetSummaryPlants()
{
    m_plants.clear();
}

// Gives the 1-based position in m_plants, or 0 when the plant is not there, found by a linear
// search.
int TSummaryList::PositionOf(int plant) const
{
    const auto it = std::find(m_plants.begin(), m_plants.end(), plant);
    return it == m_plants.end() ? 0 : static_cast<int>(it - m_plants.begin()) + 1;
}

// Flushes first so queued entries are counted. It then records, in page order, every leader whose
// number is in the valid range; non-leaders give -1 and are skipped.
void TSummaryList::RebuildSummaryTable()
{
    if (m_host)
        m_host->Advisory(QStringLiteral("Creating Summary List Table"));
    FlushNameOrder();
    m_plants.clear();
    const TPlantTable &t = m_db.Plants();
    for (int i = 0, n = m_page.LineCount(); i < n; ++i) {
        const int num = LeaderNumber(m_page.LineText(i));
        if (t.IsValidPlantRange(num))
            m_plants.push_back(num);
    }
}

tPlantInfo TSummaryList::ExtractLeaderData(const QString &line) const
{
    tPlantInfo info;
    info.PlantNumber = 0;
    info.PlantName = QStringLiteral("???");
    info.Description = 0;
    info.DescFlag = QStringLiteral("X");
    const int num = LeaderNumber(line);
    if (m_db.Plants().IsValidPlantRange(num)) {
        info.PlantNumber = num;
        m_db.GetPlantInfo(info, m_options.bestRelated);
    }
    return info;
}

// Widens the selection to whole entries and loads m_current from the first entry's leader. With a
// page of one line or none, it only places the caret, leaves m_current as it was and returns
// false.
bool TSummaryList::FindSelection(int &firstLine, int &lastLine)
{
    const int n = m_page.LineCount();
    if (n <= 1) {
        m_page.SetCaret(m_page.SelectionStart());
        firstLine = lastLine = 0;
        return false;
    }
    int start = m_page.SelectionStart();
    int end = m_page.SelectionEnd();
    // With an empty selection at position p, the range becomes p-1..p. A caret at the start of a
    // line therefore selects the entry that holds the character before it; at position 0 the range
    // becomes 0..1.
    if (start == end) {
        if (start > 0)
            start -= 1;
        else
            end = 1;
    }
    int first = std::min(m_page.LineOfPosition(start), n - 1);
    while (first > 0 && !isLeader(m_page.LineText(first)))
        --first;
    // The last line is clamped to at least the first; in multi-line formats it then moves down to
    // the separator, or to the page's last line when there is none.
    int last = std::clamp(m_page.LineOfPosition(end - 1), first, n - 1);
    if (m_options.format != sfSingleLine) {
        const QString underscores(10, QLatin1Char('_'));
        while (last < n - 1 && !m_page.LineText(last).contains(underscores))
            ++last;
    }
    m_page.SelectLines(first, last);
    m_current = ExtractLeaderData(m_page.LineText(first));
    firstLine = first;
    lastLine = last;
    return true;
}

void TSummaryList::statusForCurrent()
{
    if (!m_host)
        return;
    m_host->StatusPanel(1, QStringLiteral("Plant: %1").arg(m_current.PlantNumber));
    m_host->StatusPanel(2, m_current.Description > 0 ? QStringLiteral("(Descr: %1)").arg(m_current.Description)
                                                     : QStringLiteral("Not Described"));
    m_host->StatusPanel(5, m_current.PlantName);
}

bool TSummaryList::ShowPlant(const tPlantInfo &plant)
{
    // Fails for plants not in m_plants, which includes name-order entries that have not been
    // rebuilt into it.
    const int pos = PositionOf(plant.PlantNumber);
    if (plant.PlantNumber <= 0 || pos == 0)
        return false;
    if (m_host) {
        m_host->StatusPanel(3, QStringLiteral("%1 of %2").arg(pos).arg(SummaryCount()));
        m_host->ShowSelectedPlant(plant);
    }
    return true;
}

void TSummaryList::selectEntryAt(int line)
{
    m_page.SelectLines(line, line);
    int first = 0;
    int last = 0;
    FindSelection(first, last);
    m_page.ScrollToCaret();
    statusForCurrent();
    if (m_options.autoShowOnStep)
        ShowPlant(m_current);
}

int TSummaryList::UpSummaryPlant()
{
    if (m_page.LineCount() <= 1) {
        message(mkWarning, clMsgPink, kNoPlants);
        return 0;
    }
    int line = m_page.CaretLine() - 1;
    while (line >= 0 && !isLeader(m_page.LineText(line)))
        --line;
    if (line < 0) {
        message(mkInformation, clMsgOrange, QStringLiteral("At Top of List!"));
        line = 0;
    }
    selectEntryAt(line);
    return m_current.PlantNumber;
}

int TSummaryList::DownSummaryPlant()
{
    const int n = m_page.LineCount();
    if (n <= 1) {
        message(mkWarning, clMsgPink, kNoPlants);
        return 0;
    }
    // The page's last line is never taken as a target. When no leader lies below the caret, the
    // search falls back to the last leader at or above the second-to-last line.
    const int limit = n - 2;
    int line = m_page.CaretLine() + 1;
    while (line <= limit && !isLeader(m_page.LineText(line)))
        ++line;
    if (line > limit) {
        message(mkInformation, clMsgOrange, QStringLiteral("At Bottom of List!"));
        line = limit;
        while (line > 0 && !isLeader(m_page.LineText(line)))
            --line;
    }
    selectEntryAt(line);
    return m_current.PlantNumber;
}

// With the caret at 0, UpSummaryPlant finds no leader above it, so the first entry is selected
// along with the "At Top of List!" message.
int TSummaryList::FirstSummaryPlant()
{
    if (m_page.LineCount() > 1)
        m_page.SetCaret(0);
    return UpSummaryPlant();
}

int TSummaryList::LastSummaryPlant()
{
    const int n = m_page.LineCount();
    if (n <= 1) {
        message(mkWarning, clMsgPink, kNoPlants);
        return 0;
    }
    int line = n - 1;
    while (line > 0 && !isLeader(m_page.LineText(line)))
        --line;
    selectEntryAt(line);
    message(mkInformation, clMsgOrange, QStringLiteral("At Bottom of List!"));
    return m_current.PlantNumber;
}

int TSummaryList::ShowSelectedPlantInfo()
{
    if (m_page.LineCount() <= 1) {
        message(mkWarning, clMsgPink, kNoPlants);
        return 0;
    }
    int first = 0;
    int last = 0;
    FindSelection(first, last);
    statusForCurrent();
    ShowPlant(m_current);
    return m_current.PlantNumber;
}

void TSummaryList::SummaryEditHead()
{
    m_page.SetCaret(0);
    m_page.ScrollToCaret();
}

bool TSummaryList::DeleteSelected()
{
    if (m_page.LineCount() <= 1) {
        message(mkWarning, clMsgPink, kNoPlants);
        return false;
    }
    int first = 0;
    int last = 0;
    FindSelection(first, last);
    // In multi-line formats, one line is added past the separator to remove the empty line after
    // it. Afterwards, one character at the start of the line that now stands at first is selected.
    const int count = last - first + 1 + (m_options.format != sfSingleLine ? 1 : 0);
    m_page.DeleteLines(first, count);
    const int pos = m_page.LineStart(first);
    m_page.SetSelection(pos, std::min(pos + 1, m_page.TextLength()));
    if (m_host)
        m_host->SummaryTabContents(m_page.LineCount() > 1);
    return true;
}

// Drops the page's last line, then removes every line without a "#number" token that names a valid
// plant, which includes every non-leader line of multi-line entries. Working bottom-up keeps the
// indices that are not yet visited unchanged. The returned count leaves out the dropped last line.
int TSummaryList::Cleanup()
{
    if (m_page.IsEmpty())
        return 0;
    const TPlantTable &t = m_db.Plants();
    m_page.BeginUpdate();
    m_page.DeleteLines(m_page.LineCount() - 1, 1);
    int deleted = 0;
    for (int i = m_page.LineCount() - 1; i >= 0; --i) {
        const int num = cleanupNumber(m_page.LineText(i));
        if (num > 0 && t.IsValidPlantNo(num))
            continue;
        m_page.DeleteLines(i, 1);
        ++deleted;
    }
    RebuildSummaryTable();
    m_page.AppendLine(QStringLiteral("UpDated Summary Count is %1").arg(SummaryCount()), lsPlain);
    m_page.EndUpdate();
    message(mkInformation, clMsgYellow, QStringLiteral("%1 Lines Deleted").arg(deleted));
    SummaryEditHead();
    if (m_page.LineCount() > 1) {
        m_page.SelectLines(0, 0);
        int first = 0;
        int last = 0;
        FindSelection(first, last);
        if (m_host) {
            m_host->StatusPanel(3, QStringLiteral("%1 of %2").arg(1).arg(SummaryCount()));
            m_host->StatusPanel(5, m_current.PlantName);
        }
        if (m_options.showWithDoubleClick)
            ShowPlant(m_current);
    }
    return deleted;
}

// Queued name-order entries are discarded without being placed, and m_plants is left as it is.
void TSummaryList::Clear()
{
    m_pending.clear();
    m_pendingLines.clear();
    m_pendingStyles.clear();
    m_pendingLength = 0;
    m_page.Clear();
    if (m_host)
        m_host->SummaryTabContents(false);
}

// Bottom-up, this deletes every line that holds " Matches in " after its first character.
void TSummaryList::RemoveResultLines()
{
    const QLatin1String marker(" Matches in ");
    for (int i = m_page.LineCount() - 1; i >= 0; --i) {
        const QString line = m_page.LineText(i);
        if (line.size() > marker.size() && line.indexOf(marker) >= 1)
            m_page.DeleteLines(i, 1);
    }
}

// Only a switch to or from single-line changes the shape of the entries; Normal and Reduced differ
// only in content.
bool TSummaryList::FormatChangeNeedsReset(tSummaryFormat from, tSummaryFormat to)
{
    return (from == sfSingleLine) != (to == sfSingleLine);
}

QString TSummaryList::FormatCaption(tSummaryFormat format)
{
    static const char *const names[] = {"Normal", "Reduced", "Single"};
    // A value past sfSingleLine falls back to "Normal".
    const int i = format <= sfSingleLine ? format : 0;
    return QStringLiteral("Summary List Format (%1)").arg(QLatin1String(names[i]));
}

void TSummaryList::SetIncludeSizes(bool on)
{
    m_options.includeSizes = on;
    m_services.LogMessage(QStringLiteral("* Summary Sizes ") + (on ? QStringLiteral("ON") : QStringLiteral("OFF")));
    if (!m_page.IsEmpty())
        message(mkInformation, clMsgLightYellow,
                QStringLiteral("Select \"Run\" to ") + (on ? QStringLiteral("Restore") : QStringLiteral("Clear")) +
                    QStringLiteral(" the Sizes fields."));
}

void TSummaryList::Reformat() { ReformatRichEdit(m_page, m_options.emphasize, m_options.format == sfSingleLine); }

// Searches each line case-insensitively from startLine, downward or upward, and selects the first
// match within the first line that has one. A match never spans lines. It returns false for empty
// text or when nothing is found, and a start outside the page is skipped line by line.
bool FindInPage(RichPage &page, const QString &text, int startLine, bool forward)
{
    if (text.isEmpty())
        return false;
    const int n = page.LineCount();
    for (int i = startLine; forward ? i < n : i >= 0; i += forward ? 1 : -1) {
        if (i < 0 || i >= n)
            continue;
        const qsizetype at = page.LineText(i).indexOf(text, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const int start = page.LineStart(i) + static_cast<int>(at);
        page.SetSelection(start, start + static_cast<int>(text.size()));
        page.ScrollToCaret();
        return true;
    }
    return false;
}

QString FindStringHint(const QString &text) { return QStringLiteral("Find \"%1\" in Current Page\n(Ctrl+F)").arg(text); }

QString FindNextHint(const QString &text)
{
    return QStringLiteral("Find Next \"%1\" (F3)\nFind Previous (Shift+F3)").arg(text);
}

QString NotFoundText(const QString &text) { return QStringLiteral("\"%1\" not found!").arg(text); }

QString RestartQuestion(const QString &text, bool forward)
{
    return NotFoundText(text) + QStringLiteral("\r") +
           (forward ? QStringLiteral("Restart from Top?") : QStringLiteral("Restart from Bottom?"));
}
