/*
 * Owns the kind tests behind the name search pages and ties them to the page fields through
 * callbacks, so each test reads the current box texts when a run prepares it and writes rewritten
 * texts back. Attach registers every test with a run under its search kind; the run keeps pointers
 * into m_tests. Reset empties the texts and flags; a full reset also clears histories and
 * remembered numbers.
 */
#include "core/search/NamesSearchPages.h"

#include "core/search/SearchRun.h"

void tSoundsLikePage::ClearResults()
{
    Result = tSoundsLikeResult();
    // The captions come back after the result is replaced, since a default result carries none.
    Result.GeneraCaption = QStringLiteral("Genera Results");
    Result.SpeciesCaption = QStringLiteral("Species Results");
}

struct TNamesSearchPages::tTests {
    // The Names kind test keeps a reference to the page's criteria, not a copy.
    explicit tTests(TNamesCriteria &names) : names(names) {}
    TNamesKindTest names;
    TGenusSpeciesKindTest genusSpecies;
    TKeywordKindTest keyword;
    TCommonNameKindTest common;
    TPlantNumberKindTest plantNumbers;
    TGrowerNumberKindTest growers;
};

TNamesSearchPages::TNamesSearchPages() : m_tests(std::make_unique<tTests>(Names))
{
    SoundsLike.ClearResults();
    tTests &t = *m_tests;
    // The callbacks capture this and read the fields when they are called, not when they are set.
    t.genusSpecies.Inputs = [this] { return GenusSpeciesInputs(); };
    t.genusSpecies.SetSpeciesText = [this](const QString &s) { QuickSpecies.SetText(s); };
    t.keyword.KeywordText = [this] { return KeyWord.Text(); };
    t.common.Inputs = [this] { return CommonNameInputs(); };
    t.common.SetBotanicText = [this](const QString &s) { Botanic.SetText(s); };
    t.plantNumbers.Text = [this] { return PlantNumber.Text(); };
    t.plantNumbers.SetText = [this](const QString &s) { PlantNumber.SetText(s); };
    t.growers.Text = [this] { return GrowerNumber.Text(); };
    t.growers.SetText = [this](const QString &s) { GrowerNumber.SetText(s); };
}

TNamesSearchPages::~TNamesSearchPages() = default;

tGenusSpeciesInputs TNamesSearchPages::GenusSpeciesInputs() const
{
    return {QuickGenus, QuickSpecies.Text(), IgnoreGenus, SpeciesStartsWith};
}

tCommonNameInputs TNamesSearchPages::CommonNameInputs() const
{
    // The flags are copied first, then the two texts are placed over them.
    tCommonNameInputs in = CommonFlags;
    in.CommonText = Common.Text();
    in.BotanicText = Botanic.Text();
    return in;
}

QString TNamesSearchPages::RememberedPlantNumbers() const { return m_tests->plantNumbers.Remembered; }
QString TNamesSearchPages::RememberedGrowerNumbers() const { return m_tests->growers.Remembered; }

TGrowerNumberKindTest &TNamesSearchPages::Growers() { return m_tests->growers; }

// Only the keyword and common name tests receive prompts.
void TNamesSearchPages::Attach(TSearchRun &run, TPrompts *prompts)
{
    tTests &t = *m_tests;
    t.keyword.Prompts = prompts;
    t.common.Prompts = prompts;
    run.SetKindTest(skNormal, &t.names);
    run.SetKindTest(skGenusSpecies, &t.genusSpecies);
    run.SetKindTest(skKeyword, &t.keyword);
    run.SetKindTest(skCommonName, &t.common);
    run.SetKindTest(skPlantNumber, &t.plantNumbers);
    run.SetKindTest(skGrowers, &t.growers);
}

// Both resets return the genus and family lists to Include; ticks and histories are cleared only
// by a full reset.
void TNamesSearchPages::Reset(bool full)
{
    KeyWord.SetText(QString());
    Common.SetText(QString());
    Botanic.SetText(QString());
    PlantNumber.SetText(QString());
    GrowerNumber.SetText(QString());
    SoundsLike.NameLike.SetText(QString());
    SoundsLike.ClearResults();
    SpeciesStartsWith = false;
    IgnoreGenus = false;
    CommonFlags.CmnEnabled = true;
    CommonFlags.BotEnabled = true;
    Names.Genus.Exclude = false;
    Names.Family.Exclude = false;
    if (full) {
        Names.ClearAllLists();
        KeyWord.ClearHistory();
        Botanic.ClearHistory();
        Common.ClearHistory();
        PlantNumber.ClearHistory();
        GrowerNumber.ClearHistory();
        SoundsLike.NameLike.ClearHistory();
        m_tests->plantNumbers.Remembered.clear();
        m_tests->growers.Remembered.clear();
        Names.SetAllEnabled(true);
    } else {
        // A partial reset leaves the ticks but disables every Names list and both fragments, so
        // the Names page takes no part until enabled again.
        Names.SetAllEnabled(false);
    }
}
