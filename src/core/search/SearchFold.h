// The one form in which every search compares text: the name, common-name,
// keyword and closest-name searches all fold what was typed and what the
// table holds through here, so they agree on what "the same" means.
//
// A gardener types on a plain keyboard while the tables hold what was typed
// on Windows: ’ for ', – for -, é for e. Folding makes these the same
// character: lower case, a letter made of a base letter and marks becomes the
// base letter, typographic apostrophes and single quotes become ', double
// quotes ", and every dash and hyphen '-'. Each character folds to exactly
// one character, so a folded text has the length and positions of its
// original and can be folded piece by piece.
#pragma once

#include <QString>
#include <QStringView>

// One character folded.
char16_t SearchFoldChar(char16_t c);

// A text folded character by character.
QString SearchFold(QStringView text);

// Whether the folded text holds `foldedKey` (which must already be folded),
// anywhere or at its start; the text is folded as it is read, nothing is
// allocated.
bool SearchFoldedContains(QStringView text, QStringView foldedKey);
bool SearchFoldedStartsWith(QStringView text, QStringView foldedKey);
