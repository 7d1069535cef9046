// The synthetic database of the benchmarks: any number of plants whose names,
// codes and texts follow the distributions of the sample database. The same
// count always gives the same files (a fixed seed, our own generator).
#include "Tables.h"

#include <QDir>
#include <QSet>

namespace makedb {

namespace {

// A deterministic 64-bit generator: each call advances the state by a fixed odd step and then
// scrambles it with xor-shifts and multiplies, so one seed always yields the same sequence on
// every platform, unlike the C library's rand.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_s(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns 0 to n-1 by taking the remainder; n of zero or less returns 0 without calling
    // next(), so the state does not advance in that case.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // True when a draw from 0-99 falls below percent, e.g. chance(30) for draws 0-29; 0 is never
    // true and 100 is always true.
    bool chance(int percent) { return below(100) < percent; }
    // Draws a uniform position in the list, so the list must not be empty; the caller checks
    // templates and epithets before the first pick.
    template <typename T> const T &pick(const QList<T> &list) { return list.at(below(static_cast<int>(list.size()))); }

private:
    std::uint64_t m_s;
};

// Fixed, so the whole output is a function of plantCount alone.
constexpr std::uint64_t kSeed = 0x504C414E544F5241ull;

// Words for made-up cultivar names.
const QList<QByteArray> kCultivarWords = {
    "Coral",  "Dawn",   "Desert", "Dusky",  "Ember", "Flame",   "Frost",  "Gem",    "Ghost",  "Gold",
    "Harbour", "Jewel", "Lemon",  "Little", "Mallee", "Midnight", "Mist",  "Ochre",  "Pearl",  "Pink",
    "Princess", "Queen", "Red",   "Ridge",  "River", "Ruby",    "Silver", "Snow",   "Spring", "Star",
    "Summer", "Sunset", "Velvet", "Wanderer", "White", "Wild"};

// A sample plant together with its description values, laid out by 0-based position in
// DescriptionFields(), ready to copy into each generated description.
struct Template {
    // Points into src.plants, so a template is only usable while the source is alive and
    // unchanged.
    const PlantRow *row;
    QList<QByteArray> values; // VGdescr field values, in field order
};

} // namespace

// Checks the count, collects templates and epithets from the sample, writes the name and
// description tables side by side, then the side tables, then the two text files. Early failures
// return false at once; after the tables exist, each later step still runs and only folds its
// result into ok.
bool WriteScaleDatabase(const SampleSource &src, int plantCount, const QString &dir, Report &report)
{
    // The range error is reported before the folder is made, so a bad count leaves nothing on
    // disk.
    if (plantCount < 1 || plantCount > 65535) {
        report.error(QStringLiteral("the plant table holds 1 to 65535 plants"));
        return false;
    }
    if (!QDir().mkpath(dir)) {
        report.error(QStringLiteral("%1: cannot make the folder").arg(dir));
        return false;
    }
    // Templates: every sample plant with a good description.
    const QList<DBFFieldDef> descrFields = DescriptionFields();
    // 0-based positions matching Template::values; the TableWriter indices are 1-based, hence the
    // i + 1 when the values are written.
    QHash<QByteArray, int> descrIndex;
    for (int i = 0; i < descrFields.size(); ++i)
        descrIndex.insert(descrFields.at(i).name, i);
    QList<Template> templates;
    QList<QByteArray> epithets;
    QSet<QByteArray> seenEpithet;
    // Plants of the "Exotic" and "Incorrect" genera feed neither list. Epithets are taken from
    // every other plant whose PUNCT_1 has no apostrophe, described or not, first occurrence only,
    // so the list keeps source order and the output stays reproducible.
    for (const PlantRow &p : src.plants) {
        if (p.fields.genus == "Exotic" || p.fields.genus == "Incorrect")
            continue;
        if (!p.fields.punct1.contains('\'') && !seenEpithet.contains(p.fields.species)) {
            seenEpithet.insert(p.fields.species);
            epithets << p.fields.species;
        }
        // Only described plants that are not cross-references become templates.
        if (p.descr != 'Y' || p.xref)
            continue;
        Template t{&p, QList<QByteArray>(descrFields.size())};
        t.values[descrIndex.value("COMMON")] = p.common;
        t.values[descrIndex.value("SYN")] = p.syn;
        // A value starting with '=' is a size class: "=3" goes to the class field as "3", anything
        // else goes whole to the measured field. Empty values are stored too but are skipped when
        // the record is written.
        const auto size = [&](const QByteArray &v, const char *measured, const char *cls) {
            if (v.startsWith('='))
                t.values[descrIndex.value(cls)] = v.mid(1);
            else
                t.values[descrIndex.value(measured)] = v;
        };
        size(p.height, "PL_HT", "C1_1");
        size(p.width, "PL_WI", "C1_2");
        size(p.flLen, "FL_LE", "C3_1");
        size(p.flDiam, "FL_DI", "C3_2");
        // Notes whose field is not a description field are dropped without a report here, unlike
        // the sample writer.
        for (const auto &n : p.notes)
            if (descrIndex.contains(n.first))
                t.values[descrIndex.value(n.first)] = n.second;
        templates << t;
    }
    // The source's own epithet list is appended after the plants' epithets, with the same
    // de-duplication.
    for (const auto &e : src.epithets)
        if (!seenEpithet.contains(e.first)) {
            seenEpithet.insert(e.first);
            epithets << e.first;
        }
    if (templates.isEmpty() || epithets.isEmpty()) {
        report.error(QStringLiteral("the sample source has no plant to model the scale database on"));
        return false;
    }
    // Every letter of box 0x71 except 'I', used below to build random subsets for that box.
    QByteArray allStates;
    for (const CodeItem &c : src.codes)
        if (c.box == 0x71 && c.letter != 'I')
            allStates.append(c.letter);

    // InitAll points the engine's slots at the folder before any table is created, which lets the
    // name and description tables be open at once.
    TDBFEngine engine;
    engine.InitAll(dir);
    Random rnd(kSeed);
    TableWriter names(engine, VGPLNAME, PlantNameFields(), report);
    TableWriter descr(engine, VGDESCR, DescriptionFields(), report);
    if (!names.create(dir) || !descr.create(dir))
        return false;
    const int iPlant = descr.index("PLANT_NO");
    QHash<QByteArray, int> lastOfGenus;
    QList<int> withDescription;
    // Every draw from rnd happens in a fixed order per plant; adding, removing or reordering a
    // draw changes every later plant and all of the side tables.
    for (int n = 1; n <= plantCount; ++n) {
        // The genus and the description texts come from the template, while the species is drawn
        // separately from all the epithets.
        const Template &t = rnd.pick(templates);
        const PlantRow &p = *t.row;
        NameFields f;
        f.genus = p.fields.genus;
        f.species = rnd.pick(epithets);
        char type = '0';
        // Draws 0-9 give a subspecies (10%), 10-12 a variety (3%), 13-20 a cultivar (8%), and the
        // remaining 79% a plain species with type '0'.
        const int kind = rnd.below(100);
        if (kind < 10) {
            f.punct2 = "ssp.";
            f.addName1 = rnd.pick(epithets);
            type = '1';
        } else if (kind < 13) {
            f.punct2 = "var.";
            f.addName1 = rnd.pick(epithets);
            type = '1';
        } else if (kind < 21) {
            f.punct2 = " '";
            // Two cultivar words joined by a space, e.g. "Frost Gem", which the punctuation fields
            // wrap in quotes.
            f.addName1 = rnd.pick(kCultivarWords) + " " + rnd.pick(kCultivarWords);
            f.punct3 = "'";
            type = '2';
        }
        // A subspecies, variety or cultivar points at the latest plain species of its genus;
        // before any exists the base is 0 and BASE_NO stays blank. Each plain species records
        // itself as the latest of its genus.
        const int base = type != '0' ? lastOfGenus.value(f.genus, 0) : 0;
        if (type == '0')
            lastOfGenus.insert(f.genus, n);
        // Only from plant 11 on, with a 2% chance, a cross-reference to 1 + below(n - 1), i.e. 1
        // to n - 1. The && keeps chance() from drawing for the first ten plants.
        const int xref = n > 10 && rnd.chance(2) ? 1 + rnd.below(n - 1) : 0;
        // Cross-references get a description half the time, other plants 93% of the time.
        const bool hasDescr = xref ? rnd.chance(50) : rnd.chance(93);

        names.begin();
        names.putInt("PLANT_NO", n);
        names.put("GENUS", f.genus);
        names.put("SPECIES", f.species);
        names.put("PUNCT_2", f.punct2);
        names.put("ADD_NAME_1", f.addName1);
        names.put("PUNCT_3", f.punct3);
        names.put("NAME_STS", xref ? "2" : "1");
        names.put("NAME_TYPE", QByteArray(1, type));
        names.put("NAME_VAR", "0");
        // One character of the seven-character literal, drawn uniformly by position, so a
        // character that appears more often in it is drawn more often.
        names.put("NAME_PUB", QByteArray(1, "1112103"[rnd.below(7)]));
        if (xref)
            names.putInt("XREF", xref);
        if (base)
            names.putInt("BASE_NO", base);
        names.put("PHOTO", rnd.chance(30) ? "Y" : "N");
        names.put("DESCR", hasDescr ? "Y" : "N");
        names.put("UPD", PlantUpdateDate(n));
        names.write();
        // A plant without a description gets no description record and, because the side tables
        // walk withDescription, no sales, labels or notes either.
        if (!hasDescr)
            continue;

        // The description: the template's texts with its codes varied a little.
        BoxLetters codes = p.codes;
        // 40% of the time box 0x34 becomes a single letter from A to L.
        if (codes.contains(0x34) && rnd.chance(40))
            codes[0x34] = QByteArray(1, static_cast<char>('A' + rnd.below(12)));
        // 30% of the time box 0x37 becomes one letter from A to D, or that letter and the next
        // with D wrapping to A, e.g. first 'D' gives "DA".
        if (codes.contains(0x37) && rnd.chance(30)) {
            const char first = static_cast<char>('A' + rnd.below(4));
            codes[0x37] = rnd.chance(50) ? QByteArray(1, first)
                                         : QByteArray(1, first) + QByteArray(1, static_cast<char>('A' + (first - 'A' + 1) % 4));
        }
        // In 25% of descriptions each state letter is kept with 30% chance; an empty subset leaves
        // the template's own box 0x71.
        if (rnd.chance(25) && !allStates.isEmpty()) {
            QByteArray states;
            for (char c : allStates)
                if (rnd.chance(30))
                    states.append(c);
            if (!states.isEmpty())
                codes[0x71] = states;
        }
        const QMap<QByteArray, QByteArray> codeTexts = CodesFieldTexts(codes);
        descr.begin();
        descr.put(iPlant, QByteArray::number(n));
        // Template values sit in field order, so position i is field i + 1; empty values are
        // skipped and stay blank from begin().
        for (int i = 0; i < t.values.size(); ++i)
            if (!t.values.at(i).isEmpty())
                descr.put(i + 1, t.values.at(i));
        for (auto it = codeTexts.cbegin(); it != codeTexts.cend(); ++it)
            descr.put(descr.index(it.key()), it.value().left(descrFields.at(descr.index(it.key()) - 1).size));
        descr.write();
        withDescription << n;
    }
    // Both results are kept, yet the side tables are still written when either close failed.
    bool ok = names.close();
    ok = descr.close() && ok;

    // Side tables in the same proportions as a society's lists.
    const int growers = 36;
    TableWriter sales(engine, VGPLSALE, SalesFields(), report);
    TableWriter totals(engine, VGSALTOT, SalesTotalFields(), report);
    TableWriter labels(engine, VGLABEL, LabelFields(), report);
    TableWriter notes(engine, VGNOTES, NotesFields(), report);
    TableWriter codes(engine, DES_CODE, DesCodeFields(), report);
    if (!sales.create(dir) || !totals.create(dir) || !labels.create(dir) || !notes.create(dir) || !codes.create(dir))
        return false;
    // These draws continue the same sequence, so the side tables also depend on plantCount.
    for (int n : withDescription) {
        // 12% of described plants get one to three offers; the first price count is always drawn
        // (0-39), the others only 20% of the time, and the per-plant sums go into a single totals
        // record.
        if (rnd.chance(12)) {
            int sum[4] = {0, 0, 0, 0};
            const int offers = 1 + rnd.below(3);
            for (int o = 0; o < offers; ++o) {
                sales.begin();
                sales.putInt("PLANT_NO", n);
                sales.putInt("GROWER_NO", 1 + rnd.below(growers));
                for (int i = 0; i < 4; ++i) {
                    const int count = (i == 0 || rnd.chance(20)) ? rnd.below(40) : 0;
                    sum[i] += count;
                    sales.putInt("PRICE_" + QByteArray::number(i + 1) + "_NO", count);
                }
                sales.write();
            }
            totals.begin();
            totals.putInt("PLANT_NO", n);
            for (int i = 0; i < 4; ++i)
                totals.putInt("PRICE_" + QByteArray::number(i + 1) + "_NO", sum[i]);
            totals.write();
        }
        if (rnd.chance(5)) {
            labels.begin();
            labels.putInt("PLANT_NO", n);
            labels.put("VALID", "Y");
            labels.put("NAME", "Plant " + QByteArray::number(n));
            labels.put("COMMON", "Height: 1-2m  Width: 1m");
            labels.put("DATA_1", "Hardy, flowers in spring.");
            labels.put("DATA_2", "Full sun to part shade, well-drained soil.");
            labels.write();
        }
        // About one described plant in 500 gets a note.
        if (rnd.below(500) == 0) {
            notes.begin();
            notes.putInt("PLANT_NO", n);
            notes.put("VALID", "Y");
            notes.put("UPD", PlantUpdateDate(n));
            notes.putInt("VERSION", 1);
            const QList<QByteArray> pieces = NotesTextPieces("Planted in the front bed; doing well.");
            for (int i = 0; i < 6; ++i)
                notes.put("TEXT_" + QByteArray::number(i + 1), pieces.at(i));
            notes.write();
        }
    }
    // The code table is a straight copy of the sample codes.
    for (const CodeItem &c : src.codes) {
        codes.begin();
        codes.put("C_CODE", c.code);
        codes.put("DESCRIPT", c.text);
        codes.write();
    }
    ok = sales.close() && ok;
    ok = totals.close() && ok;
    ok = labels.close() && ok;
    ok = notes.close() && ok;
    ok = codes.close() && ok;
    // Resets the engine's slots to the folder once every table is closed, as WriteSampleTables
    // does.
    engine.InitAll(dir);

    QList<QByteArray> titles;
    for (int g = 1; g <= growers; ++g)
        titles << "Grower " + QByteArray::number(g);
    // The text files are written even when a table failed; their results join ok.
    ok = WriteGenusFam(src.genusFamilies, dir + "/GenusFam.txt", report) && ok;
    ok = WriteGrowerTitles(titles, dir + "/VGtitles.dat", report) && ok;
    report.notes << QStringLiteral("%1 plants, %2 descriptions").arg(plantCount).arg(withDescription.size());
    return ok;
}

} // namespace makedb
