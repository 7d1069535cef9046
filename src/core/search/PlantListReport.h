// PlantListReport: "Plant List Generation", one line per plant in use, in
// number order, for those who keep the plant list by hand: number, the plant
// that replaces it, its description record (marked "*" when that is not a
// good description), the date of its last change and its name.
#pragma once

#include <QStringList>

class TPlantDatabase;

// "%4d\t%s\t%4d%s\t%s\t%s": number, "%4d>" with the replacing plant (else
// empty), DescrNo, " " with a good description or "*", update date, name.
QStringList PlantListReport(const TPlantDatabase &db);
