// The main pages of the window and the pages of Quick Searches, as the core
// sees them (the search kind, the run controls and the reset button depend on
// the page that shows). The numbers are the page tags the window gives its
// tabs and the preferences store in the page orders: never renumber them.
#pragma once

#include <cstdint>

enum class tMainPage : int {
    NormalSearch = 0,
    QuickSearches = 1,
    SummaryList = 2,
    SelectedPlant = 3,
    NoteBook = 4,
    Notes = 5,
    LogErrors = 6,
};

enum class tQuickPage : std::uint8_t {
    Basic = 0,
    GenusSpecies = 1,
    Keyword = 2,
    CommonName = 3,
    PlantNumber = 4,
    SoundsLike = 5,
    Growers = 6,
};
