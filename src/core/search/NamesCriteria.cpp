/*
 * Implements the Names page check lists, the Names test of the full search, the Genus+Species
 * quick test, the found-species list and the clipboard name parser. TNamesCheckList keeps one byte
 * per item plus a running count, which every setter keeps equal to the number of set bytes.
 * TNamesTest::Prepare must run before Match, Failures or Reasons. It sorts the genus list for
 * case-insensitive look-up and decides the genus and family verdicts once per genus, so each plant
 * costs one binary search plus the fragment tests. The kind tests call Prepare or PrepareToLook
 * from the run, then Accept or Reasons for each candidate.
 */
#include "core/search/NamesCriteria.h"

#include "core/db/GenusFamilies.h"
#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/db/PlantTable.h"
#include "core/search/SearchFold.h"

#include <QStringView>

#include <algorithm>

// --- TNamesCheckList -----------------------------------------------------------

void TNamesCheckList::SetItems(const QStringList &items)
{
    m_items = items;
    // One byte per item, and the count is reset with them, so CheckedCount stays equal to the
    // number of set bytes.
    m_checked.assign(static_cast<std::size_t>(items.size()), 0);
    m_checkedCount = 0;
}

bool TNamesCheckList::Checked(int i) const
{
    return i >= 0 && i < Count() && m_checked[static_cast<std::size_t>(i)] != 0;
}

void TNamesCheckList::SetChecked(int i, bool on)
{
    // Returning when the state is unchanged keeps m_checkedCount from counting an item twice; an
    // index out of range is ignored.
    if (i < 0 || i >= Count() || Checked(i) == on)
        return;
    m_checked[static_cast<std::size_t>(i)] = on ? 1 : 0;
    m_checkedCount += on ? 1 : -1;
}

void TNamesCheckList::Toggle(int i) { SetChecked(i, !Checked(i)); }

void TNamesCheckList::ClearAll()
{
    std::fill(m_checked.begin(), m_checked.end(), 0);
    m_checkedCount = 0;
}

void TNamesCheckList::SetAll()
{
    std::fill(m_checked.begin(), m_checked.end(), 1);
    m_checkedCount = Count();
}

void TNamesCheckList::ComplementAll()
{
    for (auto &c : m_checked)
        c = c ? 0 : 1;
    // Every byte flips, so 3 ticked of 10 becomes 7 ticked.
    m_checkedCount = Count() - m_checkedCount;
}

QString TNamesCheckList::CountLabel() const { return QStringLiteral("%1 Selected").arg(m_checkedCount); }

// A linear search: the first item equal without regard to case wins, and -1 comes back for none or
// an empty list.
int TNamesCheckList::IndexOf(const QString &text) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- TNamesCriteria ------------------------------------------------------------

void TNamesCriteria::Fill(const TGenusFamilies &genera)
{
    Genus.SetItems(genera.Genera());
    Family.SetItems(genera.FamilyBox());
    Genus.Exclude = false;
    Family.Exclude = false;
}

void TNamesCriteria::ClearAllLists()
{
    Genus.ClearAll();
    Family.ClearAll();
    Species.ClearAll();
    Synonym.ClearAll();
}

void TNamesCriteria::SetAllEnabled(bool on)
{
    Genus.Enabled = on;
    Family.Enabled = on;
    EnableSpecies = on;
    EnableSynonym = on;
}

// --- TNamesTest ----------------------------------------------------------------

void TNamesTest::Prepare(const TNamesCriteria &criteria, const TGenusFamilies &genera, bool subspFormat)
{
    m_genera = criteria.Genus.Items();
    const int n = static_cast<int>(m_genera.size());

    // Genus look-up without regard to case and without allocating per plant:
    // the list sorted once, searched by comparison. Among equal spellings the
    // first in list order wins, as the list control finds items.
    m_sorted.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m_sorted[static_cast<std::size_t>(i)] = i;
    // A stable sort keeps equal spellings in list order, so lower_bound in genusIndex lands on the
    // first of them.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](int a, int b) {
        return m_genera.at(a).compare(m_genera.at(b), Qt::CaseInsensitive) < 0;
    });

    const TNamesCheckList &g = criteria.Genus;
    const TNamesCheckList &f = criteria.Family;
    // A list takes part only when it is enabled and has at least one tick; with nothing ticked it
    // passes every plant, even under Exclude.
    const bool genusActive = g.Enabled && g.CheckedCount() > 0;
    const bool familyActive = f.Enabled && f.CheckedCount() > 0;
    m_genusOrFamilyActive = genusActive || familyActive;

    const QStringList &families = genera.GenusFamilies();
    m_families = families;
    m_genusExclude = g.Exclude;
    m_familyExclude = f.Exclude;
    m_genusCount = genusActive ? g.CheckedCount() : 0;
    m_familyCount = familyActive ? f.CheckedCount() : 0;
    // The genus and the family tests each decided once per genus of the list.
    m_verdict.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        std::uint8_t failed = 0;
        // The test fails when the tick equals Exclude: an unticked genus under Include, or a
        // ticked genus under Exclude.
        if (genusActive && g.Checked(i) == g.Exclude)
            failed |= nfGenus;
        if (familyActive) {
            // The family of genus i is families.at(i), found in the family list by text; IndexOf
            // gives -1 when there is none, and Checked(-1) is false, so a genus without a listed
            // family counts as being in an unticked family.
            const bool famChecked = i < families.size() && f.Checked(f.IndexOf(families.at(i)));
            if (famChecked == f.Exclude)
                failed |= nfFamily;
        }
        m_verdict[static_cast<std::size_t>(i)] = failed;
    }
    // A genus not in the list counts as unchecked, and so does its family.
    m_unlistedVerdict = static_cast<std::uint8_t>((genusActive && !g.Exclude ? unsigned(nfGenus) : 0u) |
                                                  (familyActive && !f.Exclude ? unsigned(nfFamily) : 0u));

    // The box text is rewritten even when the species test is disabled, so the box always shows
    // the current spelling.
    m_speciesBoxText = SubspeciesFragment(criteria.Species.Text(), subspFormat);
    m_species = criteria.EnableSpecies ? m_speciesBoxText : QString();
    m_synonym = criteria.EnableSynonym ? SubspeciesFragment(criteria.Synonym.Text(), subspFormat) : QString();
    // The fragments are folded once here rather than once per plant.
    m_foldedSpecies = SearchFold(m_species);
    m_foldedSynonym = SearchFold(m_synonym);
}

int TNamesTest::genusIndex(const QString &genus) const
{
    // The comparator must order as the stable_sort above did, or the binary search cannot find the
    // genus.
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), genus, [&](int i, const QString &key) {
        return m_genera.at(i).compare(key, Qt::CaseInsensitive) < 0;
    });
    if (it == m_sorted.end() || m_genera.at(*it).compare(genus, Qt::CaseInsensitive) != 0)
        return -1;
    return *it;
}

unsigned TNamesTest::Failures(const QString &genus, const QString &species, const QString &synonym) const
{
    unsigned failed = 0;
    if (m_genusOrFamilyActive) {
        const int i = genusIndex(genus);
        // The verdicts hold only the genus and family bits; the species and synonym bits are added
        // below.
        failed |= i < 0 ? m_unlistedVerdict : m_verdict[static_cast<std::size_t>(i)];
    }
    // An empty fragment, whether disabled or typed empty, means that test takes no part.
    if (!m_species.isEmpty() && !SearchFoldedContains(species, m_foldedSpecies))
        failed |= nfSpecies;
    if (!m_synonym.isEmpty() && !SearchFoldedContains(synonym, m_foldedSynonym))
        failed |= nfSynonym;
    return failed;
}

QStringList TNamesTest::Reasons(const TPlantTable &plants, int plant) const
{
    QStringList out;
    if (!plants.InTable(plant))
        return {QStringLiteral("Names: no such plant")};
    const tPlantTexts &t = plants.Texts(plant);
    static const QString none;
    // Only plants in the valid plant range have their synonym read; any other plant is tested as
    // having none.
    const QString &synonym = plants.IsValidPlantRange(plant) ? t.Synonym : none;
    const unsigned failed = Failures(t.Genus, t.Species, synonym);
    // The genus index is looked up again to find the family named in the message.
    const int i = genusIndex(t.Genus);
    if (failed & nfGenus)
        out << (m_genusExclude ? QStringLiteral("Genus: %1 is excluded").arg(t.Genus)
                               : QStringLiteral("Genus: %1 is not among the %2 genera ticked").arg(t.Genus).arg(m_genusCount));
    if (failed & nfFamily) {
        // The family is empty for an unlisted genus or when the family list is shorter than the
        // genus list.
        const QString family = i >= 0 && i < m_families.size() ? m_families.at(i) : QString();
        if (family.isEmpty())
            out << QStringLiteral("Family: the genus %1 has no family in the genera list").arg(t.Genus);
        else
            out << (m_familyExclude ? QStringLiteral("Family: %1 is excluded").arg(family)
                                    : QStringLiteral("Family: %1 is not among the %2 families ticked").arg(family).arg(m_familyCount));
    }
    if (failed & nfSpecies)
        out << QStringLiteral("Species: \"%1\" does not contain \"%2\"").arg(t.Species, m_species);
    if (failed & nfSynonym)
        out << (synonym.isEmpty() ? QStringLiteral("Synonym: this plant has none (wanted \"%1\")").arg(m_synonym)
                                  : QStringLiteral("Synonym: \"%1\" does not contain \"%2\"").arg(synonym, m_synonym));
    return out;
}

bool TNamesTest::Match(const TPlantTable &plants, int plant) const
{
    if (!plants.InTable(plant))
        return false;
    const tPlantTexts &t = plants.Texts(plant);
    // The formatted name is Genus + " " + Species and Genus is one word, so
    // the parts before and after the first blank are these two fields.
    static const QString none;
    return MatchTexts(t.Genus, t.Species, plants.IsValidPlantRange(plant) ? t.Synonym : none);
}

// --- Genus+Species -------------------------------------------------------------

void TGenusSpeciesTest::Prepare(const tGenusSpeciesInputs &inputs, bool subspFormat)
{
    m_genus = inputs.Genus;
    m_speciesBoxText = SubspeciesFragment(inputs.Species, subspFormat);
    m_fragment = SearchFold(m_speciesBoxText);
    m_ignore = inputs.Ignore;
    m_startsWith = inputs.StartsWith;
}

bool TGenusSpeciesTest::MatchTexts(const QString &genus, const QString &species) const
{
    // Without Ignore the genus must equal the chosen one exactly, case included.
    if (!m_ignore && genus != m_genus)
        return false;
    // An empty fragment accepts every species of the genus.
    if (m_fragment.isEmpty())
        return true;
    return m_startsWith ? SearchFoldedStartsWith(species, m_fragment) : SearchFoldedContains(species, m_fragment);
}

bool TGenusSpeciesTest::Match(const TPlantTable &plants, int plant) const
{
    if (!plants.InTable(plant))
        return false;
    const tPlantTexts &t = plants.Texts(plant);
    return MatchTexts(t.Genus, t.Species);
}

namespace {

// The name order compares ASCII letters without regard to case.
int compareAsciiNoCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Only a to z are raised to upper case; every other character compares by its code unit,
        // and a shorter prefix sorts first, so "Acac" comes before "Acacia", while "acacia" and
        // "Acacia" compare equal.
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

tFoundSpecies BuildFoundSpecies(const TPlantTable &plants, const QString &genus,
                                const std::function<bool(int plant)> &accept)
{
    tFoundSpecies found;
    const int max = plants.MaxPlantNo();
    int start = 1;
    // Only a first letter from A to Z has a starting position; anything else walks from position
    // 1.
    if (!genus.isEmpty() && genus.at(0) >= u'A' && genus.at(0) <= u'Z') {
        start = plants.LetterIndex()[static_cast<std::size_t>(genus.at(0).unicode() - u'A')];
        // A position outside 1..MaxPlantNo falls back to the start.
        if (start < 1 || start > max)
            start = 1;
    }
    // Positions map to plant numbers through AltNumber, and the walk stops at the first position
    // not in the table. Breaking at the first genus that sorts after the wanted one relies on that
    // order agreeing with compareAsciiNoCase.
    for (int i = start; i <= max && plants.InTable(i); ++i) {
        const int p = plants.At(i).AltNumber;
        if (!plants.IsValidPlantNo(p) || !accept(p))
            continue;
        const int c = compareAsciiNoCase(plants.Texts(p).Genus, genus);
        if (c > 0)
            break;
        if (c == 0)
            found.Species << plants.Texts(p).Species;
    }
    // For example, three species of Acacia give the label "Acacia" species (3).
    found.Label = QStringLiteral("\"%1\" species (%2)").arg(genus).arg(found.Species.size());
    return found;
}

tGenusSpeciesControls GenusSpeciesControls(bool ignore, const QString &speciesText)
{
    tGenusSpeciesControls c;
    c.EnterEnabled = !speciesText.isEmpty();
    c.GenusEnabled = !ignore;
    c.ListVisible = !ignore;
    c.ModeLabelEnabled = !ignore && !speciesText.isEmpty();
    return c;
}

tClipboardName ParseClipboardName(const std::optional<QString> &clipboard, const QStringList &genera,
                                  bool subspFormat)
{
    // Without clipboard text, this text is what the error message quotes.
    QString work = QStringLiteral("Not Text!");
    if (clipboard) {
        work = TrimBoxText(*clipboard);
        // A leading apostrophe is dropped and only the first line is kept.
        if (work.startsWith(u'\''))
            work.remove(0, 1);
        for (qsizetype i = 0; i < work.size(); ++i)
            if (work.at(i) == u'\r' || work.at(i) == u'\n') {
                work.truncate(i);
                break;
            }
        work = TrimBoxText(work);
    }

    // The genus is the text before the first blank; everything after it is the species part.
    const qsizetype space = work.indexOf(u' ');
    const QString genus = TrimBoxText(space < 0 ? work : work.left(space));
    QString rest = space < 0 ? QString() : work.mid(space + 1);

    tClipboardName r;
    for (int i = 0; i < genera.size(); ++i)
        if (genera.at(i).compare(genus, Qt::CaseInsensitive) == 0) {
            r.GenusIndex = i;
            break;
        }
    if (!clipboard || r.GenusIndex < 0) {
        r.GenusIndex = -1;
        r.Message = QStringLiteral("Missing or Invalid Plant Name\r\"%1\"").arg(work);
        return r;
    }
    // Anything from the first tab onward is dropped from the species part.
    const qsizetype tab = rest.indexOf(u'\t');
    if (tab >= 0)
        rest.truncate(tab);
    r.Valid = true;
    r.Species = SubspeciesFormat(TrimBoxText(rest), subspFormat);
    return r;
}

// --- The parts in a run -----------------------------------------------------------

bool TNamesKindTest::Prepare(TSearchRun &run)
{
    PrepareToLook(run);
    // A run shows the fragment as it searched for it, in the current format.
    m_criteria.Species.SetText(m_test.SpeciesBoxText());
    return true;
}

bool TNamesKindTest::PrepareToLook(TSearchRun &run)
{
    TPlantDatabase &db = run.Database();
    m_test.Prepare(m_criteria, db.Genera(), db.SubspeciesFormat());
    return true;
}

bool TNamesKindTest::Accept(TSearchRun &run, const tSearchCandidate &candidate)
{
    return m_test.Match(run.Database().Plants(), candidate.plant);
}

QStringList TNamesKindTest::Reasons(TSearchRun &run, const tSearchCandidate &candidate)
{
    return m_test.Reasons(run.Database().Plants(), candidate.plant);
}

bool TGenusSpeciesKindTest::Prepare(TSearchRun &run)
{
    PrepareToLook(run);
    if (SetSpeciesText)
        SetSpeciesText(m_test.SpeciesBoxText());
    return true;
}

bool TGenusSpeciesKindTest::PrepareToLook(TSearchRun &run)
{
    // Without an Inputs callback the default inputs apply: empty genus and fragment, Ignore and
    // StartsWith off.
    const tGenusSpeciesInputs in = Inputs ? Inputs() : tGenusSpeciesInputs();
    m_test.Prepare(in, run.Database().SubspeciesFormat());
    return true;
}

bool TGenusSpeciesKindTest::Accept(TSearchRun &run, const tSearchCandidate &candidate)
{
    return m_test.Match(run.Database().Plants(), candidate.plant);
}

tFoundSpecies BuildFoundSpecies(TSearchRun &run, const QString &genus)
{
    const TPlantTable &plants = run.Database().Plants();
    const tSearchOptions &o = run.Options();
    // The lambda holds run and o by reference; it is used only during this call.
    return BuildFoundSpecies(plants, genus, [&](int p) {
        if (!run.PassesPlantFilters(p))
            return false;
        if (!o.quickDescr)
            return true;
        int descrNo = 0;
        // Only the description number is read; 0 means the plant has no description and is left
        // out of the list.
        char flag = 'X';
        plants.GetBestDescrNumber(p, o.bestRelated, descrNo, flag);
        return descrNo != 0;
    });
}
