// The state of the name-based pages as one model: the Names page of the
// Normal Search and the quick pages Genus+Species, Keyword, Common Name,
// Plant Number, Growers and Sounds Like. The windows are views over it; it
// owns the tests those pages plug into a run and does their part of the two
// resets.
#pragma once

#include "core/search/CommonNameSearch.h"
#include "core/search/KeywordSearch.h"
#include "core/search/NamesCriteria.h"
#include "core/search/ComboHistory.h"
#include "core/search/NumberListSearch.h"
#include "core/search/SoundsLike.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TPrompts;
class TSearchRun;

struct tSoundsLikePage {
    TComboHistory NameLike;   // NameLikeBox
    bool Strict = false;      // SModeRadio1; relaxed by default
    bool SXcheck = false;     // "Enable Soundex Check Level"
    QString LevelText = QStringLiteral("3");
    tSoundsLikeResult Result; // lists, captions and codes shown
    int Level = 3;            // the level of the last search ("Level")
    void ClearResults();
};

class TNamesSearchPages {
public:
    TNamesSearchPages();
    ~TNamesSearchPages();

    // --- Names page ------------------------------------------------------------
    TNamesCriteria Names;

    // --- Genus+Species ---------------------------------------------------------
    QString QuickGenus;       // QuickGenusBox text
    TComboHistory QuickSpecies;
    bool IgnoreGenus = false; // "Ignore"
    bool SpeciesStartsWith = false;
    tGenusSpeciesInputs GenusSpeciesInputs() const;

    // --- Keyword and Common Name -------------------------------------------------
    TComboHistory KeyWord;
    TComboHistory Common;
    TComboHistory Botanic;
    tCommonNameInputs CommonFlags; // the enable, Includes/Excludes and "Starts with..." options
    tCommonNameInputs CommonNameInputs() const;

    // --- Number lists ----------------------------------------------------------------
    TComboHistory PlantNumber;
    TComboHistory GrowerNumber;
    QString RememberedPlantNumbers() const;
    QString RememberedGrowerNumbers() const;
    QString DescriptionNumbers; // the last description-number list

    // --- Sounds Like ---------------------------------------------------------------------
    tSoundsLikePage SoundsLike;

    // The tests of the pages plugged into a run, the excess-keyword warnings
    // through prompts (may be null).
    void Attach(TSearchRun &run, TPrompts *prompts);
    // The grower listing and count, once the grower lists exist.
    TGrowerNumberKindTest &Growers();

    // The resets' part in these pages. Both: the keyword, common-name,
    // botanic-name, plant-number and sounds-like texts and the grower list
    // emptied; "Starts with..." and "Ignore" cleared; the common-name and
    // botanic-name tests enabled; the sounds-like results emptied. The
    // selection reset turns the four Enable options of the Names page off;
    // the full reset does "Clear All Lists", empties the saved histories and
    // the remembered plant and grower lists, and turns the four on.
    void Reset(bool full);

private:
    struct tTests;
    std::unique_ptr<tTests> m_tests;
};
