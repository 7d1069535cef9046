// Photo sources: names, filters, information files, related and base-plant
// photos, folder filter and counts, on small trees made here and on the
// sample photos.
#include "TestSupport.h"
#include "PlantTableFixture.h"

#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/photos/PhotoCounts.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoFinder.h"
#include "core/photos/PhotoInfoText.h"
#include "core/photos/PhotoNames.h"
#include "core/photos/PhotoSizing.h"
#include "core/photos/PhotoSources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A photo tree in a temporary folder: files are created empty unless given.
class PhotoTree {
public:
    PhotoTree() { EXPECT_TRUE(dir.isValid()); }
    QString root() const { return dir.path() + "/"; }
    void add(const QString &relative, const QByteArray &bytes = {})
    {
        const QString full = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(full).path());
        ASSERT_TRUE(writeFile(full, bytes)) << qPrintable(full);
    }
    QStringList names(const QStringList &full) const
    {
        QStringList out;
        for (const QString &f : full)
            out << f.mid(dir.path().size() + 1);
        return out;
    }
    QTemporaryDir dir;
};

QStringList fileNames(const QStringList &full)
{
    QStringList out;
    for (const QString &f : full)
        out << PhotoFileOnly(f);
    return out;
}

} // namespace

TEST(PhotoNames, PlantNumberTypeAndThumbnailOfAName)
{
    struct Case {
        const char *name;
        int plant;
        char type;
        bool thumb;
    } cases[] = {
        {"00123A.jpg", 123, 'A', false},   {"00123at.JPG", 123, 'A', true}, {"00123A1.bmp", 123, 'A', false},
        {"00123f.jpeg", 123, 'F', false},  {"1234A.jpg", 0, '.', false},    {"12a45F.jpg", 0, 'F', false},
        {"0012.jpg", 0, 'J', false},         {"T.jpg", 0, 0, false},          {"00007_.jpg", 7, '_', false},
        {"/a/b.c/00042P.jpg", 42, 'P', false}, {"00042", 42, 0, false},     {"99999PT.bmp", 99999, 'P', true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhotoPlantNumber(QString::fromLatin1(c.name)), c.plant);
        EXPECT_EQ(PhotoTypeLetter(QString::fromLatin1(c.name)), c.type ? QChar(QLatin1Char(c.type)) : QChar());
        EXPECT_EQ(IsThumbnailName(QString::fromLatin1(c.name)), c.thumb);
    }
    EXPECT_EQ(ThumbnailName("/p/x.y/00123a.JPG"), "/p/x.y/00123aT.JPG");
    EXPECT_EQ(PhotoOfThumbnail("/p/00123at.JPG"), "/p/00123a.JPG");
    EXPECT_EQ(ThumbnailName("/p.q/00123a"), "/p.q/00123aT");
    EXPECT_EQ(CreatePhotoFileNames(123), "00123*.jpg;00123*.jpeg;00123*.bmp;");
    EXPECT_EQ(CreatePhotoFileNames(0), "");
    EXPECT_EQ(JoinPhotoPatterns({";a;", "", "b;", ";"}), "a;b");
    EXPECT_EQ(PhotoTypeMeaning('f'), "F  = Flowers");
    EXPECT_EQ(PhotoTypeMeaning('Q'), "");
}

TEST(PhotoNames, TypeMaskAndOrder)
{
    const QStringList photos{"/r/00123Q.jpg", "/r/00123O.jpg", "/r/00123A.jpg", "/r/00123_.jpg",
                             "/r/00123F2.jpg", "/r/00123F1.jpg"};
    QStringList masked = photos;
    EXPECT_EQ(fileNames(FilterPhotoTypes(masked, kAllPhotoTypes)), QStringList{"00123_.jpg"});
    ReorderPhotoNames(masked, kDefaultPhotoOrder);
    // Q stands after O in the default order; within a letter the order found stays.
    EXPECT_EQ(fileNames(masked), (QStringList{"00123A.jpg", "00123F2.jpg", "00123F1.jpg", "00123O.jpg", "00123Q.jpg"}));

    QStringList unmasked = photos;
    EXPECT_TRUE(FilterPhotoTypes(unmasked, QString()).isEmpty()); // an empty mask lets everything through
    EXPECT_EQ(unmasked.size(), photos.size());
    ReorderPhotoNames(unmasked, kDefaultPhotoOrder);
    EXPECT_FALSE(fileNames(unmasked).contains("00123_.jpg")); // dropped by the reordering of a longer list
    QStringList single{"/r/00123_.jpg"};
    ReorderPhotoNames(single, kDefaultPhotoOrder);
    EXPECT_EQ(single.size(), 1); // kept when it is the only one

    QStringList some = photos;
    FilterPhotoTypes(some, CleanPhotoLetters("fq")); // a mask as stored
    EXPECT_EQ(fileNames(some), (QStringList{"00123Q.jpg", "00123F2.jpg", "00123F1.jpg"}));
    EXPECT_EQ(CleanPhotoLetters("aBa-z1"), "ABZ");

    QStringList withThumbs{"/r/00123A.jpg", "/r/00123AT.jpg", "/r/00123at.JPG", "/r/0012T.jpg", "/r/12T"};
    EXPECT_EQ(fileNames(RemoveThumbNails(withThumbs)), (QStringList{"00123AT.jpg", "00123at.JPG", "0012T.jpg"}));
    EXPECT_EQ(fileNames(withThumbs), (QStringList{"00123A.jpg", "12T"})); // five characters or fewer stay
}

TEST(PhotoCourtesy, InformationFiles)
{
    struct Case {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"NAME: Jo Bloggs\nEXTRA: web: example.org\nEXTRA: Taken 2010\n", {"Jo Bloggs", "web: example.org", "Taken 2010"}},
        {"name:   Jo  \r\nextra: one\r\nPlain line\r\nEXTRA: after the stop\r\n", {"Jo", "one"}},
        {"NAME: A\rEXTRA: B", {"A", "B"}},
        {"Jo Bloggs\nEXTRA: x\n", {"???", "x"}},
        {"NAME: \n", {"???"}},      // too short to be a NAME line
        {"NAME: J\nEXTRA: \n", {"J"}}, // and too short an EXTRA line stops the reading
        {"\n", {"???"}},
        {"", {}},                   // an empty file gives no strings at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCourtesy(QByteArray(c.text)), c.expected);
    }

    PhotoTree t;
    t.add("Group/Photographs.txt", "NAME: Group\n");
    t.add("Group/00001A.jpg");
    t.add("Group/00002A.jpg");
    t.add("Group/00002A.txt", "NAME: Own file\nEXTRA: Extra\n");
    t.add("Bare/00003A.jpg");
    t.add("Empty/Photographs.txt", "");
    t.add("Empty/00004A.jpg");
    EXPECT_EQ(GetCourtesy(t.root() + "Group/00001A.jpg"), QStringList{"Group"});
    EXPECT_EQ(GetCourtesy(t.root() + "Group/00002A.jpg"), (QStringList{"Own file", "Extra"}));
    EXPECT_EQ(GetCourtesy(t.root() + "Bare/00003A.jpg"), QStringList{"???"}); // missing
    EXPECT_EQ(GetCourtesy(t.root() + "Empty/00004A.jpg"), QStringList{});   // empty
}

TEST(PhotoFinder, WalksInPathOrderMatchingWithoutRegardToCase)
{
    PhotoTree t;
    for (const char *f : {"b/00001A.jpg", "a/z/00001B.JPG", "a/00001C.jpeg", "a/00001D.bmp", "a/00001E.png",
                          "00001F.jpg", "a/.hidden/00001G.jpg", "A2/00001H.jpg", "a/00002A.jpg"})
        t.add(QString::fromLatin1(f));
    const tFindResult r = FindPhotoFiles(t.root(), " 00001*.jpg ; ;00001*.jpeg;00001*.bmp;");
    EXPECT_EQ(t.names(r.files), (QStringList{"00001F.jpg", "a/00001C.jpeg", "a/00001D.bmp", "a/.hidden/00001G.jpg",
                                             "a/z/00001B.JPG", "A2/00001H.jpg", "b/00001A.jpg"}));
    EXPECT_EQ(r.folders, 6);
    EXPECT_TRUE(FindPhotoFiles(t.root() + "missing", "*.jpg").files.isEmpty());
    EXPECT_EQ(FindPhotoFiles(t.root(), "0000?A.jp*g").files.size(), 2);

    // The folder callback may stop the walk.
    tFindOptions o;
    o.OnFolder = [](int folders, int) { return folders < 3; };
    const tFindResult stopped = FindPhotoFiles(t.root(), "*.jpg", o);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.folders, 3);
}

namespace {

// Plants for the related-photo cases: 10 is the current name; 11 and 12 are
// old names of it; 20 is an old name of 10 too, with an old name (21) of its
// own; 30 is "Genus alpha subsp. beta var. gamma" whose shorter names are 31
// and 32.
void relatedPlants(TPlantTable &t)
{
    planttablefixture::fillPlants(t, {
                               {10, "Acacia", "current"},
                               {11, "Acacia", "older", {}, {}, 10},
                               {12, "Acacia", "oldest", {}, {}, 10},
                               {21, "Acacia", "ancient", {}, {}, 11},
                               {30, "Genus", "alpha subsp. beta var. gamma"},
                               {31, "Genus", "alpha subsp. beta"},
                               {32, "Genus", "alpha"},
                               {40, "Lonely", "plant"},
                           });
}

} // namespace

TEST(PhotoSources, RelatedPlantPatternsByMode)
{
    TPlantTable t;
    relatedPlants(t);
    TPhotoSources s;
    s.SetPhotoMode(pmSpecified);
    EXPECT_EQ(s.PlantPatterns(t, 11), "00011*.jpg;00011*.jpeg;00011*.bmp");
    s.SetPhotoMode(pmLinked); // its new plant and its own old names
    EXPECT_EQ(s.PlantPatterns(t, 11), "00011*.jpg;00011*.jpeg;00011*.bmp;00010*.jpg;00010*.jpeg;00010*.bmp;"
                                      "00021*.jpg;00021*.jpeg;00021*.bmp");
    s.SetPhotoMode(pmRelated); // and the other old names of its new plant
    EXPECT_EQ(s.PlantPatterns(t, 11), "00011*.jpg;00011*.jpeg;00011*.bmp;00010*.jpg;00010*.jpeg;00010*.bmp;"
                                      "00012*.jpg;00012*.jpeg;00012*.bmp;00021*.jpg;00021*.jpeg;00021*.bmp");
    EXPECT_EQ(s.PlantPatterns(t, 10), "00010*.jpg;00010*.jpeg;00010*.bmp;00011*.jpg;00011*.jpeg;00011*.bmp;"
                                      "00012*.jpg;00012*.jpeg;00012*.bmp");
}

TEST(PhotoSources, MainThenUserPhotosWithBasePlantsAndFolderFilter)
{
    TPlantTable t;
    relatedPlants(t);
    PhotoTree main, user;
    main.add("Hills/Photographs.txt", "NAME: Hills Group\n");
    main.add("Hills/00010P.jpg");
    main.add("Hills/00010PT.jpg");
    main.add("Hills/Sub/00012F.jpg");
    main.add("Coast/Photographs.txt", "NAME: Coast Naturalists\nEXTRA: x\n");
    main.add("Coast/00010F.jpg");
    main.add("Coast/00031L.bmp");
    main.add("Coast/00032F.jpg");
    main.add("Coast/00040_.jpg");
    user.add("00010F9.jpg");
    user.add("00010F9T.jpg");
    user.add("00012Z.jpg");

    TPhotoSources s;
    QStringList log;
    s.Log = [&log](const QString &l) { log << l; };
    s.SetPhotoPaths(main.root(), user.root());
    ASSERT_EQ(s.Folders().size(), 2);
    EXPECT_EQ(s.FolderListRows(), (QStringList{"Folder   (Supplier)", "Coast    (Coast Naturalists)",
                                               "Hills    (Hills Group)"}));

    tPlantPhotos p = s.SearchPhotoFolders(t, 10);
    EXPECT_EQ(fileNames(p.main), (QStringList{"00010F.jpg", "00012F.jpg", "00010P.jpg"}));
    EXPECT_EQ(fileNames(p.user), (QStringList{"00010F9.jpg", "00012Z.jpg"}));
    EXPECT_EQ(p.Count(), 5);
    EXPECT_EQ(PhotoFileOnly(p.At(3)), "00010F9.jpg");
    EXPECT_EQ(p.At(5), "");
    EXPECT_EQ(log.first(), "p Enter SearchPhotoFolders (SPF) ...");
    EXPECT_EQ(log.last(), "p End SearchPhotoFolders");

    // Unchecking a contributor folder drops its photos and its subfolders'
    // from the main list only.
    s.SetFolderChecked(1, false); // Hills
    p = s.SearchPhotoFolders(t, 10);
    EXPECT_EQ(fileNames(p.main), QStringList{"00010F.jpg"});
    EXPECT_EQ(p.user.size(), 2);
    s.SetAllFolders(true);

    // Base plants: the shorter names in turn; with "if no others" only until
    // something was found, always with bpAlways, never with bpNever.
    EXPECT_TRUE(s.SetBasePhotos(bpNoOther)); // the first time in the run: show the notice
    EXPECT_FALSE(s.SetBasePhotos(bpAlways));
    s.SetBasePhotos(bpNoOther);
    EXPECT_EQ(fileNames(s.SearchPhotoFolders(t, 30).main), QStringList{"00031L.bmp"});
    s.SetBasePhotos(bpAlways);
    EXPECT_EQ(fileNames(s.SearchPhotoFolders(t, 30).main), (QStringList{"00032F.jpg", "00031L.bmp"}));
    s.SetBasePhotos(bpNever);
    EXPECT_TRUE(s.SearchPhotoFolders(t, 30).main.isEmpty());

    // A single photo of a type outside the default order survives only with
    // an empty mask.
    EXPECT_TRUE(s.SearchPhotoFolders(t, 40).main.isEmpty());
    s.SetTypeMask(QString());
    EXPECT_EQ(fileNames(s.SearchPhotoFolders(t, 40).main), QStringList{"00040_.jpg"});
}

TEST(PhotoCounts, DigitalFlagsAndCrossLinks)
{
    TPlantTable t;
    relatedPlants(t);
    t.At(12).NewNumber = 10;
    t.At(40).BaseNo = 32;
    t.At(31).NewNumber = 500; // beyond the table
    t.Texts(10).Name_Sts = "1";
    t.Texts(11).Name_Sts = "2";
    t.At(10).DescrNo = 7;
    t.At(11).DescrNo = 9;
    t.At(10).APNI_id = 1234;
    t.At(11).ACRA_id = 55;
    PhotoTree main, user;
    main.add("A/00012F.jpg");
    main.add("A/00012FT.jpg");
    main.add("A/00032F.jpg");
    main.add("A/00999F.jpg"); // beyond the table: not counted
    main.add("A/notaphoto.jpg");
    user.add("00021F.jpg");

    TRecordingServices services;
    TPhotoCountHost host;
    tPhotoCountRequest req;
    req.mainRoot = main.root();
    req.userRoot = user.root();
    req.storedDay = req.today = 100;
    EXPECT_FALSE(SetDigitalPhotoCounts(req, t, services, host)); // done today, not asked for
    EXPECT_TRUE(services.pageLines.isEmpty());
    req.requested = true;
    ASSERT_TRUE(SetDigitalPhotoCounts(req, t, services, host));
    EXPECT_EQ(services.pageLines.value(0), "    2  MAIN photos in     2 folders");
    EXPECT_EQ(services.pageLines.value(1), "    1  USER photos in     1 folders");
    EXPECT_EQ(services.pageLines.value(2), "1197: Photo X-Checks Error: Plant   31, NewNumber  500");
    EXPECT_TRUE(services.pageLines.value(3).startsWith("Photos X-Checked in "));
    EXPECT_TRUE(services.logLines.contains("* SetDigitalPhotoCounts processing"));

    std::vector<int> flagged;
    for (int p = 1; p <= t.MaxPlantNo(); ++p)
        if (t.At(p).DigitalFlag)
            flagged.push_back(p);
    // 12 has a photo, so its new plant 10 and 10's other old name 11 share
    // it; 21 (user photo) is an old name of 11; 32 has one and 40 takes it
    // from its base plant.
    EXPECT_EQ(flagged, (std::vector<int>{10, 11, 12, 21, 32, 40}));
    // An old name keeps its own status and description (the copy written after
    // the count must give the table that a build gives); ids it lacks come
    // from its new plant, ids of its own stay.
    EXPECT_EQ(t.GetNameStatus(11), "2");
    EXPECT_EQ(t.At(11).DescrNo, 9);
    EXPECT_EQ(t.At(11).APNI_id, 1234);
    EXPECT_EQ(t.At(11).ACRA_id, 55);
    EXPECT_EQ(t.At(10).ACRA_id, 0);

    // A daily run is due on another day; the next count clears stale flags.
    QFile::remove(main.root() + "A/00032F.jpg");
    req.requested = false;
    req.storedDay = 99;
    ASSERT_TRUE(SetDigitalPhotoCounts(req, t, services, host));
    EXPECT_FALSE(t.At(32).DigitalFlag);
    EXPECT_FALSE(t.At(40).DigitalFlag);
}

TEST(PhotoCounts, ThumbnailChecksAndReportLines)
{
    PhotoTree t;
    t.add("A/00001A.jpg");
    t.add("A/00001AT.jpg");
    t.add("A/00002A.jpg");
    t.add("A/00003AT.jpg"); // its photo is missing
    t.add("A/Readme.jpg");  // no plant number
    EXPECT_EQ(FindPhotoCount(t.root()), 2);
    const tThumbCounts c = GetThumbNailCounts(t.root());
    EXPECT_EQ(c.thumbs, 2);
    EXPECT_EQ(c.mismatched, 1);
    EXPECT_EQ(PhotoFolderCheckLines("Main", "/p/", true, 2, c),
              (QStringList{"---*     2 Main   Photographs in:    /p/",
                           "---*     2 Main   Thumbnails in:     /p/  (xxx 1 Mismatched Photo/Thumb Name(s) xxx)"}));
    const struct {
        int photos, thumbs;
        const char *state;
    } states[] = {{3, 2, "--- Missing Thumbnails ---"}, {1, 2, "+++ Excess Thumbnails +++"}, {2, 2, "Counts Match and OK!"}};
    for (const auto &s : states)
        EXPECT_TRUE(PhotoFolderCheckLines("User", "/u/", false, s.photos, {s.thumbs, 0}).last().endsWith(
            QStringLiteral("(%1)").arg(s.state)))
            << s.state;
    EXPECT_TRUE(PhotoFolderCheckLines("User", "/u/", false, 1, {}).first().startsWith("----     1 User   "));
    EXPECT_EQ(PhotoCountsTestLine(7, 3, 1), "Plant #7    P= 3 U= 1 T= 4");
}

TEST(PhotoInfoText, BuiltAndReadBack)
{
    tPhotoInfoSource s;
    s.plantNo = 10;
    s.plantName = "Acacia current";
    s.filePlantNo = 12;
    s.filePlantName = "Acacia oldest";
    s.courtesy = {"Hills & Dales Group", "web: www.example.org", "Taken 2010", "EMAIL: jo@example.org"};
    s.width = 3000;
    s.height = 2000;
    s.shownWidth = 400;
    s.shownHeight = 267;
    s.file = "/photos/Hills/00012F.jpg";
    s.modified = QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9));
    s.bytes = 2048;
    const QString text = BuildPhotoInfoText(s);
    EXPECT_EQ(text, "PlNo: Plant #10\rPlant: Acacia current\rAltPlant: *Acacia oldest\r"
                    "From: Hills & Dales Group\rweb: www.example.org\rExtra: Taken 2010\rEMAIL: jo@example.org\r"
                    "Size: 3000 x 2000 pixels\rImage: 400 x 267 pixels\rPath: /photos/Hills/\rFile: 00012F.jpg\r"
                    "Date: 05/Mar/2024  @ 14:03:09\rBytes: 2048 Bytes     (2.0KB)");
    const tPhotoInfoFields f = ParsePhotoInfoText(text);
    EXPECT_EQ(f.plantNo, "Plant #10");
    EXPECT_EQ(f.from, "Hills & Dales Group"); // a label shows "&" as it is
    EXPECT_TRUE(f.ShowsAltPlant());
    EXPECT_EQ(f.AltPlantShown(), "* Acacia oldest");
    ASSERT_EQ(f.rows.size(), 2);
    EXPECT_EQ(f.rows.at(0).kind, irWeb);
    EXPECT_EQ(f.rows.at(0).value, "www.example.org");
    EXPECT_EQ(f.rows.at(1).kind, irEmail);
    EXPECT_EQ(f.extras, QStringList{"Taken 2010"});
    EXPECT_EQ(PhotoAspectText(f.size), "1.50");
    EXPECT_EQ(PhotoAspectText("400 x 0 pixels"), "");
    EXPECT_EQ(PhotoInfoWebTarget(f.rows.at(0).value), "http://www.example.org");
    EXPECT_EQ(PhotoInfoWebTarget("a.org"), ""); // 12 characters or fewer do nothing

    // The photo's own plant: the same name, no marker; "???" is no supplier.
    s.filePlantNo = 10;
    s.courtesy = {"???"};
    const tPhotoInfoFields own = ParsePhotoInfoText(BuildPhotoInfoText(s));
    EXPECT_FALSE(own.ShowsAltPlant());
    EXPECT_EQ(own.from, "No Supplier Details");

    // Seven web and e-mail lines fill six rows; unknown keys are ignored.
    const tPhotoInfoFields many =
        ParsePhotoInfoText("web: http://a1.example\rEmail: emailto:b@x.y\rweb: c\rweb: d\rweb: e\rweb: f\rweb: g\rcolour: red\r\r");
    ASSERT_EQ(many.rows.size(), 6);
    EXPECT_EQ(many.rows.at(0).value, "a1.example");
    EXPECT_EQ(many.rows.at(1).value, "b@x.y");
    EXPECT_EQ(many.rows.last().value, "f");
}

// Links from a photo folder's information file: only a web page or one
// plain mail address is ever opened.
TEST(PhotoInfo, LinksOpenOnlyPagesAndOneAddress)
{
    const struct {
        const char *row;
        const char *web;
    } web[] = {
        {"www.example.org.au", "http://www.example.org.au"},
        {"http://www.example.org/plants?id=3#top", "http://www.example.org/plants?id=3#top"},
        {"HTTPS://www.example.org/p", "HTTPS://www.example.org/p"},
        {"www.example.org:8080/photos", "http://www.example.org:8080/photos"},
        {"javascript:alert(1)//http://", ""},
        {"file:///etc/passwd#http://", ""},
        {"smb://server/share", ""},
        {"ftp://ftp.example.org/x", ""},
        {"../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"http://user:secret@www.example.org/", ""},
        {"www.example.org\\share", ""},
        {"www.exa mple.org", ""},
        {"http://", ""},
        {"localhost/index", ""},
        {"a.org", ""}, // 12 characters or fewer
    };
    for (const auto &c : web)
        EXPECT_EQ(PhotoInfoWebTarget(QString::fromLatin1(c.row)), QString::fromLatin1(c.web)) << c.row;

    const struct {
        const char *row;
        const char *to;
    } mail[] = {
        {"grower@example.org", "grower@example.org"},
        {"mailto:first.last+plants@mail.example.org.au", "first.last+plants@mail.example.org.au"},
        {"grower@example.org?bcc=spy@example.net", ""},
        {"mailto:grower@example.org?cc=other@example.net", ""},
        {"grower@example.org,other@example.net", ""},
        {"grower@example.org;other@example.net", ""},
        {"grower%40example.org", ""},
        {"grower@example.org&body=x", ""},
        {"Grower <grower@example.org>", ""},
        {"grower@localhost", ""},
        {"javascript:alert(1)@example.org", ""},
        {"", ""},
    };
    for (const auto &c : mail)
        EXPECT_EQ(PhotoInfoMailTarget(QString::fromLatin1(c.row)), QString::fromLatin1(c.to)) << c.row;
}

TEST(PhotoSizing, LayoutAndSizeSteps)
{
    tPhotoSizeSettings s;
    s.autoSize = true;
    s.ratio = 100;
    s.maxAuto = 1000;
    tPhotoLayout l = PhotoLayout(QSize(3000, 2000), s);
    EXPECT_EQ(l.area, QSize(1000, 1000));
    EXPECT_EQ(l.before, 167);
    EXPECT_EQ(l.after, 166);
    EXPECT_EQ(l.image, QSize(1000, 667));
    s.borderFill = false;
    EXPECT_EQ(PhotoLayout(QSize(3000, 2000), s).area, QSize(1000, 667));
    s.autoSize = false;
    s.fixedSize = 400;
    EXPECT_EQ(PhotoLayout(QSize(2000, 3000), s).area, QSize(267, 400));
    s.borderFill = true;
    l = PhotoLayout(QSize(2000, 3000), s);
    EXPECT_EQ(l.area, QSize(400, 400));
    EXPECT_FALSE(l.vertical);
    EXPECT_EQ(l.before + l.after + l.image.width(), 400);

    QString msg;
    EXPECT_EQ(StepFixedSize(400, 1.5, 700, msg), 600);
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(StepFixedSize(600, 1.5, 700, msg), 700);
    EXPECT_EQ(msg, "Size Over Limit: Set to 700");
    EXPECT_EQ(StepFixedSize(130, 1 / 1.5, 700, msg), 120);
    EXPECT_EQ(msg, "Size Under Limit: Set to 120");
    EXPECT_EQ(StepFixedSize(400, 0.05, 700, msg), 400);
    EXPECT_EQ(StepAutoRatio(50, 1.5, 1000, 900, msg), 75);
    EXPECT_EQ(StepAutoRatio(75, 1.5, 1000, 900, msg), 90); // 1125 pixels would be over 900
    EXPECT_EQ(msg, "Size Over Limit: Set to 90%");
    EXPECT_EQ(PhotoHmax(1080, 60), 1000);
    EXPECT_EQ(PhotoHmax(768, 60), 700);
}

// The size menus' presets: only the pixel sizes that fit the available height.
TEST(PhotoSizing, PresetsFollowTheAvailableHeight)
{
    const struct {
        bool autoMode;
        int hmax;
        QList<int> presets;
    } cases[] = {
        {true, 700, {20, 25, 32, 40, 50, 60, 70, 85, 100}},
        {false, 1000, {200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {false, 900, {200, 300, 400, 500, 600, 700, 800, 900}},
        {false, 700, {200, 300, 400, 500, 600, 700}},
        {false, 600, {200, 250, 300, 350, 400, 450, 500, 550, 600}},
        {false, 500, {200, 250, 300, 350, 400, 450, 500}},
        {false, 400, {200, 250, 300, 350, 400, 450}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SizePresets(c.autoMode, c.hmax), c.presets) << c.autoMode << " " << c.hmax;
    EXPECT_EQ(SizePresetCaption(true, 32), "32%");
    EXPECT_EQ(SizePresetCaption(false, 700), "700 pixels");
    EXPECT_EQ(ManualSizePresets(700), (QList<int>{200, 300, 400, 500, 600}));
    EXPECT_EQ(ManualSizePresets(200), QList<int>{});
}

// The title-bar frame's shadow and the derived shadow of the user frame.
TEST(PhotoSizing, FrameColourScaling)
{
    const struct {
        std::uint32_t colour;
        int percent;
        std::uint32_t scaled;
    } cases[] = {
        {0xD85300, 50, 0x6C2900},  {0xD85300, 0, 0x000000},
        {0x808080, 150, 0xC0C0C0}, {0xF0F0F0, 200, 0xFFFFFF}, // each channel limited to 255
        {0x123456, -5, 0x123456},                             // a negative percentage leaves it
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaleFrameColour(c.colour, c.percent), c.scaled)
            << std::hex << c.colour << " " << std::dec << c.percent;
}

// Resizing keeps the anchor corner; following the main window, a right or
// bottom anchor also takes the main window's growth.
TEST(PhotoSizing, AnchorCorners)
{
    const QRect old(100, 200, 400, 300);
    const struct {
        int stored;
        QPoint resized;  // old window made 500 x 250
        QPoint followed; // main window moved by (50, 10) and grown by (30, 20)
    } cases[] = {
        {0, {100, 200}, {150, 210}}, {1, {0, 200}, {180, 210}},   {2, {100, 250}, {150, 230}},
        {3, {0, 250}, {180, 230}},   {7, {100, 200}, {150, 210}}, // unknown values anchor top left
    };
    for (const auto &c : cases) {
        const tPhotoAnchor a = PhotoAnchorFromInt(c.stored);
        EXPECT_EQ(AnchoredTopLeft(old, QSize(500, 250), a), c.resized) << c.stored;
        EXPECT_EQ(FollowMainWindow(old.topLeft(), a, 50, 10, 30, 20), c.followed) << c.stored;
    }
}

// The sample photos: every type letter, a BMP, a broken JPEG, a photo filed
// under an old name and a cultivar shown with its species' photos.
TEST(SamplePhotos, TypesRelatedAndBasePlants)
{
    const QString app = QStringLiteral(PLANTORA_APP_DIR);
    if (!QFile::exists(app + "/Data/VGplname.dbf") || !QDir(app + "/Photos").exists())
        GTEST_SKIP() << "no sample database";
    QTemporaryDir cache;
    TRecordingServices services;
    TDBFEngine engine;
    TPlantDatabase db(services, engine);
    tPlantDatabaseOptions o;
    o.DatabaseFolder = app + "/Data/";
    o.CacheFolder = cache.path() + "/";
    db.SetOptions(o);
    db.SetDatabaseFolder(o.DatabaseFolder);
    ASSERT_EQ(db.Load(), 0);
    const TPlantTable &t = db.Plants();

    TPhotoSources s;
    s.SetPhotoPaths(app + "/Photos/", app + "/My Photos/");
    ASSERT_GE(s.Folders().size(), 2);
    const QStringList all = FindPhotoFiles(s.MainPhotoPath(), AllPhotosPattern()).files;
    QString letters;
    QMap<int, int> ownFiles;
    for (const QString &f : all) {
        if (IsThumbnailName(f))
            continue;
        letters += PhotoTypeLetter(f);
        ++ownFiles[PhotoPlantNumber(f)];
    }
    for (QChar c : QStringLiteral("ABCDFGHLMPSTX"))
        EXPECT_TRUE(letters.contains(c)) << c.toLatin1();

    // The plant with every letter lists them in display order, its BMP among them.
    const int showcase = PhotoPlantNumber(FindPhotoFiles(s.MainPhotoPath(), "*.bmp").files.value(0));
    ASSERT_GT(showcase, 0);
    const tPlantPhotos shown = s.SearchPhotoFolders(t, showcase);
    QString order;
    for (const QString &f : shown.main)
        if (PhotoPlantNumber(f) == showcase)
            order += PhotoTypeLetter(f);
    QString expected = order;
    std::stable_sort(expected.begin(), expected.end(),
                     [](QChar a, QChar b) { return kDefaultPhotoOrder.indexOf(a) < kDefaultPhotoOrder.indexOf(b); });
    EXPECT_EQ(order, expected);
    EXPECT_GE(order.size(), 13);
    EXPECT_TRUE(std::any_of(shown.main.begin(), shown.main.end(), [](const QString &f) { return f.endsWith(".bmp"); }));

    // An old name's photo is listed with its new plant.
    int related = 0;
    for (auto i = ownFiles.cbegin(); i != ownFiles.cend() && !related; ++i)
        if (t.IsValidPlantNo(i.key()) && t.IsValidPlantNo(t.At(i.key()).NewNumber))
            related = i.key();
    ASSERT_GT(related, 0);
    const int now = t.At(related).NewNumber;
    const QStringList withOld = s.SearchPhotoFolders(t, now).main;
    EXPECT_TRUE(std::any_of(withOld.begin(), withOld.end(),
                            [related](const QString &f) { return PhotoPlantNumber(f) == related; }));
    s.SetPhotoMode(pmSpecified);
    const QStringList ownOnly = s.SearchPhotoFolders(t, now).main;
    EXPECT_FALSE(std::any_of(ownOnly.begin(), ownOnly.end(),
                             [related](const QString &f) { return PhotoPlantNumber(f) == related; }));
    s.SetPhotoMode(pmRelated);

    // A cultivar without photos of its own shows its species' photos.
    int variety = 0;
    for (int p = 1; p <= t.MaxPlantNo() && !variety; ++p) {
        if (!t.IsValidPlantNo(p) || ownFiles.contains(p) || t.At(p).NewNumber || !t.WasPlantNumbers(p).empty())
            continue;
        const QString name = t.GetPlantName(p);
        const qsizetype cut = name.indexOf(" '"); // a cultivar
        if (cut > 0 && ownFiles.contains(t.FindPlantNo(name.left(cut))))
            variety = p;
    }
    ASSERT_GT(variety, 0);
    s.SetBasePhotos(bpNoOther);
    EXPECT_FALSE(s.SearchPhotoFolders(t, variety).main.isEmpty());
    s.SetBasePhotos(bpNever);
    EXPECT_TRUE(s.SearchPhotoFolders(t, variety).main.isEmpty());
}
