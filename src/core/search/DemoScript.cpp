/*
 * Supplies the texts and random choices a demonstration mode uses to stage searches. Each chooser
 * takes a tDemoRandom called as random(n) and used to index arrays of n entries, so it must give 0
 * to n - 1. Plant picks check a TPlantDatabase for numbers that are valid, have a description and
 * meet the photo and sales filters.
 */
#include "core/search/DemoScript.h"

#include "core/db/PlantDatabase.h"

#include <algorithm>

QString DemoMessage(const QString &text) { return QStringLiteral("Demonstration Mode:-\r") + text; }

QString DemoCaption(tDemoKind kind)
{
    switch (kind) {
    case tDemoKind::CommonName:
        return QStringLiteral("Common Name Search");
    case tDemoKind::PlantNumber:
        return QStringLiteral("Plant Number Search");
    case tDemoKind::GenusSpecies:
        return QStringLiteral("Genus+Species Search");
    case tDemoKind::Basic:
        break;
    }
    return QStringLiteral("Basic Search");
}

QString DemoStopMessage() { return QStringLiteral("Reselect \"File|Demonstration Mode\" \rto Stop Demonstration"); }

QString DemoCommonWords(const tDemoRandom &random)
{
    static const char *const words[] = {
        "",     " Gum", "Myall",          "Myrtle",   "paperbark", "Bottle Brush", "grass",
        "tree", "bush", "leaf OR leaved", "kangaroo", "pig",       "daisy",        "caterpillar food"};
    static const char *const colours[] = {"Blue", "Red", "Grey", "Pink", "White", "Silver"};
    // Picks 0 and 1 get a colour in front: pick 0 gives a colour alone, pick 1 for example "Red
    // Gum".
    const int pick = random(14);
    QString text = QLatin1String(words[pick]);
    if (pick < 2)
        text = QLatin1String(colours[random(6)]) + text;
    return text.trimmed();
}

bool DemoPhotosAvailable(const TPlantDatabase &db)
{
    // Scans every number up to MaxPlantNo and stops at the first valid plant with the digital
    // flag.
    for (int p = 1; p <= db.MaxPlantNo(); ++p)
        if (db.IsValidPlantNo(p) && db.Plants().At(p).DigitalFlag)
            return true;
    return false;
}

int DemoPlantNumber(const TPlantDatabase &db, bool photos, bool salesOnly, const tDemoRandom &random)
{
    // Only numbers ending in 1 are offered and the last 25 never are: with MaxPlantNo 125 the
    // limit is 100, choices is 10 and p runs 1, 11, ..., 91.
    const int limit = db.MaxPlantNo() - 25;
    if (limit <= 1)
        return 0;
    const int choices = (limit - 2) / 10 + 1; // 10k+1 < limit
    // A database without a single fitting plant must not hold the window.
    for (int tries = 0; tries < 20000; ++tries) {
        const int p = 10 * random(choices) + 1;
        // A pick is skipped when invalid, a new plant, without a description, or failing the photo
        // or sales filter; after 20,000 skipped picks the result is 0.
        if (!db.IsValidPlantNo(p) || db.HasNewPlant(p))
            continue;
        const tPlantNumbers &n = db.Plants().At(p);
        if (n.DescrNo <= 0 || (photos && !n.DigitalFlag) || (salesOnly && n.SaleCount <= 0))
            continue;
        return p;
    }
    return 0;
}

QString DemoPlantNumberText(int plant, const tDemoRandom &random)
{
    if (random(2) == 0)
        return QString::number(plant);
    // Half the time a range is shown, ending 4, 9, 14 or 19 past the plant, for example 31..40.
    return QStringLiteral("%1..%2").arg(plant).arg(plant + 4 + 5 * random(4));
}

std::vector<tDemoBoxItem> DemoBasicItems(const tDemoRandom &random)
{
    std::vector<tDemoBoxItem> items;
    static const int forms[] = {2, 3, 4, 5, 6, 8, 16};
    const int form = forms[random(7)];
    items.push_back({0x21, form});
    // Items 3 and 16 of Form go together.
    if (form == 3)
        items.push_back({0x21, 16});
    else if (form == 16)
        items.push_back({0x21, 3});
    // The two picks from box 0x41 may land on the same item.
    items.push_back({0x41, 1 + random(2)});
    items.push_back({0x41, 1 + random(2)});
    items.push_back({0x44, 1 + random(4)});
    items.push_back({0x42, 1 + random(3)});
    items.push_back({0x43, 2 + random(3)});
    const int ph = 1 + random(3);
    items.push_back({0x46, ph});
    // Half the time, when ph is above 1, the item below it is added as well.
    if (random(2) == 0 && ph > 1)
        items.push_back({0x46, ph - 1});
    return items;
}

int DemoPhaseCount(int matches, const tDemoRandom &random)
{
    // One call in three, or with no matches, gives one phase; otherwise 1 + min(5, r) for r below
    // matches, so at most 6 and at most matches.
    if (random(3) == 0 || matches <= 0)
        return 1;
    return 1 + std::min(5, random(matches));
}

QString DemoStepText(int phases)
{
    // Three phases give "Step Down List . . .".
    return QStringLiteral("Step Down List") + QString(QStringLiteral(" .")).repeated(phases);
}
