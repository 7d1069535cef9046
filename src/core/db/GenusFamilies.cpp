/*
 * Builds and caches the genus list of VGPLNAME, a family for each genus, and the distinct family
 * list of the family box. PrepareGENERA reads Genera.dat from the cache folder or scans VGPLNAME,
 * then reads Families.dat or builds it from GenusFam.txt in the database folder; both files pair a
 * genus with its family by line position. FillFamilyBox then collects distinct families and
 * reports genera without one. CheckGenusFamAge deletes both cache files when the age of
 * GenusFam.txt changes, so the next PrepareGENERA builds them anew.
 */
#include "core/db/GenusFamilies.h"
#include "core/support/WholeFile.h"

#include "core/base/AppServices.h"
#include "core/base/Prompts.h"
#include "core/dbf/DBFEngine.h"
#include "core/db/FieldAccess.h"
#include "core/db/PlantNames.h"
#include "core/db/PlantDatabase.h"
#include "core/db/QuickLoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kGeneraFile = QStringLiteral("Genera.dat");
const QString kFamiliesFile = QStringLiteral("Families.dat");
const QString kGenusFamFile = QStringLiteral("GenusFam.txt");
const QString kUnknownFamily = QStringLiteral("???");

// No list file of a real database comes near this; anything beyond is not read.
constexpr qint64 kMaxListFileBytes = qint64(16) << 20;

QByteArray readBounded(const QString &fileName, bool &ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    if (!ok)
        return QByteArray();
    // A file over 16 MiB gives only its first 16 MiB, so its last line may be cut short.
    return f.size() > kMaxListFileBytes ? f.read(kMaxListFileBytes) : f.readAll();
}

// Splits text into lines at "\n" (a "\r" before it is dropped), with the
// limits of the cache readers; the empty piece after a final line end is not
// a line.
QList<QByteArrayView> splitLines(const QByteArray &bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // Stops after MaxCacheLines lines and cuts each line to MaxCacheLineLength bytes. Example:
    // "a\r\nb\n" gives "a" and "b"; the loop ends once start reaches the size, so there is no
    // empty third line.
    while (start < n && lines.size() < MaxCacheLines) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = n;
        qsizetype len = end - start;
        if (len > 0 && bytes.at(start + len - 1) == '\r')
            --len;
        // The views point into bytes, which must outlive the returned list.
        lines << QByteArrayView(bytes.constData() + start, std::min<qsizetype>(len, MaxCacheLineLength));
        if (last)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

QString DecodeListText(const QByteArray &bytes)
{
    // Stateless decoding lets hasError report any bad sequence of this one call; plain ASCII is
    // valid UTF-8 and never reaches the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    // An older file, written in the Windows code page the tables default to.
    return TDBFCodePage().Decode(bytes);
}

QStringList ParseNameList(const QByteArray &bytes)
{
    QStringList out;
    for (QByteArrayView line : splitLines(bytes))
        out << DecodeListText(line.toByteArray());
    return out;
}

bool ReadNameListFile(const QString &fileName, QStringList &lines)
{
    bool ok = false;
    const QByteArray bytes = readBounded(fileName, ok);
    lines = ok ? ParseNameList(bytes) : QStringList();
    return ok;
}

bool WriteNameListFile(const QString &fileName, const QStringList &lines)
{
    // Every line, the last too, is UTF-8 ending in "\n", so ParseNameList gives back the same
    // lines as long as none exceeds MaxCacheLineLength.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return WriteFileWhole(fileName, bytes);
}

void ApplyGenusFamText(const QByteArray &bytes, const QStringList &genera, QStringList &families)
{
    QHash<QString, int> index;
    // The first spelling of a genus keeps its position when several differ only in case.
    for (int i = 0; i < genera.size(); ++i) {
        const QString key = genera.at(i).toLower();
        if (!index.contains(key))
            index.insert(key, i);
    }
    for (QByteArrayView raw : splitLines(bytes)) {
        // The genus is the text before the first tab, matched ignoring case but not trimmed; the
        // family is everything after it. Lines without a tab and unknown genera are skipped, and a
        // later line for the same genus overwrites the earlier family.
        const qsizetype tab = raw.indexOf('\t');
        if (tab < 0)
            continue;
        const QString genus = DecodeListText(raw.first(tab).toByteArray());
        const int i = index.value(genus.toLower(), -1);
        if (i >= 0 && i < families.size())
            families[i] = DecodeListText(raw.sliced(tab + 1).toByteArray());
    }
}

// --- TGenusFamilies ----------------------------------------------------------------

void TGenusFamilies::Clear()
{
    m_genera.clear();
    m_families.clear();
    m_familyBox.clear();
    m_index.clear();
}

void TGenusFamilies::rebuildIndex()
{
    m_index.clear();
    // Same rule as in ApplyGenusFamText: lower-cased keys, the first position kept for duplicates.
    for (int i = 0; i < m_genera.size(); ++i) {
        const QString key = m_genera.at(i).toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int TGenusFamilies::GenusIndex(const QString &genus) const { return m_index.value(genus.toLower(), -1); }

QString TGenusFamilies::FamilyOf(const QString &genus) const
{
    const int i = GenusIndex(genus);
    return (i >= 0 && i < m_families.size()) ? m_families.at(i) : kUnknownFamily;
}

QString TGenusFamilies::GeneraCaption() const { return QStringLiteral("Genera (%1)").arg(m_genera.size()); }
QString TGenusFamilies::QuickGeneraLabel() const { return QStringLiteral("%1 Genera").arg(m_genera.size()); }
QString TGenusFamilies::FamiliesCaption() const { return QStringLiteral("Families (%1)").arg(m_familyBox.size() - 1); }

int TGenusFamilies::PrepareGENERA(TDBFEngine &engine, TAppServices &services, TDatabaseHost &host,
                                  const QString &dbFolder, const QString &cacheFolder)
{
    services.LogMessage(QStringLiteral("* * PrepareGENERA; Genera Table"));
    Clear();
    // Without a cache folder both lists are built and kept in memory only.
    const bool cached = !cacheFolder.isEmpty();
    const QString generaFile = cacheFolder + kGeneraFile;
    bool loaded = false;
    if (cached && QFileInfo::exists(generaFile)) {
        QStringList lines;
        // A file that opens counts as loaded even when empty; its empty lines are dropped.
        loaded = ReadNameListFile(generaFile, lines);
        for (const QString &g : std::as_const(lines))
            if (!g.isEmpty())
                m_genera << g;
    }
    if (!loaded) {
        services.LogMessage(QStringLiteral("* * Create Genera Table"));
        services.LogPageLine(TAppServices::Numbered(1080, QStringLiteral("Genera.dat not found. Creating file.")));
        int count = 0;
        const int code = engine.OpenCount(VGPLNAME, DBFReadOnly, count);
        // On failure the genus list, its index and both family lists stay empty, since Clear ran
        // above.
        if (code != 0) {
            engine.Close(VGPLNAME);
            services.ShowNumberedError(1081, DBFErrorText(code) +
                                                 QLatin1String(" Error: Could not access Genera Codes from VGPLNAME"));
            services.ShowProcessMessage(mkError, clMsgRed, QStringLiteral("Update Aborted"));
            services.Health().SetHealthProbs(hpNoPlname);
            services.Health().SetHealthMajor();
            return code;
        }
        const tFieldPos genusField = ResolveField(engine, VGPLNAME, "GENUS");
        const TDBFCodePage codePage = engine.CodePage(VGPLNAME);
        QHash<QString, int> seen;
        for (int r = 1; r <= count; ++r) {
            if (r % 1000 == 0)
                host.Pump();
            if (engine.ReadRecord(VGPLNAME, r) != 0)
                continue;
            const QString genus = FieldText(codePage, FieldBytes(engine, VGPLNAME, genusField)).trimmed();
            // Blank genera and the genus "Incorrect" are left out; every other name is kept once,
            // in its first spelling and in record order.
            if (genus.isEmpty() || genus == QLatin1String("Incorrect"))
                continue;
            const QString key = genus.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key, int(m_genera.size()));
            m_genera << genus;
        }
        engine.Close(VGPLNAME);
        // A failed write is only logged: the list in memory is still used, and with no file the
        // next run scans VGPLNAME again.
        if (cached && !WriteNameListFile(generaFile, m_genera))
            services.LogMessageForced(QLatin1String("* * Genera Table not written: ") + generaFile);
        services.LogMessage(QStringLiteral("* * Genera Table Created"));
    }
    rebuildIndex();

    services.LogMessage(QStringLiteral("* * PrepareGENERA; Family Table"));
    const QString familiesFile = cacheFolder + kFamiliesFile;
    // Families.dat is taken as it reads, empty lines included, since line i must be the family of
    // genus i.
    if (cached && QFileInfo::exists(familiesFile) && ReadNameListFile(familiesFile, m_families)) {
        // loaded as it stands
    } else {
        services.LogMessage(QStringLiteral("* * Create Family Table"));
        services.LogPageLine(TAppServices::Numbered(1082, QStringLiteral("Families.dat not found. Creating file.")));
        BuildFamilyList(services, host, dbFolder);
        if (cached && !WriteNameListFile(familiesFile, m_families))
            services.LogMessageForced(QLatin1String("* * Family Table not written: ") + familiesFile);
        services.LogMessage(QStringLiteral("* * Family Table Created"));
    }
    FillFamilyBox(services, host);
    return 0;
}

void TGenusFamilies::BuildFamilyList(TAppServices &services, TDatabaseHost &host, const QString &dbFolder)
{
    m_families.clear();
    for (int i = 0; i < m_genera.size(); ++i)
        m_families << kUnknownFamily;
    const QString file = dbFolder + kGenusFamFile;
    bool ok = false;
    const QByteArray bytes = QFileInfo::exists(file) ? readBounded(file, ok) : QByteArray();
    // ok stays false both when the file does not exist and when it will not open.
    if (!ok) {
        host.ShowLogPage();
        services.LogPageLine(TAppServices::Numbered(1071, QLatin1String("Family Table not in ") + dbFolder));
        services.Health().SetHealthProbs(hpNoFamilyTable);
        services.Health().SetHealthMinor();
        return;
    }
    ApplyGenusFamText(bytes, m_genera, m_families);
}

void TGenusFamilies::FillFamilyBox(TAppServices &services, TDatabaseHost &host)
{
    m_familyBox.clear();
    QHash<QString, int> seen;
    int missing = 0;
    for (int i = 0; i < m_families.size(); ++i) {
        if (i % 100 == 99)
            host.Pump();
        const QString &family = m_families.at(i);
        // Distinct families, ignoring case, in the order of their first genus.
        if (family != kUnknownFamily) {
            const QString key = family.toLower();
            if (!seen.contains(key)) {
                seen.insert(key, i);
                m_familyBox << family;
            }
            continue;
        }
        const QString genus = i < m_genera.size() ? m_genera.at(i) : QString();
        // These two genera are passed over without a report.
        if (genus == QLatin1String("Exotic") || genus == QLatin1String("Incorrect"))
            continue;
        host.ShowLogPage();
        services.LogPageLine(TAppServices::Numbered(1201, QLatin1String("No FAMILY name for ") + genus));
        ++missing;
    }
    // One box for all genera without a family, after each had its own 1201 line; three missing
    // give "3 Missing FAMILY Name(s)".
    if (missing > 0)
        host.ErrorBox(QString::number(missing) + QLatin1String(" Missing FAMILY Name(s)\r\rUpdated \"") + kGenusFamFile +
                      QLatin1String("\" Needed!"), kHelpErrorMessages);
}

int GenusFamFileAge(const QString &dbFolder) { return FileAge(dbFolder + kGenusFamFile); }

int CheckGenusFamAge(TAppServices &services, const QString &dbFolder, const QString &cacheFolder, int remembered)
{
    const int age = GenusFamFileAge(dbFolder);
    // A missing GenusFam.txt (age -1) deletes the cache even when -1 was remembered; the caller
    // gets the current age back to compare with next time.
    if (age == -1 || age != remembered)
        DeleteGenusFamFiles(services, cacheFolder);
    return age;
}

void DeleteGenusFamFiles(TAppServices &services, const QString &cacheFolder)
{
    services.LogMessage(QStringLiteral("* DeleteGenusFamFiles"));
    // Removing a file that is not there does nothing, so the message appears either way.
    QFile::remove(cacheFolder + kGeneraFile);
    QFile::remove(cacheFolder + kFamiliesFile);
    services.ShowProcessMessage(mkWarning, clMsgGreen, QStringLiteral("Genus/Family Files Deleted!"));
}

QString DeleteGenusFamQuestion()
{
    return QStringLiteral("This will delete the Genera and Families files.\r\rDo you wish to proceed with files DELETE?");
}
