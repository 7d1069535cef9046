// plantora-query photos and photo-counts: a plant's photos as the viewer
// lists them, and the counts of the first hundred plants.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/photos/PhotoCounts.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoNames.h"
#include "core/photos/PhotoSources.h"
#include "core/startup/PersonalPhotos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>
#include <utility>

namespace {

// Defaults for both commands: the main root is Photos/ under the program folder, the personal root
// is whatever ReadablePersonalPhotoFolder gives, the mode is related, base photos are no-other and
// every type letter is allowed. takePhotoFlag overwrites single fields.
struct tPhotoArgs {
    QString main = TQuerySession::Layout().appDir + QStringLiteral("Photos/");
    QString user = ReadablePersonalPhotoFolder(TQuerySession::Layout());
    TpmPhotoMode mode = pmRelated;
    tBasePhotos base = bpNoOther;
    QString mask = kAllPhotoTypes;
};

// The value of a switch that takes one of a few names into `into`: 1, or -2
// with a complaint that lists the names.
template <typename T>
int takeNamed(const QString &flag, const QString &v, std::initializer_list<std::pair<const char *, T>> names, T &into,
              TQuerySession &session)
{
    // The names are collected as they are compared, so on a miss the complaint lists all of them.
    // For --mode with "foo" it reads "--mode is specified, linked or related".
    QStringList listed;
    for (const auto &[name, value] : names) {
        if (v == QLatin1String(name)) {
            into = value;
            return 1;
        }
        listed << QLatin1String(name);
    }
    const QString last = listed.takeLast();
    // The complaint's code from BadArgument is negated, so callers can tell a bad value from 1
    // (taken) and 0 (not a photo option).
    return -session.BadArgument(flag + QStringLiteral(" is ") + listed.join(QStringLiteral(", ")) + QStringLiteral(" or ")
                                + last);
}

// The options both commands share; 1 taken, 0 not theirs, -2 bad.
int takePhotoFlag(const QStringList &args, int &i, tPhotoArgs &p, TQuerySession &session)
{
    const QString &a = args.at(i);
    // The lambda reads the following argument as the value and moves i past it. When no argument
    // follows, it complains and returns a negative code.
    auto value = [&](QString &into) {
        if (i + 1 >= args.size())
            return -session.BadArgument(a + QStringLiteral(" needs a value"));
        into = args.at(++i);
        return 1;
    };
    QString v;
    if (a == QLatin1String("--photos")) {
        const int r = value(v);
        // The path is made absolute and given a trailing slash, like the default roots.
        p.main = QDir(v).absolutePath() + QLatin1Char('/');
        return r;
    }
    if (a == QLatin1String("--user-photos")) {
        const int r = value(v);
        p.user = QDir(v).absolutePath() + QLatin1Char('/');
        return r;
    }
    // A server showing one folder has no personal one; left empty, the
    // sources look in none.
    if (a == QLatin1String("--no-user-photos")) {
        p.user.clear();
        return 1;
    }
    if (a == QLatin1String("--mode")) {
        // The complaint has already been made inside value, so only the negated exit code is
        // returned.
        if (value(v) < 0)
            return -ExitBadArguments;
        return takeNamed(a, v, {{"specified", pmSpecified}, {"linked", pmLinked}, {"related", pmRelated}}, p.mode, session);
    }
    if (a == QLatin1String("--base")) {
        if (value(v) < 0)
            return -ExitBadArguments;
        return takeNamed(a, v, {{"never", bpNever}, {"always", bpAlways}, {"no-other", bpNoOther}}, p.base, session);
    }
    if (a == QLatin1String("--types")) {
        const int r = value(v);
        // The letters pass through CleanPhotoLetters before they become the mask.
        p.mask = CleanPhotoLetters(v);
        return r;
    }
    // Zero leaves the argument to TakeArguments.
    return 0;
}

// Copies every parsed option into the photo sources. Both commands call this before any search.
void setUp(TPhotoSources &s, const tPhotoArgs &p)
{
    s.SetPhotoPaths(p.main, p.user);
    s.SetPhotoMode(p.mode);
    s.SetBasePhotos(p.base);
    s.SetTypeMask(p.mask);
}

// The option text is shared by both help screens, so it is written once.
const char *kPhotoOptions =
    "  --photos DIR        the MAIN photo root (default: Photos/ beside the program)\n"
    "  --user-photos DIR   the PERSONAL photo root (default: My Photos/ beside the program;\n"
    "                      installed, in the user's data folder)\n"
    "  --no-user-photos    no PERSONAL photos: only the MAIN root's are listed\n"
    "  --mode M            related photos: specified, linked or related (default)\n"
    "  --base B            base-plant photos: never, always or no-other (default)\n"
    "  --types LETTERS     the type mask (default all letters; \"\" lets every type through)\n";

} // namespace

QString PhotosHelp()
{
    return QStringLiteral("Usage: plantora-query photos N... [--json] [options]\n"
                          "Lists each plant's photos in display order: the main ones, then the user's,\n"
                          "with type, root, courtesy lines and thumbnail.\n") +
           QLatin1String(kPhotoOptions) +
           QStringLiteral("  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

QString PhotoCountsHelp()
{
    return QStringLiteral("Usage: plantora-query photo-counts [--json] [options]\n"
                          "The photo counts of plants 1 to 100 as \"PhotoCounts Test\" logs them\n"
                          "(\"Plant #%-4d P=%2d U=%2d T=%2d\"), then the MAIN and USER totals.\n") +
           QLatin1String(kPhotoOptions);
}

int CmdPhotos(const QStringList &args, CliContext &ctx)
{
    // There is no CSV form, so --csv is refused before any argument is parsed.
    if (ctx.csv)
        return NoCsvForm(ctx, "photos");
    TQuerySession session(ctx, "photos", args);
    tPhotoArgs p;
    QStringList words;
    // takePhotoFlag is handed to TakeArguments for each argument it does not know itself. A
    // nonzero result from TakeArguments ends the command with ExitBadArguments.
    if (session.TakeArguments(args, words, [&](const QStringList &a, int &i) {
            return takePhotoFlag(a, i, p, session);
        }) != ExitOk)
        return ExitBadArguments;
    QList<int> numbers;
    // The numbers are parsed as in notes, but there is no ALL, and at least one number is
    // required.
    for (const QString &w : words) {
        bool ok = false;
        const int n = w.toInt(&ok);
        if (!ok || n <= 0)
            return session.BadArgument(QStringLiteral("not a plant number: ") + w);
        numbers << n;
    }
    if (numbers.isEmpty())
        return session.BadArgument(QStringLiteral("name a plant number"));
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    const TPlantTable &t = session.Database().Plants();
    // Every number is checked before any output.
    for (int n : numbers)
        if (!t.IsValidPlantNo(n))
            return session.BadArgument(QStringLiteral("no plant #%1 in the database").arg(n));

    TPhotoSources s;
    setUp(s, p);
    QJsonArray plants;
    for (int n : numbers) {
        // The found photos are counted as main first, then user. An index below main.size() is a
        // main photo, and the rest are user photos.
        const tPlantPhotos photos = s.SearchPhotoFolders(t, n);
        QJsonArray list;
        if (!ctx.json)
            ctx.out << QString::asprintf("#%05d ", n) << t.GetPlantName(n)
                    << QString::asprintf("  (%d main, %d user)\n", static_cast<int>(photos.main.size()),
                                         static_cast<int>(photos.user.size()));
        for (int i = 0; i < photos.Count(); ++i) {
            const QString file = photos.At(i);
            const bool user = i >= photos.main.size();
            const QString root = user ? s.UserPhotoPath() : s.MainPhotoPath();
            // The root prefix is cut off for display. A file outside its root is shown with its
            // full path.
            const QString relative = file.startsWith(root) ? file.mid(root.size()) : file;
            const QString thumb = ThumbnailName(file);
            const bool hasThumb = QFileInfo::exists(thumb);
            const QStringList courtesy = GetCourtesy(file);
            // The owning plant comes from the file name. In text output a "  *" marks a photo
            // whose owner differs from the plant asked for.
            const int owner = PhotoPlantNumber(file);
            const QChar type = PhotoTypeLetter(file);
            if (ctx.json) {
                list.append(QJsonObject{{QStringLiteral("index"), i + 1},
                                        {QStringLiteral("file"), relative},
                                        {QStringLiteral("root"), user ? QStringLiteral("USER") : QStringLiteral("MAIN")},
                                        {QStringLiteral("type"), QString(type)},
                                        {QStringLiteral("meaning"), PhotoTypeMeaning(type)},
                                        {QStringLiteral("plant"), owner},
                                        {QStringLiteral("courtesy"), QJsonArray::fromStringList(courtesy)},
                                        {QStringLiteral("thumbnail"),
                                         hasThumb ? QJsonValue(PhotoFileOnly(thumb)) : QJsonValue()}});
            } else {
                // One line gives the 1-based index in three columns, the type letter, MAIN or USER
                // padded to four, the file, the owner mark and the thumbnail. A second, indented
                // line gives the courtesy lines joined by " | ".
                ctx.out << QString::asprintf("%3d  %s  %-4s  ", i + 1, QString(type).toLatin1().constData(),
                                             user ? "USER" : "MAIN")
                        << relative << (owner != n ? QStringLiteral("  *") : QString())
                        << (hasThumb ? QStringLiteral("  thumb ") + PhotoFileOnly(thumb) : QStringLiteral("  no thumbnail"))
                        << "\n      " << courtesy.join(QStringLiteral(" | ")) << "\n";
            }
        }
        // Each plant's object holds the photos collected for it, and an empty photos array when
        // none was found.
        if (ctx.json)
            plants.append(QJsonObject{{QStringLiteral("plant"), n},
                                      {QStringLiteral("name"), t.GetPlantName(n)},
                                      {QStringLiteral("photos"), list}});
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("photos"));
        doc.insert(QStringLiteral("plants"), plants);
        WriteJson(ctx, doc);
    }
    return ExitOk;
}

int CmdPhotoCounts(const QStringList &args, CliContext &ctx)
{
    if (ctx.csv)
        return NoCsvForm(ctx, "photo-counts");
    TQuerySession session(ctx, "photo-counts", args);
    tPhotoArgs p;
    QStringList words;
    if (session.TakeArguments(args, words, [&](const QStringList &a, int &i) {
            return takePhotoFlag(a, i, p, session);
        }) != ExitOk)
        return ExitBadArguments;
    // photo-counts takes options only, so any leftover word is an error.
    if (!words.isEmpty())
        return session.BadArgument(QStringLiteral("takes no words: ") + words.first());
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    const TPlantTable &t = session.Database().Plants();
    TPhotoSources s;
    setUp(s, p);
    QJsonArray counts;
    // The range is fixed at plants 1 to 100, whatever the size of the database. The numbers are
    // not checked with IsValidPlantNo.
    for (int n = 1; n <= 100; ++n) {
        const tPlantPhotos photos = s.SearchPhotoFolders(t, n);
        const int main = static_cast<int>(photos.main.size()), user = static_cast<int>(photos.user.size());
        if (ctx.json)
            counts.append(QJsonObject{{QStringLiteral("plant"), n}, {QStringLiteral("main"), main},
                                      {QStringLiteral("user"), user}, {QStringLiteral("total"), main + user}});
        else
            ctx.out << PhotoCountsTestLine(n, main, user) << "\n";
    }
    // Tallying stops at the smaller of MaxPlantNo and HighIndex; with 5000 and 4800 it covers
    // plants up to 4800.
    const int maxPlant = std::min(t.MaxPlantNo(), t.HighIndex());
    // The totals count each root's folders directly, separately from the per-plant searches above.
    const tPhotoTally mainTally = TallyPhotoRoot(s.MainPhotoPath(), maxPlant);
    const tPhotoTally userTally = TallyPhotoRoot(s.UserPhotoPath(), maxPlant);
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("photo-counts"));
        doc.insert(QStringLiteral("plants"), counts);
        doc.insert(QStringLiteral("mainPhotos"), mainTally.photos);
        doc.insert(QStringLiteral("mainFolders"), mainTally.folders);
        doc.insert(QStringLiteral("userPhotos"), userTally.photos);
        doc.insert(QStringLiteral("userFolders"), userTally.folders);
        WriteJson(ctx, doc);
    } else {
        // The flag tells TallyLine which root the tally is for: true for main, false for user.
        ctx.out << TallyLine(mainTally, true) << "\n" << TallyLine(userTally, false) << "\n";
    }
    return ExitOk;
}
