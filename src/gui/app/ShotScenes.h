// ShotScenes: what the program shows before "--screenshot FILE" takes its
// picture, when "--scene NAME [PLANTS]" asks for more than the main window
// after start-up. The pictures of the help pages are taken this way, so they
// can be taken again whenever a window changes.
//
// Scenes: "main" (the window as it starts), "plant" (the Selected Plant page
// with the first plant), "photo" (the photo viewer on the first plant),
// "cards" (a card for each plant), "notebook" (the plants sent to the Plant
// NoteBook: its TOC over the Contents of the first), "floats" (the first
// plant's Selected Plant page, the notes page and the tool bar floating beside
// the main window), "bestnext" (the Normal Search with Shrub ticked and the
// Best next panel), "compare" (Compare Plants for the plants), "similar"
// (Plants Like This for the first plant). PLANTS is a comma-separated list of plant numbers; the
// plant number search finds them, so they are plants it shows.
// A scene acts through the window's own commands, as a person would.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TQRYMainForm;

struct tShotScene {
    QString name;
    QList<int> plants;
    bool IsValid() const;
};

// Reads "--scene NAME [PLANTS]" from the program's arguments; an empty name
// when there is none.
tShotScene ShotSceneFromArguments(const QStringList &args);

// Plays the scene, then calls done with the screen area to take (an empty
// area: the main window's), or with the picture itself when the scene made
// one of parts that never show together.
void PlayShotScene(TQRYMainForm &form, const tShotScene &scene,
                   std::function<void(const QRect &area, const QImage &picture)> done);
