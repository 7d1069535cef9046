/*
 * Loads, saves, checks and resets the notebook preferences held in a tNoteBookSettings, all under
 * one store section. Reading starts from the values already in the struct, which act as the
 * fallback for every missing key, and ends with the range check, so stored values outside their
 * ranges never reach the caller. Writing mirrors reading key for key, except that the Ph# flag and
 * the page limit are written only in some cases. The two fonts share one read/write pair that
 * builds its key names from a short prefix.
 */
#include "core/notebook/NoteBookSettings.h"

#include "core/notebook/NoteBookTOC.h"
#include "core/shell/PrefsStore.h"

namespace {

// Every key this file reads or writes lives in this one section.
const QString kSection = QStringLiteral("NoteBookSettings");

// Each field's current value is the default handed to the store, so a missing key leaves the field
// as it was. Keys are the prefix plus a suffix: "NBF" gives "NBFName", "NBFSize", "NBFColor",
// "NBFItal" and "NBFBold".
void readFont(const TPrefsStore &st, const char *prefix, tFontSpec &f)
{
    const QString p = QLatin1String(prefix);
    f.name = st.ReadString(kSection, p + QStringLiteral("Name"), f.name);
    f.size = st.ReadInteger(kSection, p + QStringLiteral("Size"), f.size);
    f.colour = st.ReadColour(kSection, p + QStringLiteral("Color"), f.colour);
    f.italic = st.ReadBool(kSection, p + QStringLiteral("Ital"), f.italic);
    f.bold = st.ReadBool(kSection, p + QStringLiteral("Bold"), f.bold);
}

// Writes the same five keys that readFont reads, so a font round-trips through the store.
void writeFont(TPrefsStore &st, const char *prefix, const tFontSpec &f)
{
    const QString p = QLatin1String(prefix);
    st.WriteString(kSection, p + QStringLiteral("Name"), f.name);
    st.WriteInteger(kSection, p + QStringLiteral("Size"), f.size);
    st.WriteColour(kSection, p + QStringLiteral("Color"), f.colour);
    st.WriteBool(kSection, p + QStringLiteral("Ital"), f.italic);
    st.WriteBool(kSection, p + QStringLiteral("Bold"), f.bold);
}

// Both bounds are inclusive: inRange(100, 25, 100, 80) gives 100, while inRange(120, 25, 100, 80)
// gives 80.
int inRange(int v, int low, int high, int def) { return v >= low && v <= high ? v : def; }

} // namespace

void CheckNoteBookSettings(tNoteBookSettings &s)
{
    // A default-constructed struct supplies the fallbacks, so a bad value returns to the header's
    // initializer rather than to anything stored.
    const tNoteBookSettings d;
    s.ImageSize = inRange(s.ImageSize, 25, 100, d.ImageSize);
    s.PrintedImageSize = inRange(s.PrintedImageSize, 25, 100, d.PrintedImageSize);
    s.NBThumbSize = inRange(s.NBThumbSize, 100, 400, d.NBThumbSize);
    // Only 0 and 2 are kept; any other anchor, such as 1 or 3, becomes 0.
    s.ThumbAnchor = s.ThumbAnchor == 2 ? 2 : 0;
    s.TBlocation = inRange(s.TBlocation, 0, 3, 0);
    // The page limit is clamped, not reset: 5 becomes 10 and 900 becomes 500.
    s.MaxPages = TNoteBookTOC::ClampMaxPages(s.MaxPages);
    // Both fonts fall back to the contents font's default size and name, so a broken TOC font
    // becomes Courier New 9 rather than its own Tahoma default.
    for (tFontSpec *f : {&s.ContentsFont, &s.TOCFont}) {
        if (f->size <= 0)
            f->size = d.ContentsFont.size;
        // A name made only of spaces counts as empty.
        if (f->name.trimmed().isEmpty())
            f->name = d.ContentsFont.name;
    }
}

void ReadNoteBookSettings(const TPrefsStore &st, tNoteBookSettings &s)
{
    readFont(st, "NBF", s.ContentsFont);
    readFont(st, "NIF", s.TOCFont);
    s.TBlocation = st.ReadInteger(kSection, QStringLiteral("TBlocation"), s.TBlocation);
    s.TBflat = st.ReadBool(kSection, QStringLiteral("TBflat"), s.TBflat);
    s.Wrap = st.ReadBool(kSection, QStringLiteral("Wrap"), s.Wrap);
    s.EvenOdd = st.ReadBool(kSection, QStringLiteral("EvenOdd"), s.EvenOdd);
    s.StayInTOC = st.ReadBool(kSection, QStringLiteral("StayInTOC"), s.StayInTOC);
    s.ShowRefNo = st.ReadBool(kSection, QStringLiteral("ShowRefNo"), s.ShowRefNo);
    s.IncludeImage = st.ReadBool(kSection, QStringLiteral("IncludeImage"), s.IncludeImage);
    s.ImageSize = st.ReadInteger(kSection, QStringLiteral("ImageSize"), s.ImageSize);
    s.PrintedImageSize = st.ReadInteger(kSection, QStringLiteral("PrintedImageSize"), s.PrintedImageSize);
    s.ThumbAnchor = st.ReadInteger(kSection, QStringLiteral("ThumbAnchor"), s.ThumbAnchor);
    s.NBThumbSize = st.ReadInteger(kSection, QStringLiteral("NBThumbSize"), s.NBThumbSize);
    s.LocalLog = st.ReadBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    s.NBPrintAll = st.ReadBool(kSection, QStringLiteral("NBPrintAll"), s.NBPrintAll);
    s.ShowNBthumb = st.ReadBool(kSection, QStringLiteral("ShowNBthumb"), s.ShowNBthumb);
    s.MaxPages = st.ReadInteger(kSection, QStringLiteral("MaxPages"), s.MaxPages);
    // The check runs after every key is read, so raw store values are corrected before the caller
    // sees them.
    CheckNoteBookSettings(s);
}

// Nothing is checked here; the values go out exactly as they are held in s.
void WriteNoteBookSettings(TPrefsStore &st, const tNoteBookSettings &s)
{
    writeFont(st, "NBF", s.ContentsFont);
    writeFont(st, "NIF", s.TOCFont);
    st.WriteInteger(kSection, QStringLiteral("TBlocation"), s.TBlocation);
    st.WriteBool(kSection, QStringLiteral("TBflat"), s.TBflat);
    st.WriteBool(kSection, QStringLiteral("Wrap"), s.Wrap);
    st.WriteBool(kSection, QStringLiteral("EvenOdd"), s.EvenOdd);
    st.WriteBool(kSection, QStringLiteral("StayInTOC"), s.StayInTOC);
    // Written only when on, as the page limit only when not the default.
    if (s.ShowRefNo)
        st.WriteBool(kSection, QStringLiteral("ShowRefNo"), true);
    st.WriteBool(kSection, QStringLiteral("IncludeImage"), s.IncludeImage);
    st.WriteInteger(kSection, QStringLiteral("ImageSize"), s.ImageSize);
    st.WriteInteger(kSection, QStringLiteral("PrintedImageSize"), s.PrintedImageSize);
    st.WriteInteger(kSection, QStringLiteral("ThumbAnchor"), s.ThumbAnchor);
    st.WriteInteger(kSection, QStringLiteral("NBThumbSize"), s.NBThumbSize);
    st.WriteBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    st.WriteBool(kSection, QStringLiteral("NBPrintAll"), s.NBPrintAll);
    st.WriteBool(kSection, QStringLiteral("ShowNBthumb"), s.ShowNBthumb);
    // With the default limit the key is left out, so a later read keeps whatever MaxPages the
    // struct held before that read.
    if (s.MaxPages != TNoteBookTOC::kDefaultMaxPages)
        st.WriteInteger(kSection, QStringLiteral("MaxPages"), s.MaxPages);
}

// Resets only the contents font, the page limit, Wrap, EvenOdd, ShowRefNo and the thumbnail size;
// every other field keeps its value, and the store is not touched.
void RestoreNoteBookDefaults(tNoteBookSettings &s)
{
    s.ContentsFont = tFontSpec{QStringLiteral("Courier New"), 9, false, false, 0};
    s.MaxPages = TNoteBookTOC::kDefaultMaxPages;
    s.Wrap = true;
    s.EvenOdd = true;
    s.ShowRefNo = false;
    s.NBThumbSize = 250;
}
