// The main window's side of the tile home screen: the screen made at
// start-up, when it is shown (start-up, resets, a refused close, "Tiled
// Home" and its override), what a chosen tile opens, the "Tiled Interface Mode..."
// entries, and the screen's preferences and log flag.
#include "gui/app/MainUnit.h"

#include "core/tiles/TileScreen.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/MsgPanel.h"
#include "gui/help/TipsForm.h"
#include "gui/support/FontNameDialog.h"
#include "gui/tiles/TileForm.h"

#include <QAction>
#include <QTabWidget>

// Makes the tile screen once and wires it to the window. The hooks lend it the window's services,
// its finished signal goes to tileChosen, and its log flag and preferences are registered. The
// home actions, the search's reset and the end of start-up each ask ShowTileform to show it. It
// connects to m_search, so it must run after InitSearch; the constructor's order of Init calls
// gives that.
void TQRYMainForm::InitTiles()
{
    m_tileForm = new TTileForm(*m_prompts, m_appVersion, this);
    TTileForm *tiles = m_tileForm;
    tTileHooks hooks;
    hooks.HelpFileExists = [this] { return HelpFileExists(); };
    // The dictionaries tile is offered only while the menu entry exists, is enabled and is
    // visible.
    hooks.DictionariesEnabled = [this] {
        QAction *a = Action(QStringLiteral("OfflineDictionaries1"));
        return a && a->isEnabled() && a->isVisible();
    };
    hooks.LocalLog = [this](const QString &line) { LocalLog(ltTile, line); };
    hooks.ProcessMessage = [this](const QString &text) { ShowProcessMessage(mkInformation, clMsgGreen, text); };
    // Returns false and leaves face as it was when there is no dialog, the dialog is cancelled or
    // no name is chosen. Only on true does face hold the new name.
    hooks.ChooseFontName = [this](const QString &title, QString &face) {
        TFontNameDialog *dialog = FontNameDialog();
        if (!dialog)
            return false;
        dialog->SetTitle(title);
        if (!dialog->Execute(face, false, 10, 8, tFontTypes::Both) || dialog->FontName().isEmpty())
            return false;
        face = dialog->FontName();
        return true;
    };
    hooks.MinimizeProgram = [this] { showMinimized(); };
    // Closing the screen shows the main window where the screen was.
    hooks.FormMoved = [this](const QRect &client) {
        // Moves the window by the offset between the two top-left corners. For example, a screen
        // client at (120,80) and a window geometry at (100,60) move the window by (20,20); a zero
        // offset skips the move.
        const QPoint by = client.topLeft() - geometry().topLeft();
        if (!by.isNull())
            move(pos() + by);
    };
    tiles->SetHooks(hooks);
    connect(tiles, &QDialog::finished, this, &TQRYMainForm::tileChosen);
    m_logSettings.Register(
        ltTile, {[tiles] { return tiles->GetTileLogMode(); }, [tiles](bool on) { tiles->SetTileLogMode(on); }});

    // Passes the preference store's calls on to the tile form. After a load it re-applies the
    // tiled interface, so the home button follows the loaded settings.
    struct TTilePrefs : TPrefsClient {
        TTilePrefs(TQRYMainForm *main, TTileForm *form) : main(main), form(form) {}
        void GetPreferences(const TPrefsStore &store) override
        {
            form->GetPreferences(store);
            main->applyTiledInterface();
        }
        void SavePreferences(TPrefsStore &store) override { form->SavePreferences(store); }
        void RestoreDefaults() override { form->RestoreDefaults(); }
        TQRYMainForm *main;
        TTileForm *form;
    };
    // The window owns the client, so the pointer given to SetPrefsClient stays valid as long as
    // the window lives.
    m_tilePrefs = std::make_unique<TTilePrefs>(this, tiles);
    SetPrefsClient(pcTile, m_tilePrefs.get());

    // The plain home button respects the TiledIface setting; "TiledHome1" below forces the screen
    // and a full reset even when the interface is off.
    if (QAction *home = Action(QStringLiteral("TiledHomeButton"))) {
        home->setEnabled(true);
        connect(home, &QAction::triggered, this, [this] { tiledHome(false); });
    }
    if (QAction *forced = Action(QStringLiteral("TiledHome1"))) {
        forced->setEnabled(true);
        connect(forced, &QAction::triggered, this, [this] { tiledHome(true); });
    }
    if (QAction *enable = Action(QStringLiteral("TiledIface1")))
        connect(enable, &QAction::toggled, this, &TQRYMainForm::applyTiledInterface);
    // A full reset asks for Full, and a selection reset asks for Any; resets started by tiledHome
    // are silenced by m_tileResetQuiet.
    connect(m_search, &TSearchRunView::resetFinished, this,
            [this](bool full) { ShowTileform(full ? tTileRequest::Full : tTileRequest::Any); });
    connect(this, &TQRYMainForm::startupFinished, this, [this] {
        if (!m_closing)
            ShowTileform(tTileRequest::Start);
    });
    // Sets the home button's first visibility from the settings as they stand.
    applyTiledInterface();
}

void TQRYMainForm::applyTiledInterface()
{
    // "Tiled Home" is there only while the tiled interface is enabled.
    if (QAction *home = Action(QStringLiteral("TiledHomeButton")))
        home->setVisible(m_settings.TiledIface);
    UpdateResetButton();
}

void TQRYMainForm::tiledHome(bool forced)
{
    // Does nothing without a search, while a run is active, or, when not forced, while the tiled
    // interface is off.
    if (!m_search || m_search->RunActive() || (!forced && !m_settings.TiledIface))
        return;
    // The reset's own request would show the screen a second time.
    m_tileResetQuiet = true;
    // A forced home always does a full reset; otherwise the FullReset setting chooses.
    if (forced || m_settings.FullReset)
        m_search->FullReset();
    else
        m_search->SelectionReset();
    // The flag is cleared before the request below, so that this one request gets through.
    m_tileResetQuiet = false;
    ShowTileform(forced ? tTileRequest::Forced : tTileRequest::Home);
}

void TQRYMainForm::ShowTileform(tTileRequest request)
{
    if (m_tileResetQuiet)
        return;
    LogMessage(QStringLiteral("* ShowTileform; Request=") + TileRequestName(request));
    // Stops when there is no form, the tile screen option is off, or the screen is already up.
    if (!m_tileForm || !m_options.tileScreen || m_tileForm->isVisible())
        return;
    const bool floating = AnyFloating();
    // Whether this kind of request shows the screen depends on the TiledIface setting, its mode
    // and whether any window floats.
    if (!TileScreenWanted(request, m_settings.TiledIface, m_settings.TiledIfaceMode, floating))
        return;
    LogMessage(QStringLiteral("* ShowTileform; DoIt!"));
    m_msgForm->StopUserMessage();
    // ownTips then hands the tips window to whichever owner is now current.
    m_tileForm->Execute(palette().color(QPalette::Window), this);
    ownTips();
}

void TQRYMainForm::ownTips()
{
    if (!m_tipsForm)
        return;
    // The tile screen is modal: a window it does not own cannot be clicked
    // while it shows. The tips go with it, and come back after.
    QWidget *owner = m_tileForm && m_tileForm->isVisible() ? static_cast<QWidget *>(m_tileForm) : this;
    // No move is needed when the tips window already has the right owner.
    if (m_tipsForm->parentWidget() == owner)
        return;
    // Changing the parent hides a widget, so its visibility and position are kept first and
    // restored after.
    const bool shown = m_tipsForm->isVisible();
    const QPoint at = m_tipsForm->pos();
    m_tipsForm->setParent(owner, m_tipsForm->windowFlags());
    m_tipsForm->move(at);
    if (shown) {
        m_tipsForm->show();
        m_tipsForm->raise();
    }
}

void TQRYMainForm::tileChosen(int result)
{
    // The screen has closed, so the tips go back to the main window before the chosen action runs.
    ownTips();
    const tTileOutcome outcome = TileOutcome(result);
    switch (outcome.action) {
    case tTileAction::QuickPage:
        showQuickPage(outcome.page);
        break;
    case tTileAction::NormalSearch:
        m_modePages->setCurrentWidget(ModePage(tMainPage::NormalSearch));
        m_criteriaPages->setCurrentWidget(CriteriaPage(0));
        break;
    case tTileAction::HelpContext:
        // Page 1000 opens the help file itself; any other value is taken as a help context.
        if (outcome.page == 1000)
            LaunchHelpFile1Click();
        else
            HelpButtonClick(outcome.page);
        break;
    case tTileAction::Dictionaries:
        if (QAction *a = Action(QStringLiteral("OfflineDictionaries1")); a && a->isEnabled())
            a->trigger();
        break;
    case tTileAction::CloseProgram:
        close();
        break;
    case tTileAction::Disable:
        // Unchecking the entry emits toggled, which reaches applyTiledInterface and hides the home
        // button.
        if (QAction *enable = Action(QStringLiteral("TiledIface1")))
            enable->setChecked(false);
        break;
    case tTileAction::Nothing:
        break;
    }
    LogMessage(QStringLiteral("* ShowTileform; Completed"));
}
