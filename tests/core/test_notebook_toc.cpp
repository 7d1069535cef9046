// The notebook's table of contents: adding (full, invalid, present),
// removing with the references renumbered, sorting by column, stepping, the
// changed flag and the texts around the table; the photo rules of its pages.
#include "PlantTableFixture.h"

#include "core/notebook/NoteBookTOC.h"
#include "core/notebook/NoteBookTransfer.h"

#include <gtest/gtest.h>

using planttablefixture::fillPlants;
using planttablefixture::PlantRow;

namespace {

class NoteBookTOCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<PlantRow> rows;
        // Names whose order changes with case: "acacia" sorts before "Banksia"
        // only when case is ignored.
        rows.push_back({3, "Banksia", "integrifolia"});
        rows.push_back({5, "acacia", "pycnantha"});
        rows.push_back({7, "Correa", "alba"});
        for (int p = 10; p < 30; ++p)
            rows.push_back({p, "Eucalyptus", QStringLiteral("sp%1").arg(p)});
        fillPlants(plants, rows);
    }
    QList<int> column(int col) const
    {
        QList<int> out;
        for (int r = 1; r <= toc.PageCount(); ++r)
            out << (col == 0 ? toc.Page(r).plant : toc.Page(r).ref);
        return out;
    }
    TPlantTable plants;
    TNoteBookTOC toc{plants};
};

TEST_F(NoteBookTOCTest, AddTOCPageAnswers)
{
    toc.SetMaxPages(10);
    EXPECT_EQ(toc.AddTOCPage(3), 1);
    EXPECT_EQ(toc.AddTOCPage(5), 2);
    EXPECT_EQ(toc.SelectedRow(), 2);
    EXPECT_TRUE(toc.Changed());
    // Not a plant: -1; numbers the table does not hold at all, too.
    for (int bad : {0, -4, 4, 30, 100000})
        EXPECT_EQ(toc.AddTOCPage(bad), -1) << bad;
    // Present: the last row, nothing added, the selection stays.
    toc.Select(1);
    EXPECT_EQ(toc.AddTOCPage(3), 2);
    EXPECT_EQ(toc.PageCount(), 2);
    EXPECT_EQ(toc.SelectedRow(), 1);
    EXPECT_EQ(toc.Page(2).name, "acacia pycnantha");
    EXPECT_EQ(toc.Cell(2, 0), "    5");
    EXPECT_EQ(toc.Cell(2, 2), "  2");
    EXPECT_EQ(toc.Cell(2, 3), ""); // no photo shown yet
    toc.SetPhotoIndex(2, 4);
    EXPECT_EQ(toc.Cell(2, 3), "  4");
    // Full: 0, tested before anything else.
    for (int p = 10; p < 18; ++p)
        EXPECT_GT(toc.AddTOCPage(p), 0);
    EXPECT_EQ(toc.PageCount(), 10);
    EXPECT_EQ(toc.AddTOCPage(20), 0);
    EXPECT_EQ(toc.AddTOCPage(3), 0);
    EXPECT_EQ(toc.AddTOCPage(-1), 0);
}

TEST_F(NoteBookTOCTest, FullNotebookStopsALoadOnce)
{
    toc.SetMaxPages(10);
    QList<tTOCLine> lines;
    for (int p = 10; p < 22; ++p)
        lines.append({p, 1});
    const tTOCLoadResult r = toc.AddLines(lines);
    EXPECT_EQ(r.added, 10);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(toc.PageCount(), 10);
    EXPECT_EQ(toc.Page(10).plant, 19);
    EXPECT_EQ(toc.Page(10).photo, 1);
}

TEST_F(NoteBookTOCTest, MaxPagesIsClamped)
{
    const struct {
        int in, out;
    } cases[] = {{-1, 10}, {0, 10}, {9, 10}, {10, 10}, {50, 50}, {500, 500}, {501, 500}, {100000, 500}};
    for (const auto &c : cases) {
        toc.SetMaxPages(c.in);
        EXPECT_EQ(toc.GetMaxPages(), c.out) << c.in;
    }
}

TEST_F(NoteBookTOCTest, RemovingRenumbersTheReferencesAbove)
{
    for (int p : {3, 5, 7})
        toc.AddTOCPage(p);
    toc.RemoveTOCPage(2);
    EXPECT_EQ(column(0), (QList<int>{3, 7}));
    EXPECT_EQ(column(2), (QList<int>{1, 2}));
    EXPECT_EQ(toc.EntryCounter(), 2);
    EXPECT_EQ(toc.SelectedRow(), 2); // the row that now has the same index
    EXPECT_TRUE(toc.Changed());
    // The next page gets the next free reference.
    toc.AddTOCPage(10);
    EXPECT_EQ(column(2), (QList<int>{1, 2, 3}));

    // Sorted, references and rows differ: only the references above the removed one move.
    toc.SortByColumn(0);
    toc.SortByColumn(0); // descending: 10, 7, 3 with refs 3, 2, 1
    EXPECT_EQ(column(0), (QList<int>{10, 7, 3}));
    toc.RemoveTOCPage(2); // plant 7, ref 2
    EXPECT_EQ(column(0), (QList<int>{10, 3}));
    EXPECT_EQ(column(2), (QList<int>{2, 1}));
    // Removing the last row selects the new last row.
    toc.RemoveTOCPage(2);
    EXPECT_EQ(toc.SelectedRow(), 1);
}

TEST_F(NoteBookTOCTest, RemovingTheOnlyPageLeavesAnUnchangedEmptyNotebook)
{
    toc.AddTOCPage(3);
    toc.AddTOCPage(5);
    toc.RemoveTOCPage(1);
    toc.RemoveTOCPage(1);
    EXPECT_TRUE(toc.IsEmpty());
    EXPECT_EQ(toc.RowCount(), 1); // the grid keeps an empty row
    EXPECT_EQ(toc.Cell(1, 0), "");
    EXPECT_EQ(toc.EntryCounter(), 0);
    EXPECT_FALSE(toc.Changed());
    toc.RemoveTOCPage(1); // nothing to remove
    EXPECT_EQ(toc.AddTOCPage(7), 1);
    EXPECT_EQ(toc.Page(1).ref, 1);
}

TEST_F(NoteBookTOCTest, SortingByColumns)
{
    for (int p : {7, 3, 5})
        toc.AddTOCPage(p);
    toc.SetChanged(false);
    toc.Select(2);                     // plant 3, ref 2
    EXPECT_FALSE(toc.SortByColumn(3)); // "Ph#" does not sort
    EXPECT_FALSE(toc.Changed());

    const struct {
        int column;
        QList<int> plants;
        QString header;
    } steps[] = {
        {1, {5, 3, 7}, "> P L A N T     N A M E "}, // acacia, Banksia, Correa: case ignored
        {1, {7, 3, 5}, "< P L A N T     N A M E "}, // the same column again reverses
        {0, {3, 5, 7}, "> PLANT# "},                // another column starts ascending
        {2, {7, 3, 5}, "> Ref"},
        {2, {5, 3, 7}, "< Ref"},
    };
    for (const auto &s : steps) {
        EXPECT_TRUE(toc.SortByColumn(s.column));
        EXPECT_EQ(column(0), s.plants) << s.column;
        EXPECT_EQ(toc.Header(s.column), s.header);
        EXPECT_EQ(toc.Page(toc.SelectedRow()).plant, 3) << "the selected page stays selected";
        for (int other = 0; other < 4; ++other) {
            if (other != s.column) {
                EXPECT_EQ(toc.Header(other), TNoteBookTOC::BaseHeader(other));
            }
        }
    }
    EXPECT_TRUE(toc.Changed());
    toc.Clear();
    EXPECT_EQ(toc.Header(2), "Ref");
    EXPECT_FALSE(toc.SortByColumn(0)); // no page, no reference: nothing to sort
}

TEST_F(NoteBookTOCTest, SteppingWrapsOrStops)
{
    for (int p : {3, 5, 7})
        toc.AddTOCPage(p);
    using S = TNoteBookTOC::tStep;
    const struct {
        int from;
        S step;
        bool wrap;
        int row;
        const char *message;
    } cases[] = {
        {2, S::Next, false, 3, ""},
        {3, S::Next, true, 1, ""},
        {3, S::Next, false, 3, "Bottom of List!"},
        {1, S::Prev, true, 3, ""},
        {1, S::Prev, false, 1, "Top of List!"},
        {2, S::First, false, 1, ""},
        {2, S::Last, false, 3, ""},
    };
    for (const auto &c : cases) {
        toc.Select(c.from);
        const auto r = toc.Step(c.step, c.wrap);
        EXPECT_EQ(r.row, c.row) << c.from;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.from;
    }
}

TEST_F(NoteBookTOCTest, TextsAroundTheTable)
{
    EXPECT_EQ(toc.TOCBanner(), "<<< NoteBook TABLE of CONTENTS (TOC) >>>");
    EXPECT_EQ(toc.ContentsBanner(), "<<< NoteBook CONTENTS >>>");
    toc.AddTOCPage(3);
    toc.AddTOCPage(5);
    EXPECT_EQ(toc.TOCBanner(), "<<< NoteBook TABLE of CONTENTS (TOC): 2 Entries >>>");
    EXPECT_EQ(toc.ContentsBanner(), "<<< NoteBook CONTENTS: Page 2 >>>");
    EXPECT_EQ(toc.PageStatus(), "Page 2 of 2");
    EXPECT_EQ(toc.PlantNumbersList(), "3,5");
    EXPECT_EQ(TNoteBookTOC::NoteBookFullMessage(10),
              "SORRY: Your NoteBook is FULL!\r(The NoteBook limit is 10 Pages)\r\r"
              "You will need to remove some existing Pages\rbefore putting more Plants in the NoteBook.");
}

TEST(NoteBookPhotos, FileStatusAndSize)
{
    const struct {
        const char *in, *out;
    } files[] = {
        {"/p/00123aT.jpg", "/p/00123a.jpg"},
        {"/p/00123at.JPG", "/p/00123a.JPG"},
        {"/p/00123a.jpg", "/p/00123a.jpg"},
        {"0012T.jpg", "0012T.jpg"}, // ten characters or fewer
    };
    for (const auto &f : files)
        EXPECT_EQ(NoteBookPhotoFile(QLatin1String(f.in)), QLatin1String(f.out)) << f.in;

    EXPECT_FALSE(IsRelatedPhoto("/p/00123a.jpg", 123));
    EXPECT_TRUE(IsRelatedPhoto("/p/00124a.jpg", 123));
    EXPECT_FALSE(IsRelatedPhoto("/p/abcde.jpg", 123));

    EXPECT_EQ(NoteBookImageStatus(0, 3, 1), "Image 1 of 3+1 Photos");
    EXPECT_EQ(NoteBookImageStatus(0, 0, 0), "No Photos");

    const struct {
        QSize picture, panel;
        int percent;
        QSize out;
    } sizes[] = {
        {{400, 200}, {500, 400}, 80, {400, 200}}, // landscape: width per cent of the panel's width
        {{200, 400}, {500, 600}, 80, {200, 400}}, // portrait: height per cent of the panel's width
        {{200, 400}, {500, 300}, 80, {150, 300}}, // too tall: scaled down to fit
        {{1000, 100}, {500, 400}, 100, {500, 50}}, {{0, 100}, {500, 400}, 80, {}},
    };
    for (const auto &s : sizes)
        EXPECT_EQ(NoteBookImageSize(s.picture, s.panel, s.percent), s.out);
}

} // namespace
