// Names criteria: the Names page of the Normal Search (genera, families,
// species and synonym fragments) and the Genus+Species quick page (one
// genus, a species fragment, the found-species list, the clipboard name).
//
// The page windows are views over TNamesCriteria; the searches use the
// tests prepared from it once per run.
#pragma once

#include "core/search/CriteriaBoxes.h"
#include "core/search/ComboHistory.h"
#include "core/search/SearchRun.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TGenusFamilies;
class TPlantTable;

// The genus or the family check list with its Include/Exclude and Enable
// options and its "%d Selected" count.
class TNamesCheckList {
public:
    // New items, all unchecked.
    void SetItems(const QStringList &items);
    const QStringList &Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }

    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    void Toggle(int i); // double click
    void ClearAll();    // "Clear" and "Clear All"
    void SetAll();
    void ComplementAll();

    int CheckedCount() const { return m_checkedCount; }
    QString CountLabel() const; // "%d Selected"

    bool Exclude = false; // "Exclude" (else "Include")
    bool Enabled = true;  // "Enable"

    // Picture of a checked item: the exclusion picture while Exclude is on,
    // else the ANY picture.
    int CheckedPicture() const { return Exclude ? cpExclude : cpAny; }

    // Index of an item equal to text without regard to case, -1 if none.
    int IndexOf(const QString &text) const;

private:
    QStringList m_items;
    std::vector<std::uint8_t> m_checked;
    int m_checkedCount = 0;
};

class TNamesCriteria {
public:
    TNamesCheckList Genus;  // GenusBox: the genera in list order
    TNamesCheckList Family; // FamilyBox: each known family once
    TComboHistory Species;  // SpeciesBox
    TComboHistory Synonym;  // SynonymBox
    bool EnableSpecies = true;
    bool EnableSynonym = true;

    // Items from the genera and families (form preparation): all unchecked,
    // Include set for both lists.
    void Fill(const TGenusFamilies &genera);
    // "Clear All Lists": genera and families unchecked, species and synonym
    // texts and histories emptied.
    void ClearAllLists();
    // "Enable All" / "Disable All" (the resets use them too).
    void SetAllEnabled(bool on);
};

// The Names test of the full search, prepared once per run.
class TNamesTest {
public:
    // The species text is rewritten in the subspecies spelling first; the
    // rewritten text belongs back in SpeciesBox (SpeciesBoxText).
    void Prepare(const TNamesCriteria &criteria, const TGenusFamilies &genera, bool subspFormat);
    QString SpeciesBoxText() const { return m_speciesBoxText; }

    // Genus, family, species and synonym tests, each when it takes part.
    bool Match(const TPlantTable &plants, int plant) const;
    // The same over the texts: genus (the formatted name before its first
    // blank), species part (after it) and synonym.
    bool MatchTexts(const QString &genus, const QString &species, const QString &synonym) const
    {
        return Failures(genus, species, synonym) == 0;
    }
    // The tests that fail, as tNamesFailure bits; 0 when the plant passes.
    enum tNamesFailure : unsigned { nfGenus = 1, nfFamily = 2, nfSpecies = 4, nfSynonym = 8 };
    unsigned Failures(const QString &genus, const QString &species, const QString &synonym) const;
    // The failing tests of a plant in words, one line each.
    QStringList Reasons(const TPlantTable &plants, int plant) const;

private:
    int genusIndex(const QString &genus) const;

    QStringList m_genera;
    std::vector<int> m_sorted;            // genus indices sorted without regard to case
    std::vector<std::uint8_t> m_verdict;  // per genus index: the genus and family tests failed (nf bits)
    std::uint8_t m_unlistedVerdict = 0;   // the same for a genus not in the list
    QStringList m_families;               // the family of each genus index
    bool m_genusExclude = false;
    bool m_familyExclude = false;
    int m_genusCount = 0;                 // genera ticked, 0 when the test takes no part
    int m_familyCount = 0;
    bool m_genusOrFamilyActive = false;
    QString m_species;                    // empty: no species test
    QString m_synonym;                    // empty: no synonym test
    QString m_foldedSpecies;              // the two as searches compare them
    QString m_foldedSynonym;
    QString m_speciesBoxText;
};

// --- Genus+Species quick page ------------------------------------------------

struct tGenusSpeciesInputs {
    QString Genus;            // QuickGenusBox
    QString Species;          // QuickSpeciesBox
    bool Ignore = false;      // "Ignore"
    bool StartsWith = false;  // "Starts with..."
};

class TGenusSpeciesTest {
public:
    // The fragment is rewritten in the subspecies spelling (written back to
    // QuickSpeciesBox: SpeciesBoxText) and compared in lower case.
    void Prepare(const tGenusSpeciesInputs &inputs, bool subspFormat);
    QString SpeciesBoxText() const { return m_speciesBoxText; }
    bool Match(const TPlantTable &plants, int plant) const;
    bool MatchTexts(const QString &genus, const QString &species) const;

private:
    QString m_genus;
    QString m_fragment;
    QString m_speciesBoxText;
    bool m_ignore = false;
    bool m_startsWith = false;
};

// The found-species list of a genus: walked in name order from the genus's
// letter, over the plants `accept` lets through (plant filters and, with
// "Quick Searches Require Description", a description).
struct tFoundSpecies {
    QStringList Species;
    QString Label; // ""%s" species (%d)"
};
tFoundSpecies BuildFoundSpecies(const TPlantTable &plants, const QString &genus,
                                const std::function<bool(int plant)> &accept);

// The controls that follow "Ignore" and the species text.
struct tGenusSpeciesControls {
    bool EnterEnabled = false;     // QuickSpeciesEnterButton
    bool GenusEnabled = true;      // QuickGenusBox and ClipBoardNameButton
    bool ListVisible = true;       // the found-species list and its label
    bool ModeLabelEnabled = false; // SpeciesModeLabel "AND"
};
tGenusSpeciesControls GenusSpeciesControls(bool ignore, const QString &speciesText);

// "<== Transfer Valid "Genus species" from Clipboard": nullopt stands for a
// clipboard without text.
struct tClipboardName {
    bool Valid = false;
    int GenusIndex = -1;  // the item of QuickGenusBox to select
    QString Species;      // the text for QuickSpeciesBox
    QString Message;      // "Missing or Invalid Plant Name" and the text in quotes
};
constexpr int ClipboardNameHelpContext = 1002;
tClipboardName ParseClipboardName(const std::optional<QString> &clipboard, const QStringList &genera,
                                  bool subspFormat);

// --- The parts in a run -----------------------------------------------------------

// The Names page in the full test (kind skNormal): the second stage after
// every criteria box and size passed. The species text of the criteria is
// rewritten in the subspecies spelling before each scan.
class TNamesKindTest : public TSearchKindTest {
public:
    explicit TNamesKindTest(TNamesCriteria &criteria) : m_criteria(criteria) {}
    bool Prepare(TSearchRun &run) override;
    bool PrepareToLook(TSearchRun &run) override;
    bool Accept(TSearchRun &run, const tSearchCandidate &candidate) override;
    QStringList Reasons(TSearchRun &run, const tSearchCandidate &candidate) override;

private:
    TNamesCriteria &m_criteria;
    TNamesTest m_test;
};

// The Genus+Species quick page (kind skGenusSpecies).
class TGenusSpeciesKindTest : public TSearchKindTest {
public:
    std::function<tGenusSpeciesInputs()> Inputs;
    std::function<void(const QString &)> SetSpeciesText; // the rewritten QuickSpeciesBox text

    bool Prepare(TSearchRun &run) override;
    bool PrepareToLook(TSearchRun &run) override;
    bool Accept(TSearchRun &run, const tSearchCandidate &candidate) override;

private:
    TGenusSpeciesTest m_test;
};

// The found-species list with the run's plant filters: plants that pass
// them and, with "Quick Searches Require Description", have a description.
tFoundSpecies BuildFoundSpecies(TSearchRun &run, const QString &genus);
