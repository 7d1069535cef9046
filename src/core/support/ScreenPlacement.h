// ScreenPlacement: where a window that the program places by itself may go.
//
// Positions come from the preferences file and from screens that were there
// when they were saved: a monitor may have gone since, and a damaged file may
// hold any number. Every window the program places (plant cards, floating
// pages) goes through these rules, so none is ever put where the user cannot
// reach it. Coordinates are taken as 64-bit while they are compared, so no
// stored number, however large, overflows.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The screen a frame at pos with size overlaps most, or, when it overlaps
// none, the one nearest to it; -1 when there are no screens.
int NearestScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens);

// A frame that shows on some screen stays where it is; one that lies off
// every screen is moved onto the nearest screen, inside its edges (its top
// left corner on the screen when it is larger). Without screens nothing moves.
QPoint KeepOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens);

// A window with a title bar: it stays only while its top edge lies on the
// screen it overlaps most and at least `grip` pixels of it show across and
// down; otherwise it is moved the least distance that makes this so (onto
// the nearest screen when it is on none).
QPoint KeepWindowOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens, int grip = 40);

// A stored position (of a floating page, from the preferences): a window
// mostly off every screen (less than half of it shows) is placed whole on
// the nearest screen, moved the least distance (its top left corner on the
// screen when it is larger); otherwise as KeepWindowOnScreen.
QPoint KeepStoredWindowOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens, int grip = 40);
