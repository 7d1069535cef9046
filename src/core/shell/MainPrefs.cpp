/*
 * Reads and writes the main window's values in "Settings" and two tiled-interface values in
 * "TileSettings", and holds the rules applied around them. tReader and tWriter bind one store and
 * route each named value to "Settings" by type; a font is stored as five prefixed values.
 * ReadMainSettings uses each field's current value as its default, so the caller fills s (for
 * example from tMainSettings::Defaults) before reading. TPrefsSaveState gathers the names read and
 * written so EndSave can drop owned values that were not written again. The remaining helpers
 * replay stored page orders, check window coordinates and compare versions for the
 * change-of-version question.
 */
#include "core/shell/MainPrefs.h"

#include <QtGlobal>

#include <cmath>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kTile = QStringLiteral("TileSettings");

struct tReader {
    const TPrefsStore &store;
    // Each reader passes the field itself as the default, so a missing or unreadable value leaves
    // the field as it was.
    void b(const char *name, bool &v) const { v = store.ReadBool(kSettings, QLatin1String(name), v); }
    void i(const char *name, int &v) const { v = store.ReadInteger(kSettings, QLatin1String(name), v); }
    void s(const char *name, QString &v) const { v = store.ReadString(kSettings, QLatin1String(name), v); }
    void c(const char *name, std::uint32_t &v) const { v = store.ReadColour(kSettings, QLatin1String(name), v); }
    // A font is five values named by the prefix plus Name, Size, Ital, Bold and Color: prefix "BF"
    // reads "BFName", "BFSize" and so on.
    void font(const char *prefix, tFontSpec &f) const
    {
        const QString p = QLatin1String(prefix);
        f.name = store.ReadString(kSettings, p + QStringLiteral("Name"), f.name);
        f.size = store.ReadInteger(kSettings, p + QStringLiteral("Size"), f.size);
        f.italic = store.ReadBool(kSettings, p + QStringLiteral("Ital"), f.italic);
        f.bold = store.ReadBool(kSettings, p + QStringLiteral("Bold"), f.bold);
        f.colour = store.ReadColour(kSettings, p + QStringLiteral("Color"), f.colour);
    }
};

struct tWriter {
    TPrefsStore &store;
    // These writers mirror tReader's names and sections, so what is written here is what the
    // matching read looks up.
    void b(const char *name, bool v) const { store.WriteBool(kSettings, QLatin1String(name), v); }
    void i(const char *name, int v) const { store.WriteInteger(kSettings, QLatin1String(name), v); }
    void s(const char *name, const QString &v) const { store.WriteString(kSettings, QLatin1String(name), v); }
    void c(const char *name, std::uint32_t v) const { store.WriteColour(kSettings, QLatin1String(name), v); }
    void font(const char *prefix, const tFontSpec &f) const
    {
        const QString p = QLatin1String(prefix);
        store.WriteString(kSettings, p + QStringLiteral("Name"), f.name);
        store.WriteInteger(kSettings, p + QStringLiteral("Size"), f.size);
        store.WriteBool(kSettings, p + QStringLiteral("Ital"), f.italic);
        store.WriteBool(kSettings, p + QStringLiteral("Bold"), f.bold);
        store.WriteColour(kSettings, p + QStringLiteral("Color"), f.colour);
    }
};

} // namespace

QString WithDelimiter(const QString &folder)
{
    // Only a missing trailing "/" is added; an empty folder stays empty rather than becoming "/".
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

tMainSettings tMainSettings::Defaults(const QString &appDir)
{
    tMainSettings s;
    // An appDir of "A" gives "A/Data/", "A/Photos/", "A/My Photos/" and "A/Dictionaries/". An
    // empty appDir gives relative folders such as "Data/".
    const QString app = WithDelimiter(appDir);
    s.DBpath = app + QStringLiteral("Data/");
    s.PhotoPath = app + QStringLiteral("Photos/");
    s.UserPath = app + QStringLiteral("My Photos/");
    s.DictPath = app + QStringLiteral("Dictionaries/");
    return s;
}

void ReadMainSettings(const TPrefsStore &store, tMainSettings &s)
{
    const tReader r{store};
    r.s("Version", s.Version);
    r.b("AutoInfo", s.AutoInfo);
    r.b("DoubleClick", s.DoubleClick);
    r.b("AutoReset", s.AutoReset);
    r.b("AutoSave", s.AutoSave);
    r.b("Flat", s.Flat);
    r.b("CloseWarn", s.CloseWarn);
    r.b("AutoRestart", s.AutoRestart);
    r.b("PrintRUN", s.PrintRUN);
    r.b("PrintCriteria", s.PrintCriteria);
    r.b("SaveOnClose", s.SaveOnClose);
    r.b("LocalLog", s.LocalLog);
    r.b("STSline", s.STSline);
    r.s("ActiveMarker", s.ActiveMarker);
    r.s("CFname", s.CFname);
    r.i("CFdelta", s.CFdelta);
    r.i("CFsize", s.CFsize);
    // A size no criteria list can be drawn in is a damaged value: the
    // default stands, also for the next save.
    if (s.CFsize < kCriteriaFontSizeMin || s.CFsize > kCriteriaFontSizeMax)
        s.CFsize = 8;
    // A CFdelta of 0 is kept. For example, a stored CFsize of 100 becomes 8, and a CFdelta of 30
    // or -1 becomes 2.
    if (s.CFdelta < 0 || s.CFdelta > kCriteriaFontDeltaMax)
        s.CFdelta = 2;
    r.b("CFlarge", s.CFlarge);
    r.i("SoundexMin", s.SoundexMin);
    r.i("SoundexMax", s.SoundexMax);
    r.b("ShowLog", s.ShowLog);
    r.b("ShowOld", s.ShowOld);
    r.b("QuickDescr", s.QuickDescr);
    r.b("LiveCounts", s.LiveCounts);
    r.b("EmailsOK", s.EmailsOK);
    r.b("VerCheckOK", s.VerCheckOK);
    r.b("WebOK", s.WebOK);
    r.b("LogClear", s.LogClear);
    r.i("VerCheckDoY", s.VerCheckDoY);
    r.i("VerCheckDays", s.VerCheckDays);
    r.b("TBtext", s.TBtext);
    r.i("TBlocation", s.TBlocation);
    r.i("SummInfoMode", s.SummInfoMode);
    r.i("MinSizeRange", s.MinSizeRange);
    r.i("MaxSizeRange", s.MaxSizeRange);
    r.i("MinUserRange", s.MinUserRange);
    r.i("MaxUserRange", s.MaxUserRange);
    r.b("TBflat", s.TBflat);
    r.b("SubspMode", s.SubspMode);
    r.b("SummaryNames", s.SummaryNames);
    r.b("SummarySizes", s.SummarySizes);
    r.b("SummaryGrowers", s.SummaryGrowers);
    r.s("AddHeader", s.AddHeader);
    r.b("ShowTips", s.ShowTips);
    r.i("CurrentTip", s.CurrentTip);
    r.b("SmallTips", s.SmallTips);
    r.b("MatchesOff", s.MatchesOff);
    r.i("MaxMatches", s.MaxMatches);
    r.i("PhotoDate", s.PhotoDate);
    r.c("ColorPlant", s.ColorPlant);
    r.c("Colorsyn", s.ColorSyn); // the reader's spelling; names match without case
    r.c("ColorComm", s.ColorComm);
    r.b("Emphasize", s.Emphasize);
    r.s("EmphasisFace", s.EmphasisFace);
    r.i("SizePnum", s.SizePnum);
    r.i("SizeName", s.SizeName);
    r.i("SizeSyn", s.SizeSyn);
    r.i("SizeComm", s.SizeComm);
    r.i("Sessions", s.Sessions);
    r.b("PrintLocalLog", s.PrintLocalLog);
    r.font("BF", s.BF);
    r.font("EF", s.EF);
    r.i("GenusFamAge", s.GenusFamAge);
    r.b("NoPrinting", s.NoPrinting);
    r.i("PrintFontSize", s.PrintFontSize);
    r.s("PrinterFont", s.PrinterFont);
    // The placement is taken as stored; no range check happens here.
    r.i("MainX", s.MainX);
    r.i("MainY", s.MainY);
    r.i("MainW", s.MainW);
    r.i("MainH", s.MainH);
    r.i("State", s.State);
    r.s("ModePagesOrder", s.ModePagesOrder);
    r.s("QuickPagesOrder", s.QuickPagesOrder);
    r.s("CriteriaPagesOrder", s.CriteriaPagesOrder);
    r.s("DBpath", s.DBpath);
    r.s("CodePage", s.CodePage);
    r.s("PhotoPath", s.PhotoPath);
    r.s("UserPath", s.UserPath);
    r.s("DictPath", s.DictPath);
    // The trailing "/" is restored after reading, so a stored path without one still joins with
    // file names; an empty stored path stays empty.
    s.DBpath = WithDelimiter(s.DBpath);
    s.PhotoPath = WithDelimiter(s.PhotoPath);
    s.UserPath = WithDelimiter(s.UserPath);
    s.DictPath = WithDelimiter(s.DictPath);
    r.b("FullReset", s.FullReset);
    r.b("AllowEdit", s.AllowEdit);
    r.s("SkinStyle", s.SkinStyle);
    // These two live in "TileSettings", not "Settings", so they go straight to the store instead
    // of through tReader.
    s.TiledIface = store.ReadBool(kTile, QStringLiteral("TiledIFace"), s.TiledIface);
    s.TiledIfaceMode = store.ReadInteger(kTile, QStringLiteral("TiledIfaceMode"), s.TiledIfaceMode);
}

void WriteMainSettings(TPrefsStore &store, tMainSettings &s, const QString &runningVersion, bool minimised,
                       bool normalState, const QString &appDir)
{
    const tWriter w{store};
    // The running version is written, not s.Version, so the next start compares against the
    // version that saved.
    w.s("Version", runningVersion);
    // Only a minimised window is stored as 0; normal and maximised both give 1.
    w.i("State", minimised ? 0 : 1);
    if (normalState) {
        w.i("MainX", s.MainX);
        w.i("MainY", s.MainY);
        w.i("MainH", s.MainH);
        w.i("MainW", s.MainW);
    } else { // a maximised or minimised window keeps its last normal placement
        for (const char *name : {"MainX", "MainY", "MainH", "MainW"})
            store.KeepValue(kSettings, QLatin1String(name));
    }
    w.b("AutoInfo", s.AutoInfo);
    w.b("DoubleClick", s.DoubleClick);
    w.b("AutoReset", s.AutoReset);
    w.b("AutoSave", s.AutoSave);
    w.b("Flat", s.Flat);
    w.b("CloseWarn", s.CloseWarn);
    w.b("AutoRestart", s.AutoRestart);
    w.b("PrintRUN", s.PrintRUN);
    w.b("PrintCriteria", s.PrintCriteria);
    w.b("SaveOnClose", s.SaveOnClose);
    w.b("LocalLog", s.LocalLog);
    w.b("STSline", s.STSline);
    w.s("ActiveMarker", s.ActiveMarker);
    w.s("CFname", s.CFname);
    w.i("CFdelta", s.CFdelta);
    w.i("CFsize", s.CFsize);
    w.b("CFlarge", s.CFlarge);
    w.i("SoundexMin", s.SoundexMin);
    w.i("SoundexMax", s.SoundexMax);
    w.b("ShowLog", s.ShowLog);
    w.b("ShowOld", s.ShowOld);
    w.b("QuickDescr", s.QuickDescr);
    w.b("LiveCounts", s.LiveCounts);
    w.b("EmailsOK", s.EmailsOK);
    w.b("VerCheckOK", s.VerCheckOK);
    w.b("WebOK", s.WebOK);
    w.b("LogClear", s.LogClear);
    w.i("VerCheckDoY", s.VerCheckDoY);
    // The default 30 is left out. Because the save writes the section whole, an older stored value
    // is then dropped, and the next read falls back to 30.
    if (s.VerCheckDays != 30)
        w.i("VerCheckDays", s.VerCheckDays);
    w.b("TBtext", s.TBtext);
    // TBlocation outside 1..3 is written as 0. The read accepts any integer, so this range only
    // holds after a save.
    w.i("TBlocation", (s.TBlocation >= 1 && s.TBlocation <= 3) ? s.TBlocation : 0);
    w.i("SummInfoMode", s.SummInfoMode);
    w.i("MinSizeRange", s.MinSizeRange);
    w.i("MaxSizeRange", s.MaxSizeRange);
    w.i("MinUserRange", s.MinUserRange);
    w.i("MaxUserRange", s.MaxUserRange);
    w.b("TBflat", s.TBflat);
    w.b("SubspMode", s.SubspMode);
    w.b("SummaryNames", s.SummaryNames);
    w.b("SummarySizes", s.SummarySizes);
    w.b("SummaryGrowers", s.SummaryGrowers);
    w.s("AddHeader", s.AddHeader);
    w.b("ShowTips", s.ShowTips);
    w.i("CurrentTip", s.CurrentTip);
    w.b("SmallTips", s.SmallTips);
    w.b("MatchesOff", s.MatchesOff);
    w.i("MaxMatches", s.MaxMatches);
    w.i("PhotoDate", s.PhotoDate);
    w.c("ColorPlant", s.ColorPlant);
    w.c("ColorSyn", s.ColorSyn);
    w.c("ColorComm", s.ColorComm);
    w.b("Emphasize", s.Emphasize);
    w.s("EmphasisFace", s.EmphasisFace);
    w.i("SizePnum", s.SizePnum);
    w.i("SizeName", s.SizeName);
    w.i("SizeSyn", s.SizeSyn);
    w.i("SizeComm", s.SizeComm);
    // s keeps the increased count, so each save in a run adds one more.
    s.Sessions += 1;
    w.i("Sessions", s.Sessions);
    w.b("PrintLocalLog", s.PrintLocalLog);
    w.font("BF", s.BF);
    w.font("EF", s.EF);
    w.i("GenusFamAge", s.GenusFamAge);
    w.b("NoPrinting", s.NoPrinting);
    w.i("PrintFontSize", s.PrintFontSize);
    w.s("PrinterFont", s.PrinterFont);
    w.s("ModePagesOrder", s.ModePagesOrder);
    w.s("QuickPagesOrder", s.QuickPagesOrder);
    w.s("CriteriaPagesOrder", s.CriteriaPagesOrder);
    // AppPath is written but never read back in this file.
    w.s("AppPath", WithDelimiter(appDir));
    w.s("DBpath", WithDelimiter(s.DBpath));
    // A blank or all-space CodePage is left out, so each table uses its own code page; a chosen
    // one is stored trimmed.
    if (!s.CodePage.trimmed().isEmpty())
        w.s("CodePage", s.CodePage.trimmed());
    w.s("PhotoPath", WithDelimiter(s.PhotoPath));
    w.s("UserPath", WithDelimiter(s.UserPath));
    w.s("DictPath", WithDelimiter(s.DictPath));
    w.b("FullReset", s.FullReset);
    w.b("AllowEdit", s.AllowEdit);
    w.s("SkinStyle", s.SkinStyle);
    store.WriteBool(kTile, QStringLiteral("TiledIface"), s.TiledIface);
    // Like TBlocation, a mode outside 1..3 is written as 0.
    store.WriteInteger(kTile, QStringLiteral("TiledIfaceMode"),
                       (s.TiledIfaceMode >= 1 && s.TiledIfaceMode <= 3) ? s.TiledIfaceMode : 0);
}

// Names are united rather than replaced, so names from several reads all stay owned.
void TPrefsSaveState::NoteNamesRead(const TPrefsStore &store) { m_owned.unite(store.NamesUsed()); }

// BeginSave must come before this save's writes, and EndSave after all of them.
void TPrefsSaveState::BeginSave(TPrefsStore &store) { store.BeginWholeSave(PrefsSectionNames()); }

void TPrefsSaveState::EndSave(TPrefsStore &store)
{
    // Names written during this save join the owned set before EndWholeSave drops owned values
    // that were not written again. Names never read or written are left alone.
    m_owned.unite(store.NamesUsed());
    store.EndWholeSave(m_owned);
}

QString PageOrderText(const QList<int> &tagsInDisplayOrder)
{
    // Tags [3,0,1] give "3,0,1"; an empty list gives an empty string.
    QStringList items;
    for (int t : tagsInDisplayOrder)
        items << QString::number(t);
    return items.join(u',');
}

QList<QPair<int, int>> PageOrderMoves(const QList<int> &tagsInDisplayOrder, const QString &order)
{
    QList<QPair<int, int>> moves;
    if (order.isEmpty())
        return moves;
    QList<int> tags = tagsInDisplayOrder;
    const QStringList items = order.split(u',');
    // Each move is applied to the working copy before the next item is looked up. For example,
    // tags [0,1,2,3] with order "2,0": at j=0, tag 2 moves from 2 to 0, giving [2,0,1,3] and pair
    // (2,0); at j=1, tag 0 is already at 1, so nothing moves. A repeated tag moves its page again.
    for (int j = 0; j < tags.size() && j < items.size(); ++j) {
        bool ok = false;
        int tag = items[j].trimmed().toInt(&ok);
        // A non-number becomes -1, which no tag matches, so that position is skipped.
        if (!ok)
            tag = -1;
        const int from = int(tags.indexOf(tag));
        if (from < 0 || from == j)
            continue;
        tags.move(from, j);
        moves.append({from, j});
    }
    return moves;
}

QList<int> ApplyPageOrder(const QList<int> &tagsInDisplayOrder, const QString &order)
{
    QList<int> tags = tagsInDisplayOrder;
    for (const auto &m : PageOrderMoves(tagsInDisplayOrder, order))
        tags.move(m.first, m.second);
    return tags;
}

QString DefaultResetPageOrder() { return QStringLiteral("0,1,2,3,4,5,6,7,8,9,10"); }

int ClampWindowCoord(int value, int desktopStart, int desktopSize)
{
    // The sum is formed in long long so that a large start plus size cannot overflow int. For
    // example, start 0 with size 1920 accepts 0..1870, while 1900 or -5 gives 200.
    const long long hi = (long long)desktopStart + desktopSize - 50;
    if (value >= desktopStart && value <= hi)
        return value;
    return 200;
}

tVersionNumber ParseVersion(const QString &text)
{
    tVersionNumber v;
    // " 1.10.2 " gives 1, 10, 2, 0; "1.x" gives 1, 0, 0, 0; parts past the fourth are ignored.
    const QStringList parts = text.trimmed().split(u'.');
    int *fields[] = {&v.major, &v.minor, &v.release, &v.build};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].trimmed().toInt(&ok);
        *fields[i] = ok ? n : 0;
    }
    return v;
}

bool VersionBelow(const QString &text, int major, int minor)
{
    const tVersionNumber v = ParseVersion(text);
    // Only major and minor are compared: "1.10.9" is below 1.11, and "1.11.0" is not.
    return v.major < major || (v.major == major && v.minor < minor);
}

QString RegistryReorganisedNote()
{
    return QStringLiteral("NOTE: Registry Settings have been Reorganised.\r\rYou may need to re-adjust Selected "
                          "Plant Page\rand Photograph Page settings to your preferences.");
}

tVersionChange AnalyseVersionChange(const QString &storedVersion, const QString &runningVersion,
                                    const QString &storedDbPath, const QString &defaultDbPath)
{
    tVersionChange c;
    // The comparison is exact text, so "1.2" against "1.2.0" counts as a change; equal text leaves
    // every flag false and the question empty.
    if (storedVersion == runningVersion)
        return c;
    c.changed = true;
    // A store without a version (the first run) keeps every default, the
    // design order of the pages included.
    const bool known = !storedVersion.trimmed().isEmpty() && storedVersion != QLatin1String("?");
    c.resetModeOrder = known && VersionBelow(storedVersion, 1, 11);
    const tVersionNumber v = ParseVersion(storedVersion);
    // An empty or "?" version parses as 0.0, so this never fires for it, even without the known
    // check.
    c.reorganisedNote = (v.major == 2012 && v.minor < 6);
    // The paths are compared without case, and the question is built only when they differ.
    c.askPaths = storedDbPath.toLower() != defaultDbPath.toLower();
    if (c.askPaths) {
        // An empty or "?" stored version parses as 0.0, which is below 1.10, so it gets the NOT
        // RECOMMENDED note.
        const QString note = VersionBelow(storedVersion, 1, 10)
            ? QStringLiteral("NOT RECOMMENDED: old version is less than 1.10.0.0")
            : QStringLiteral("Check the alternative Data Paths");
        QStringList lines;
        lines << QStringLiteral("Plantora has changed version!") << QStringLiteral("    WAS: V") + storedVersion
              << QStringLiteral("    NOW: V") + runningVersion << QString()
              << QStringLiteral("Use V") + storedVersion + QStringLiteral(" Data Path && Photo Paths?")
              << u'(' + note + u')' << QString()
              << QStringLiteral("\"YES\" uses Current Data Path: ") + storedDbPath
              << QStringLiteral("\"NO\"  uses Default Data Path: ") + defaultDbPath;
        // The lines are joined by carriage returns, and the empty entries give blank lines between
        // the blocks.
        c.question = lines.join(u'\r');
    }
    return c;
}
