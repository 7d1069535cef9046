// A plant table filled in memory for the name tests of the searches.
#pragma once

#include <utility>

#include "core/db/PlantTable.h"

#include <QString>

#include <vector>

namespace planttablefixture {

struct PlantRow {
    // Rows are written as brace lists that leave out the trailing fields.
    PlantRow(int no, QString genus, QString species, QString common = {}, QString synonym = {}, int newNumber = 0,
             bool descr = true)
        : no(no), genus(std::move(genus)), species(std::move(species)), common(std::move(common)),
          synonym(std::move(synonym)), newNumber(newNumber), descr(descr)
    {
    }
    int no = 0;
    QString genus;
    QString species;
    QString common;
    QString synonym;
    int newNumber = 0;
    bool descr = true;
};

// Plants by number; numbers not given stay unused. Sorted into name order.
inline void fillPlants(TPlantTable &t, const std::vector<PlantRow> &rows)
{
    int max = 0;
    for (const PlantRow &r : rows)
        max = std::max(max, r.no);
    t.InitPlantTable(0, max);
    t.SetMaxPlantNo(max);
    for (const PlantRow &r : rows) {
        tPlantNumbers &n = t.At(r.no);
        n.Number = r.no;
        n.NewNumber = r.newNumber;
        n.DescrFlag = r.descr;
        n.DescrNo = r.descr ? r.no : 0;
        tPlantTexts &x = t.Texts(r.no);
        x.Genus = r.genus;
        x.Species = r.species;
        x.CommonName = r.common;
        x.Synonym = r.synonym;
    }
    t.InvalidateIndexes();
    t.CreateSortedNameList();
}

} // namespace planttablefixture
