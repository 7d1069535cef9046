// The rules that turn the pieces of a VGPLNAME record into a printable plant
// name and a sorting name, and that clean the common names and synonyms.
#pragma once

#include "core/db/PlantTable.h"
#include "core/dbf/DBFCodePage.h"

#include <QString>

// "`" and double quotes become apostrophes, double blanks are reduced; a
// punctuation field that begins with a letter (the hybrid x) gets a blank on
// each side.
QString CleanPunctuation(const QString &text);
// Trims and drops double quotes, apostrophes, "(", "." and "`".
QString StripPunctuation(const QString &text);
// Blanks, brackets and the abbreviations sp., ssp., var. and aff.
QString NormalisePlantName(const QString &text);
// GENUS, the punctuation fields, SPECIES and the additional names assembled
// and normalised.
QString AssemblePlantName(const tVGPLname &rec);
// The species part used for sorting: species, additional names, then the
// first punctuation without its marks.
QString AssembleSortingSpecies(const tVGPLname &rec);
// With subsp true every " ssp. " becomes " subsp. " (ignoring case); with
// subsp false every " subsp. " becomes " ssp. ".
QString SubspeciesFormat(const QString &text, bool subsp);
// The same for a fragment the user typed, read as if it had a blank on each
// side: "ssp. soph" becomes "subsp. soph" and "ssp." alone "subsp.".
QString SubspeciesFragment(const QString &text, bool subsp);
// Common names and synonyms: a blank after . , ; and :, single blanks, the
// subspecies spelling, and a name wholly in round brackets loses them.
QString CleanCommonName(const QString &text, bool subsp);

// Splits an assembled name at its first blank. A name without blank gives an
// empty genus and the whole name as species.
void SplitPlantName(const QString &name, QString &genus, QString &species);
// UPD (YYYYMMDD) with "/" inserted before the seventh and then the fifth character.
QString FormatUpdate(const QString &upd);

// Reads a field's bytes as text in the table's code page; control bytes
// (tabs, line breaks, zero padding) become blanks, so that no name can break
// the line and field structure of the cache files.
QString FieldText(const TDBFCodePage &codePage, QByteArrayView bytes);
