// Keyword and sounds-like searches over the sample database beside the
// program: the keyword search lists exactly the plants whose note fields
// hold the words, read here field by field through GetField.
#include "SampleDbFixture.h"
#include "SearchSet.h"
#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/FieldAccess.h"
#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SoundsLike.h"
#include "core/search/SummaryList.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SampleDbSearch : public SampleDatabaseTest, protected tSearchSet {
protected:
    void SetUpSample() override
    {
        services.health.SetHealthOK();
        StartRun(*db, services);
    }

    // The plants a keyword search must list, in name order: every plant
    // that passes the filters, with a description whose note fields, each
    // stripped of blanks and punctuation and lowered, hold the words as the
    // expression combines them.
    std::vector<int> expected(const QString &expression)
    {
        tKeyTable table;
        ParseKeywords(expression, table);
        std::vector<int> out;
        const TPlantTable &t = db->Plants();
        for (int v = 1; v <= db->MaxPlantNo(); ++v) {
            const int plant = t.At(v).AltNumber;
            if (!run->PassesPlantFilters(plant))
                continue;
            int descr = 0;
            char flag = 'X';
            t.GetBestDescrNumber(plant, true, descr, flag);
            if (descr == 0)
                continue;
            QStringList fields;
            for (const char *name : KeywordFieldNames) {
                QByteArray value;
                GetField(engine, services, VGDESCR, descr, value, QByteArray(name));
                fields << StripKeyPunctuation(QString::fromLatin1(value)).toLower();
            }
            const bool hit = CombineKeys(table, [&](int i) {
                const QString key = table[static_cast<std::size_t>(i)].KeyString.toLower();
                for (const QString &f : fields)
                    if (f.contains(key))
                        return true;
                return false;
            });
            if (hit)
                out.push_back(plant);
        }
        engine.Close(VGDESCR);
        return out;
    }

    std::vector<int> search(const QString &expression)
    {
        TKeywordKindTest kw;
        kw.KeywordText = [&] { return expression; };
        run->SetKindTest(skKeyword, &kw);
        run->RunOrPause(skKeyword);
        run->SetKindTest(skKeyword, nullptr);
        return summary->SummaryPlants();
    }
};

} // namespace

TEST_F(SampleDbSearch, KeywordSearchListsExactlyThePlantsWhoseNotesHoldTheWords)
{
    for (const char *expression : {"banksia", "coastal", "frost", "weed & wa", "coastal ! dunes", "red X white",
                                   "national floral emblem", "seed + gum"}) {
        const std::vector<int> want = expected(expression);
        EXPECT_EQ(search(expression), want) << expression;
    }
    EXPECT_FALSE(expected("coastal").empty());
}

TEST_F(SampleDbSearch, MisspeltGenusIsFoundUnderFair)
{
    // Every genus spelt with another first letter is found under FAIR in
    // relaxed mode, or under GOOD when its code is shared.
    int checked = 0;
    for (const QString &genus : db->Genera().Genera()) {
        if (genus.size() < 4 || genus.at(0) != u'C')
            continue;
        const QString misspelt = u'K' + genus.mid(1);
        const tSoundsLikeResult r = SoundsLikeSearch(*db, services, misspelt, 3, false);
        const int fair = static_cast<int>(r.GeneraLines.indexOf(LikeFairHeading));
        ASSERT_GE(fair, 0) << misspelt.toStdString();
        EXPECT_TRUE(r.GeneraLines.mid(fair).contains(genus)) << misspelt.toStdString();
        const tSoundsLikeResult strict = SoundsLikeSearch(*db, services, misspelt, 3, true);
        EXPECT_FALSE(strict.GeneraLines.contains(genus)) << misspelt.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
