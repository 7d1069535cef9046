/*
 * Writes each plant's block of the plant-information page into a RichPage. The heading part comes
 * from the plant tables: leader line, name, synonyms, common names, family, name history and
 * status line. Then writeBody reads the plant's VGDESCR record section by section and sends the
 * lines through a TSectionWriter, which filters commas, splits long lists and prints each heading
 * once. The block ends with the ACRA id, the update date and the separator. CreateFullData drives
 * this over the leader lines of an input page, honouring pause and stop through a run control and
 * stopping once the output grows past the text limit. writeBody stores the record number in
 * m_descrNo before any field read, because field() uses it.
 */
#include "core/info/DescrWriter.h"

#include "core/db/DescrBoxCodes.h"
#include "core/db/DescrCodes.h"
#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/info/DescrPhrases.h"
#include "core/base/RunControl.h"
#include "core/search/SearchHost.h"
#include "core/search/SummaryList.h"

#include <algorithm>

namespace {

// Only trailing white space is cut, so any leading blanks of a field text stay in the line.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

TDescriptionWriter::TDescriptionWriter(TPlantDatabase &db, const TSummaryList &summary, const TTextMeasure &measure)
    : m_db(db), m_summary(summary), m_measure(&measure)
{
}

void TDescriptionWriter::SetDescrTabs(RichPage &page) const
{
    // Without a tab callback the page keeps its own tab stops.
    if (m_tabs)
        m_tabs(page, DescrTabStops(*m_measure));
}

// Adds the common names of the plant this one was renamed to, unless they already appear
// case-insensitively: "Red gum" plus "red gum" stays "Red gum".
QString TDescriptionWriter::GetCommonNames(int plant) const
{
    const TPlantTable &plants = m_db.Plants();
    if (!plants.InTable(plant))
        return {};
    QString names = plants.GetCommonName(plant);
    const int newPlant = plants.At(plant).NewNumber;
    if (newPlant != 0 && plants.InTable(newPlant)) {
        const QString newNames = plants.GetCommonName(newPlant);
        if (!newNames.isEmpty() && !names.contains(newNames, Qt::CaseInsensitive)) {
            if (!names.isEmpty())
                names += QLatin1String(", ");
            names += newNames;
        }
    }
    return names.trimmed();
}

QString TDescriptionWriter::field(const char *name)
{
    QByteArray value;
    // Naming the record each time costs nothing (the engine keeps it) and
    // does not depend on who read what in between.
    m_db.GetField(VGDESCR, m_descrNo, value, QByteArray(name));
    // Control bytes inside a text would break the line structure of the page.
    return trimRight(m_db.FieldString(VGDESCR, value));
}

// Looks up box items through the database's code texts and passes the database services, so the
// decoder's trace lines follow the full-log switch.
QString TDescriptionWriter::words(std::uint8_t box, const QString &codes)
{
    const TDescrCodes &descrCodes = m_db.DescrCodes();
    const auto itemText = [&descrCodes](std::uint8_t code, char letter) { return descrCodes.ItemText(code, letter); };
    return DecodeBoxWords(itemText, box, codes, &m_db.Services());
}

// Writes one whole block for a plant. A PlantNumber of 0 writes nothing at all, not even the
// leader line.
void TDescriptionWriter::DisplayVGDESCR_Record(RichPage &which, const tPlantInfo &plantIn)
{
    const tPlantInfo thePlant = plantIn; // copied: the caller's record may live on the page's owner
    const int p = thePlant.PlantNumber;
    if (p == 0)
        return;

    // Every section line goes through the database's comma filter, and the item sink set on the
    // writer is handed to each block's section writer.
    TSectionWriter out(which, Style(lsPlain), [this](const QString &text) { return m_db.CommaFilter(text); });
    out.SetItemSink(m_sink);

    // 1, 2: leader line and plant name.
    const char flag = thePlant.DescFlag.isEmpty() ? ' ' : static_cast<char>(thePlant.DescFlag.at(0).unicode());
    which.AppendLine(m_summary.LeaderLine(p, flag), Style(lsLeader));
    QString name, update;
    bool dFlag = false, pFlag = false;
    int newPlant = 0;
    m_db.GetPlantData(p, name, update, dFlag, pFlag, newPlant);
    which.AppendLine(name, Style(lsPlantName));

    // The description record; an unreadable or deleted one counts as none.
    TDBFEngine &engine = m_db.Engine();
    const tDBFcollection *slot = engine.Slot(VGDESCR);
    // The open state is noted before reading, so that at the end the file is closed only if it was
    // not open before this call.
    const bool wasOpen = slot && slot->DBopened;
    bool described = false;
    if (thePlant.Description > 0) {
        const int code = engine.ReadRecord(VGDESCR, thePlant.Description);
        const std::uint8_t *rec = engine.RecordBuffer(VGDESCR);
        // A repeated read of the same record does not look at the file again;
        // the buffer's deletion mark is what counts.
        described = code == 0 && rec && rec[0] != '*';
    }

    // 3: synonyms and common names.
    const bool validPlant = m_db.IsValidPlantRange(p);
    // Synonyms and common names are written only for a plant that has a readable description and a
    // valid plant number.
    if (described && validPlant) {
        const QString syn = m_db.GetSynonym(p).trimmed();
        if (!syn.isEmpty())
            which.AppendLine(QLatin1String("SYN: ") + m_db.CommaFilter(syn), Style(lsSynonym));
        const QString common = GetCommonNames(p);
        if (!common.isEmpty())
            which.AppendLine(QLatin1Char('(') + m_db.CommaFilter(common) + QLatin1Char(')'), Style(lsCommonName));
    }

    // 4: family of the genus.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // The genus is the name up to its first blank, or the whole name when it has none.
    const QString genus = blank >= 0 ? name.left(blank) : name;
    // A genus without a known family ("Exotic", or one missing from
    // GenusFam.txt, reported at start-up) gets no "FAM: ???" line.
    const int genusIndex = m_db.Genera().GenusIndex(genus);
    const QStringList &families = m_db.Genera().GenusFamilies();
    if (validPlant && genusIndex >= 0 && genusIndex < families.size() &&
        families.at(genusIndex) != QLatin1String("???") && !families.at(genusIndex).trimmed().isEmpty())
        which.AppendLine(QLatin1String("FAM: ") + families.at(genusIndex).toUpper(), Style(lsFamily));

    // 5 to 9: name history, status line, an empty line.
    SetDescrTabs(which);
    const int plain = Style(lsPlain);
    if (validPlant) {
        if (newPlant != 0)
            which.AppendLine(QStringLiteral("NOW: #%1 %2").arg(newPlant).arg(m_db.GetPlantName(newPlant)), plain);
        const TPlantTable &plants = m_db.Plants();
        for (int was : plants.WasPlantNumbers(p))
            which.AppendLine(QStringLiteral("WAS: #%1 %2").arg(was).arg(plants.GetPlantName(was)), plain);
    }
    if (m_options.StatusLine)
        which.AppendLine(StatusLabel(*m_measure) + NameStatusLine(thePlant.Name_Sts, thePlant.Name_Type,
                                                                   thePlant.Name_Var, thePlant.Name_Pub),
                         plain);
    // The blank line separates the heading part from the body and is written even when there is no
    // body.
    which.AppendLine(QString(), plain);

    // 10: the body.
    if (described)
        writeBody(out, which, thePlant.Description);
    // Closing comes after the body because writeBody still reads fields from the record.
    if (!wasOpen)
        engine.Close(VGDESCR);

    // 11 to 13.
    const int acra = validPlant ? m_db.GetACRAtaxon(p) : 0;
    if (m_options.WebAccess && acra > 0)
        out.AddSectionLine(QStringLiteral("ACRA_id:"), QString::asprintf("%.*d", 3, acra));
    // Updated goes through the section writer, so an empty update date writes no line.
    out.AddSectionLine(QStringLiteral("Updated:"), update);
    which.AppendLine(DescrSeparatorLine(), plain);
    which.AppendLine(QString(), plain);
}

// Writes the sections of the description record whose headings wants() accepts. The order of the
// AddSectionLine calls is the order of the lines on the page, and a section's heading shows only
// on its first line.
void TDescriptionWriter::writeBody(TSectionWriter &out, RichPage &which, int descrNo)
{
    const int plain = Style(lsPlain);
    m_descrNo = descrNo;
    // With no sections chosen the whole body is written, and only then the size line.
    const bool whole = m_sections.isEmpty();
    // Sizes (measured marked "*", else the cleaned class): from the size
    // table when it covers the record, else read now.
    if (whole) {
        QString height, width;
        // Records past the end of the size table are read directly from the engine.
        if (descrNo <= m_db.SizesTable().Count())
            m_db.GetDescrSizes(descrNo, height, width);
        else
            TDescrSizesTable::ReadDescrSizes(m_db.Engine(), m_db.Services(), descrNo, height, width);
        out.AddLine(QLatin1String("Height:\t") + height + QLatin1String("   Width: ") + width);
    }

    const QString star = QStringLiteral("*");
    const auto note = [&](const QString &heading, const char *fieldName) {
        out.AddSectionLine(heading, field(fieldName), star);
    };
    // The code fields of the sections asked for, each read once.
    QString codes[10];
    bool read[10] = {};
    static const char *const kCodeFields[10] = {"C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "CA", "CB"};
    // Each code field is read from the record on first use and kept, so Flowers and Seasons share
    // a single read of C3.
    const auto code = [&](int i) -> const QString & {
        if (!read[i]) {
            codes[i] = field(kCodeFields[i]);
            read[i] = true;
        }
        return codes[i];
    };
    // Names the indexes into kCodeFields: c2 is "C2", and so on up to cb, which is "CB".
    enum { c2, c3, c4, c5, c6, c7, c8, c9, ca, cb };

    // Form: appearance, note and form words in one line, never split.
    if (wants(QStringLiteral("Form:"))) {
        // The note is filtered only when it has text; FormLineValue marks it with "*".
        QString formNote = field("C2_1").trimmed();
        if (!formNote.isEmpty())
            formNote = m_db.CommaFilter(formNote);
        const QString form = FormLineValue(words(0x22, code(c2)), words(0x23, code(c2)), words(0x24, code(c2)),
                                           formNote, words(0x21, code(c2)));
        // The form line is appended directly instead of through the section writer, so it is never
        // split and does not touch the heading memory. The sink therefore gets the value here on
        // its own.
        which.AppendLine(m_db.CommaFilter(QLatin1String("Form:\t") + form), plain);
        if (m_sink && !form.trimmed().isEmpty())
            m_sink(QStringLiteral("Form:"), ::CommaFilter(form), false);
    }

    const QString flowers = QStringLiteral("Flowers:");
    if (wants(flowers)) {
        QString length = field("FL_LE").trimmed();
        QString diameter = field("FL_DI").trimmed();
        // A size class reads like the plant size classes: "5to10cm" as 5-10cm.
        length =
            length.isEmpty() ? SizeCodeText(field("C3_1").trimmed()) : QLatin1Char('*') + m_db.CommaFilter(length);
        diameter = diameter.isEmpty() ? SizeCodeText(field("C3_2").trimmed())
                                      : QLatin1Char('*') + m_db.CommaFilter(diameter);
        out.AddSectionLine(flowers, FlowerSizesItem(length, diameter));
        out.AddSectionLine(flowers, FlowerColourForm(words(0x34, code(c3)), words(0x33, code(c3)), words(0x38, code(c3))));
        note(flowers, "C3_4");
        note(flowers, "C3_3");
        out.AddSectionLine(flowers, words(0x32, code(c3)));
        note(flowers, "C3_8");
        note(flowers, "C3_5");
        out.AddSectionLine(flowers, words(0x36, code(c3)));
        note(flowers, "C3_6");
    }

    const QString seasons = QStringLiteral("Seasons:");
    if (wants(seasons)) {
        const TDescrCodes &descrCodes = m_db.DescrCodes();
        out.AddSectionLine(seasons, DecodeSeasonData([&descrCodes](std::uint8_t code, char letter) {
                               return descrCodes.ItemText(code, letter);
                           }, code(c3), &m_db.Services()));
        note(seasons, "C3_7");
    }

    if (wants(QStringLiteral("Position:")))
        out.AddSectionLine(QStringLiteral("Position:"), DecodeShadeData(words(0x41, code(c4))));

    const QString location = QStringLiteral("Location:");
    if (wants(location)) {
        note(location, "C4_1");
        out.AddSectionLine(location, OrLastComma(words(0x44, code(c4))));
    }

    // Watering reads the tolerances and the soil kinds too.
    const bool watering = wants(QStringLiteral("Watering:"));
    const QString tolerateHeading = QStringLiteral("Tolerate:");
    const bool tolerateWanted = wants(tolerateHeading);
    // Tolerance words are also looked up when only Watering is asked for, because the estimate
    // needs them; with neither section wanted the box is not decoded.
    const QString tolerate = tolerateWanted || watering ? words(0x45, code(c4)) : QString();
    if (tolerateWanted)
        out.AddSectionLine(tolerateHeading, tolerate);

    if (wants(QStringLiteral("Soils:")))
        out.AddSectionLine(QStringLiteral("Soils:"), OrLastComma(words(0x42, code(c4))));

    const QString soilKindHeading = QStringLiteral("SoilKind:");
    const bool soilKindWanted = wants(soilKindHeading);
    // The same holds for the soil-kind words, which the watering estimate reads as well.
    const QString soilKind = soilKindWanted || watering ? words(0x43, code(c4)) : QString();
    if (soilKindWanted) {
        out.AddSectionLine(soilKindHeading, OrLastComma(soilKind));
        note(soilKindHeading, "C4_3");
        note(soilKindHeading, "C4_5");
    }

    if (wants(QStringLiteral("pH:")))
        out.AddSectionLine(QStringLiteral("pH:"), DecodePHWords(words(0x46, code(c4))));
    if (wants(QStringLiteral("Rainfall:")))
        out.AddSectionLine(QStringLiteral("Rainfall:"), m_options.Rainfall);
    if (watering)
        out.AddSectionLine(QStringLiteral("Watering:"), DecodeWateringWords(words(0x49, code(c4)), tolerate, soilKind));

    const QString uses = QStringLiteral("Uses:");
    if (wants(uses)) {
        out.AddSectionLine(uses, words(0x47, code(c4)));
        note(uses, "C4_7");
        out.AddSectionLine(uses, words(0x48, code(c4)));
    }

    const QString habitat = QStringLiteral("Habitat:");
    if (wants(habitat)) {
        out.AddSectionLine(habitat, words(0x51, code(c5)));
        out.AddSectionLine(habitat, words(0x52, code(c5)));
        note(habitat, "C5_1");
        out.AddSectionLine(habitat, words(0x53, code(c5)));
        note(habitat, "C5_3");
        note(habitat, "C5_4");
    }

    const QString foliage = QStringLiteral("Foliage:");
    if (wants(foliage)) {
        out.AddSectionLine(foliage, words(0x61, code(c6)));
        note(foliage, "C6_1");
        out.AddSectionLine(foliage, words(0x62, code(c6)));
        note(foliage, "C6_2");
        // These five foliage boxes of field C6 each get their own line under the same heading.
        for (std::uint8_t box : {0x63, 0x64, 0x65, 0x66, 0x67})
            out.AddSectionLine(foliage, words(box, code(c6)));
        note(foliage, "C6_5");
    }

    const QString bark = QStringLiteral("Bark:");
    if (wants(bark)) {
        out.AddSectionLine(bark, words(0x68, code(c6)));
        note(bark, "C6_8");
    }

    const QString origin = QStringLiteral("Origin:");
    if (wants(origin)) {
        out.AddSectionLine(origin, words(0x71, code(c7)));
        note(origin, "C8_1");
    }

    const QString other = QStringLiteral("Other:");
    if (wants(other)) {
        // Other gathers boxes from three code fields, C8, C9 and CA, under one heading.
        out.AddSectionLine(other, words(0x88, code(c8)));
        out.AddSectionLine(other, words(0x91, code(c9)));
        note(other, "C9_1");
        out.AddSectionLine(other, words(0xA1, code(ca)));
        note(other, "CA_1");
    }

    const QString warnings = QStringLiteral("Warnings:");
    if (wants(warnings)) {
        out.AddSectionLine(warnings, words(0xB1, code(cb)));
        note(warnings, "CB_1");
        note(warnings, "CB_2");
    }

    const QString food = QStringLiteral("Food:");
    if (wants(food)) {
        out.AddSectionLine(food, words(0xB3, code(cb)));
        note(food, "CB_3");
    }

    const QString propagation = QStringLiteral("Propag'n:");
    if (wants(propagation)) {
        out.AddSectionLine(propagation, words(0x25, code(c2)));
        note(propagation, "C2_5");
    }
}

int TDescriptionWriter::CreateFullData(const RichPage &inPage, RichPage &outPage, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, inPage.LineCount() - 1);
    // One line (the Selected Plant page) is one block at most: nothing to
    // pause or stop, so the run state and the event pump are left alone; a
    // window answers their every change.
    const bool single = last <= first;
    TRunControl local;
    // A single line, or no shared run control, uses a local one, so the caller's run state is left
    // as it was.
    TRunControl &run = m_run && !single ? *m_run : local;
    run.SetRunState(rsRunning);
    // Status panel 5 is cleared at the start and shows the name of each plant while its block is
    // written.
    if (m_host)
        m_host->StatusPanel(5, QString());
    int written = 0;
    for (int i = first; i <= last; ++i) {
        if (!single)
            run.Pump();
        const tPlantInfo plant = m_summary.ExtractLeaderData(inPage.LineText(i));
        // Lines without a plant number (PlantNumber 0) are skipped and not counted.
        if (plant.PlantNumber > 0) {
            if (m_host)
                m_host->StatusPanel(5, plant.PlantName);
            DisplayVGDESCR_Record(outPage, plant);
            ++written;
        }
        if (!single)
            run.WaitWhilePaused();
        // Past the text limit the run is set to stopped, and the block that crossed the limit
        // stays on the page.
        if (outPage.TextLength() > m_textLimit)
            run.SetRunState(rsStopped);
        if (run.IsEnded())
            break;
    }
    // The abort line is written whenever the run ended early, whether by the user or by the text
    // limit.
    if (run.IsEnded())
        outPage.AppendLine(QStringLiteral("Plant Information Generation Aborted"), Style(lsPlain));
    // The run is always left idle, including after a stop.
    run.SetRunState(rsIdle);
    return written;
}
