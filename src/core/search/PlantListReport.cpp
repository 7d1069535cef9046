/*
 * Builds the "Plant List Generation" lines. It walks plant numbers 1..MaxPlantNo, skips numbers
 * not in use, and writes one tab-separated line for each plant. Each line holds the number, the
 * replacing plant, DescrNo with "*" when dFlag is false, the update date and the name.
 */
#include "core/search/PlantListReport.h"

#include "core/db/PlantDatabase.h"

QStringList PlantListReport(const TPlantDatabase &db)
{
    QStringList lines;
    const TPlantTable &t = db.Plants();
    for (int p = 1; p <= db.MaxPlantNo(); ++p) {
        if (!db.IsValidPlantNo(p))
            continue;
        QString name, update;
        bool dFlag = false, pFlag = false;
        int newPlant = 0;
        db.GetPlantData(p, name, update, dFlag, pFlag, newPlant);
        // Empty unless the plant has a replacement; a newPlant of 42 gives "  42>".
        const QString replaced = db.HasNewPlant(p) ? QStringLiteral("%1>").arg(newPlant, 4) : QString();
        lines << QStringLiteral("%1\t%2\t%3%4\t%5\t%6")
                     .arg(p, 4)
                     .arg(replaced)
                     .arg(t.At(p).DescrNo, 4)
                     .arg(dFlag ? QLatin1Char(' ') : QLatin1Char('*'))
                     .arg(update, name);
    }
    return lines;
}
