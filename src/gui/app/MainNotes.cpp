// The notes page bound to the main window: docked in the "Notes" tab, fed by
// the Selected Plant page, asked before the program, the database or a
// reset lets go of a changed note.
#include "gui/app/MainUnit.h"

#include "core/dbf/DBFEngine.h"
#include "core/shell/PrefsStore.h"
#include "gui/info/InfoUnit.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/SearchRunView.h"

#include <QAction>
#include <QFileInfo>

void TQRYMainForm::InitNotes()
{
    m_notesForm = new TNotesForm(*m_database, *m_prompts);
    TNotesForm *form = m_notesForm;
    form->LocalLog = [this](const QString &line) { LocalLog(ltNotes, line); };
    m_logSettings.Register(
        ltNotes, {[form] { return form->GetNotesLogMode(); }, [form](bool on) { form->SetNotesLogMode(on); }});
    tNotesHost &host = form->Host();
    host.TabContents = [this](bool has) { TabContents(ModePage(tMainPage::Notes), has); };
    host.ButtonsWithText = [this] { return m_settings.TBtext; };
    host.ProgramFolder = [this] { return m_folders.dataDir; };
    TInfoForm *info = m_search->Info();
    host.AppendToSelectedPlant = [info] { info->AttachNotes(); };
    form->InitialiseNotes(ModePage(tMainPage::Notes));

    tInfoHooks hooks = info->Hooks();
    // The page is shown only where the database has a notes table to keep notes in.
    hooks.SetNotesDisplay = [form](const tPlantInfo &plant) {
        form->SetDisplay(plant.PlantNumber, QFileInfo::exists(DBFPath(VGNOTES)));
    };
    hooks.NotesLines = [form] { return form->NotesLines(); };
    info->SetHooks(hooks);
    connect(m_search, &TSearchRunView::fullResetStarted, form, &TNotesForm::ClearNotes);

    struct TNotesPrefs : TPrefsClient {
        explicit TNotesPrefs(TNotesForm *form) : form(form) {}
        void GetPreferences(const TPrefsStore &store) override { form->GetPreferences(store); }
        void SavePreferences(TPrefsStore &store) override { form->SavePreferences(store); }
        void RestoreDefaults() override { form->RestoreDefaults(); }
        TNotesForm *form;
    };
    m_notesPrefs = std::make_unique<TNotesPrefs>(form);
    SetPrefsClient(pcNotes, m_notesPrefs.get());

    if (QAction *font = Action(QStringLiteral("NotesFont1"))) {
        font->setEnabled(true);
        connect(font, &QAction::triggered, form, &TNotesForm::NotesFontClick);
    }
}

bool TQRYMainForm::NotesSettle(bool cancellable) { return !m_notesForm || m_notesForm->SettleNote(cancellable); }

void TQRYMainForm::NotesClear()
{
    if (m_notesForm)
        m_notesForm->ClearNotes();
    UpdateSearchActions(); // nothing left to print on the page
}

void TQRYMainForm::NotesDatabaseChanged()
{
    // The plant numbers of the note in the box belonged to the database before.
    if (m_notesForm)
        m_notesForm->SetDisplay(0, QFileInfo::exists(DBFPath(VGNOTES)));
}
