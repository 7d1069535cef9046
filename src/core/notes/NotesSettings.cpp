/*
 * Moves the notes page's options between a tNotesSettings value and the preferences store, all
 * under one section and key by key. Read takes the window place with the fields' current values as
 * defaults and fixed defaults for everything else, and repairs values that are out of range. Write
 * stores the same keys back. RestoreDefaults changes only fields in memory, so the store sees its
 * values only after a later Write.
 */
#include "core/notes/NotesSettings.h"

#include "core/notes/NotesTemplate.h"
#include "core/shell/PrefsStore.h"

void tNotesSettings::Read(const TPrefsStore &store)
{
    const QString s = Section();
    NotesX = store.ReadInteger(s, QStringLiteral("NotesX"), NotesX);
    NotesY = store.ReadInteger(s, QStringLiteral("NotesY"), NotesY);
    NotesW = store.ReadInteger(s, QStringLiteral("NotesW"), NotesW);
    NotesH = store.ReadInteger(s, QStringLiteral("NotesH"), NotesH);
    TBFlat = store.ReadBool(s, QStringLiteral("TBFlat"), false);
    TabsOn = store.ReadBool(s, QStringLiteral("TabsOn"), true);
    const QString marker = store.ReadString(s, QStringLiteral("TABmarker"), QStringLiteral("."));
    // A marker of any length but one, the empty string included, falls back to '.', so a stored
    // "->" reads as '.'.
    TABmarker = marker.size() == 1 ? marker.at(0) : QLatin1Char('.');
    TabSize = ValidNoteTabSize(store.ReadInteger(s, QStringLiteral("TabSize"), kNoteTabDefault));
    FixedPitch = store.ReadBool(s, QStringLiteral("FixedPitch"), true);
    LocalLog = store.ReadBool(s, QStringLiteral("LocalLog"), false);
    EditMode = store.ReadBool(s, QStringLiteral("EditMode"), false);
    AutoMove = store.ReadBool(s, QStringLiteral("AutoMove"), false);
    AutoUpdate = store.ReadBool(s, QStringLiteral("AutoUpdate"), true);
    OnTop = store.ReadBool(s, QStringLiteral("OnTop"), true);
    Template = store.ReadString(s, QStringLiteral("Template"), DefaultTemplateName());
    // A name made only of blanks counts as unset and gets the default template name; the font name
    // below is handled the same way.
    if (Template.trimmed().isEmpty())
        Template = DefaultTemplateName();
    NotesFName = store.ReadString(s, QStringLiteral("NotesFName"), QStringLiteral("Tahoma"));
    if (NotesFName.trimmed().isEmpty())
        NotesFName = QStringLiteral("Tahoma");
    NotesFSize = store.ReadInteger(s, QStringLiteral("NotesFSize"), 8);
    // An out-of-range size is replaced, not clamped to the nearer bound: a stored 3 or 73 both
    // read as 8.
    if (NotesFSize < 4 || NotesFSize > 72)
        NotesFSize = 8;
    // Only the stored number 3 means bottom, and any other value reads as false; Write stores only
    // 3 or 0, so a round trip keeps just these two.
    ToolBarBottom = store.ReadInteger(s, QStringLiteral("TBlocation"), 0) == 3;
}

void tNotesSettings::Write(TPrefsStore &store) const
{
    const QString s = Section();
    store.WriteInteger(s, QStringLiteral("NotesX"), NotesX);
    store.WriteInteger(s, QStringLiteral("NotesY"), NotesY);
    store.WriteInteger(s, QStringLiteral("NotesW"), NotesW);
    store.WriteInteger(s, QStringLiteral("NotesH"), NotesH);
    store.WriteBool(s, QStringLiteral("TBFlat"), TBFlat);
    store.WriteBool(s, QStringLiteral("TabsOn"), TabsOn);
    // The marker goes out as a one-character string, which passes Read's size check when it is
    // read back.
    store.WriteString(s, QStringLiteral("TABmarker"), QString(TABmarker));
    store.WriteInteger(s, QStringLiteral("TabSize"), TabSize);
    store.WriteBool(s, QStringLiteral("FixedPitch"), FixedPitch);
    store.WriteBool(s, QStringLiteral("LocalLog"), LocalLog);
    store.WriteBool(s, QStringLiteral("EditMode"), EditMode);
    store.WriteBool(s, QStringLiteral("AutoMove"), AutoMove);
    store.WriteBool(s, QStringLiteral("AutoUpdate"), AutoUpdate);
    store.WriteBool(s, QStringLiteral("OnTop"), OnTop);
    store.WriteString(s, QStringLiteral("Template"), Template);
    store.WriteString(s, QStringLiteral("NotesFName"), NotesFName);
    store.WriteInteger(s, QStringLiteral("NotesFSize"), NotesFSize);
    store.WriteInteger(s, QStringLiteral("TBlocation"), ToolBarBottom ? 3 : 0);
}

// The window place, TBFlat, LocalLog, AutoUpdate and ToolBarBottom keep their current values here.
void tNotesSettings::RestoreDefaults()
{
    Template = DefaultTemplateName();
    TabSize = kNoteTabDefault;
    OnTop = true;
    TabsOn = true;
    FixedPitch = true;
    EditMode = false;
    TABmarker = QLatin1Char('.');
    AutoMove = false;
    NotesFName = QStringLiteral("Courier New");
    NotesFSize = 8;
}
