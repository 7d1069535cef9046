// DemoScript: the choices of the self-running demonstration, apart from the
// window that plays them. Every choice takes its random numbers from the
// generator given, so a test can repeat a demonstration exactly.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TPlantDatabase;

// One random number in 0..n-1.
using tDemoRandom = std::function<int(int n)>;

enum class tDemoKind : std::uint8_t { CommonName = 0, PlantNumber = 1, GenusSpecies = 2, Basic = 3 };

// "Demonstration Mode:-" and a line break before the kind's caption.
QString DemoMessage(const QString &text);
QString DemoCaption(tDemoKind kind); // "Common Name Search", ...
QString DemoStopMessage();           // how to end the demonstration

// The words typed into the common-name box: one of fourteen entries; the
// empty word and " Gum" take a colour first; trimmed.
QString DemoCommonWords(const tDemoRandom &random);

// Whether any plant has a digital photograph. Until the photo counts are
// made none has, and a demonstration that asked for photographs would never
// find a plant: it then asks for none.
bool DemoPhotosAvailable(const TPlantDatabase &db);

// A plant number 10k+1 below MaxPlantNo-25 that is in use, not replaced,
// with a description and (when photos) a digital photograph, and sales when
// salesOnly; 0 when the database has none (after a bounded number of draws).
int DemoPlantNumber(const TPlantDatabase &db, bool photos, bool salesOnly, const tDemoRandom &random);
// The number, or in half the cases the range "n..n+4+5j" (j 0..3).
QString DemoPlantNumberText(int plant, const tDemoRandom &random);

// One item of a Basic box: the box code and the item number.
struct tDemoBoxItem {
    std::uint8_t code = 0;
    int item = 0;
};
// The items the Basic demonstration sets, in order.
std::vector<tDemoBoxItem> DemoBasicItems(const tDemoRandom &random);

// The phases of stepping down the list: 1 + min(5, a number below the
// match count), or 1 in one case of three.
int DemoPhaseCount(int matches, const tDemoRandom &random);
// "Step Down List" with n times " .".
QString DemoStepText(int phases);
