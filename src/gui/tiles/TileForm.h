// TileUnit, TileFrameUnit, TileColourUnit: the tile home screen TTileForm, a
// modal window laid exactly over the main window with the 13 tiles
// (TTileFrame), its configuration menu and colour-set slider, and the tile
// colour dialog TTileColourDialog. The rules (tiles, layouts, colours,
// sizes, settings) are in core/tiles; the window draws them and forwards the
// user's actions.
#pragma once

#include "core/tiles/TileScreen.h"
#include "core/tiles/TileSettings.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QMenu;
class QSlider;
class QSpinBox;
class QToolButton;
class TPrefsStore;
class TPrompts;

// What the screen needs of the program.
struct tTileHooks {
    std::function<bool()> HelpFileExists;
    std::function<bool()> DictionariesEnabled;     // "Offline Dictionaries" enabled
    std::function<void(const QString &)> LocalLog; // "t " lines (the window checks the switch)
    std::function<void(const QString &)> ProcessMessage;
    std::function<bool(const QString &title, QString &face)> ChooseFontName;
    std::function<void()> MinimizeProgram;
    std::function<void(const QRect &)> FormMoved; // the main window follows the screen's client area
};

class TTileFrame : public QWidget {
    Q_OBJECT
public:
    TTileFrame(int number, QWidget *parent);
    int Number() const { return m_number; }
    // text is the face of the three text lines; lineSizes their point sizes.
    void SetLook(const QColor &colour, const QColor &outline, bool is3D, const QFont &title, const QFont &text,
                 const std::array<int, 3> &lineSizes);
    QColor Colour() const { return m_colour; }
    QColor TextColour() const { return m_textColour; }
    // The point sizes drawn: the title (0) and the text lines 1..3.
    int FontPointSize(int line) const
    {
        return line <= 0 ? m_titleFont.pointSize() : line <= 3 ? m_lineSizes[std::size_t(line - 1)] : 0;
    }

Q_SIGNALS:
    void pressed(int number, const QPoint &global, Qt::MouseButton button);
    void moved(int number, const QPoint &global);
    void released(int number, const QPoint &global, Qt::MouseButton button);
    void menuRequested(int number, const QPoint &global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_number;
    QColor m_colour;
    QColor m_textColour;
    QColor m_outline;
    bool m_3d = true;
    QFont m_titleFont;
    QFont m_textFont;
    std::array<int, 3> m_lineSizes{12, 10, 8};
};

class TTileForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1049;

    TTileForm(TPrompts &prompts, const QString &version, QWidget *parent = nullptr);

    void SetHooks(tTileHooks hooks) { m_hooks = std::move(hooks); }
    // Rebuilds the tiles over the given window's place and state, with bg as
    // the sampled window background, and shows the screen modally; the
    // result comes with finished(): 101..113 a tile, 99 "Close and
    // Disable", 0 closed otherwise.
    void Execute(const QColor &bg, const QWidget *over);
    // As if the tile with that tag (101..113) were clicked.
    void ExecuteFunction(int tag);
    void TileDetails(int number);
    void BuildTiles();

    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();
    void SetTileLogMode(bool on) { m_settings.LocalLog = on; }
    bool GetTileLogMode() const { return m_settings.LocalLog; }

    const tTileSettings &Settings() const { return m_settings; }
    tTileSettings &Settings() { return m_settings; }
    // The parts a test reaches.
    TTileFrame *Frame(int number) const;
    QList<int> ShownTiles() const { return m_shown; }
    const tTileGeometry &Geometry() const { return m_geometry; }
    // Where the grid's corner stands: the tiles are centred in the room they have.
    QPoint Origin() const { return m_origin; }
    QToolButton *ConfigButton() const { return m_configButton; }
    QMenu *ConfigMenu() const { return m_configMenu; }
    QMenu *TileMenu(int number); // the pop-up of one tile, filled for it
    QSlider *ColourSlider() const { return m_slider; }
    QColor Background() const { return m_background; }
    // Random palette draws for the user colour set (tests give their own).
    void SetRandom(std::function<int(int)> random) { m_random = std::move(random); }
    // The palette index each tile shows.
    int ColourIndex(int number) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void log(const QString &text);
    void buildConfigMenu();
    void updateConfigMenu();
    void layoutTiles(bool logLines);
    void applyColours();
    QColor tileColour(int number) const;
    std::array<bool, kTileCount> conditions() const;
    void applyLayout(tTileLayout layout);
    void realign();
    void setTileHeight(int number, int how); // 0 full, 1 upper half, 2 lower half
    void setAllHeights(bool half);
    void chooseTileColour(int number);
    void onTilePressed(int number, const QPoint &global, Qt::MouseButton button);
    void onTileMoved(int number, const QPoint &global);
    void onTileReleased(int number, const QPoint &global, Qt::MouseButton button);
    void closeAndDisable();

    TPrompts &m_prompts;
    QString m_version;
    tTileHooks m_hooks;
    tTileSettings m_settings;
    std::array<int, kTileCount> m_indices{}; // the palette entry of each tile
    tTileGeometry m_geometry;
    QPoint m_origin;
    QList<int> m_shown;
    QColor m_background;
    QColor m_sampled;
    TTileFrame *m_frames[kTileCount] = {};
    QToolButton *m_configButton = nullptr;
    QMenu *m_configMenu = nullptr;
    QMenu *m_tileMenu = nullptr;
    QSlider *m_slider = nullptr;
    QSpinBox *m_setBox = nullptr;
    std::function<int(int)> m_random;
    QPointer<QWidget> m_over;
    bool m_placing = false;
    // Dragging a tile.
    int m_dragTile = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_frameStart;
    // Moving the whole screen by its background.
    bool m_movingForm = false;
    QPoint m_formGrab;
};

// The tile colour dialog: the 70 palette colours as swatches; Apply
// recolours the tile at once, OK keeps the choice, Cancel goes back to the
// entry colour.
class TTileColourDialog : public QDialog {
    Q_OBJECT
public:
    TTileColourDialog(const tPalette &palette, QWidget *parent = nullptr);
    // Shows the dialog for a tile and its entry index; true for OK with a
    // swatch selected (Selected() gives its index).
    bool Execute(int tile, int entryIndex, std::function<void(int index)> apply);
    int Selected() const { return m_selected; }
    // A click at a point of the swatch area, as the mouse gives it.
    void ClickAt(const QPoint &point);
    QWidget *Swatches() const { return m_swatches; }

private:
    const tPalette &m_palette;
    QWidget *m_swatches = nullptr;
    QWidget *m_entryBox = nullptr;
    QWidget *m_selectedBox = nullptr;
    int m_entry = 0;
    int m_selected = 0;
    bool m_numbers = true;
    std::function<void(int)> m_apply;
    friend class TSwatchArea;
    friend class TColourBox;
};
