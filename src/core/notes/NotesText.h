// The text rules of the notes page: what a note may hold and how its text
// changes on the way into the notes table, the tab conversions, the column
// ruler and the record a note is written as.
//
// The box keeps line breaks as "\n"; the table keeps them as a carriage
// return and line feed pair, and its 1500 characters count both. Every
// length rule here therefore counts a line break as two characters.
#pragma once

#include "core/db/SideTables.h"
#include "core/dbf/DBFCodePage.h"

#include <QDate>
#include <QString>

// The most a note may hold, line breaks counted as CR LF pairs.
constexpr int kNoteMaxLength = 1500;

// The tab sizes a note may use, and the one an out-of-range value becomes.
constexpr int kNoteTabMin = 2;
constexpr int kNoteTabMax = 20;
constexpr int kNoteTabDefault = 10;

// The length of a box text as the table counts it.
int StoredNoteLength(const QString &boxText);

// The box text cut so that its stored length is at most maxLength; a cut
// never leaves half a line break or half a surrogate pair behind.
QString GuardNoteLength(const QString &boxText, int maxLength = kNoteMaxLength);

// Line breaks of the box as the table keeps them, and back. A lone CR from
// another writer is read as a line break too.
QString NoteTextForTable(const QString &boxText);
QString NoteTextForBox(const QString &stored);

// The note as the table's code page can keep it. Typographic quotes and
// dashes the code page lacks become their plain forms (’ ‘ to ', “ ” to ",
// — – to -) and replaced tells so; the line and paragraph separators become
// line breaks. A character the code page cannot hold, and a control character
// other than TAB and the line breaks (it would end or garble the stored
// note), is refused: every such character goes into refused once, in the
// order of the text, and the note must not be stored.
QString NoteTextForCharset(const QString &text, const TDBFCodePage &codePage, bool *replaced = nullptr,
                           QString *refused = nullptr);

// What the user is told when a note holds characters its table cannot keep
// (as NoteTextForCharset gives them): a few named, the rest counted, and in
// plain words what the table stores. While the user is leaving the note
// (closing, another database) it does not ask for another Update.
QString NoteRefusedText(const QString &characters, const TDBFCodePage &codePage, bool leaving = false);

// Each tab of every line becomes one or more blanks up to the next multiple
// of tabSize (columns counted from 0 in the converted line).
QString NoteTabsToSpaces(const QString &text, int tabSize);

// Tabs to blanks first; then every blank that stands at a character position
// that is a multiple of tabSize (positions counted from 1) becomes a tab, and
// blanks directly before a tab are removed until none is left.
QString NoteSpacesToTabs(const QString &text, int tabSize);

// A tab size outside kNoteTabMin..kNoteTabMax becomes kNoteTabDefault.
int ValidNoteTabSize(int size);

// The two lines of the column ruler for columns 1..199: the tens line has the
// digit (i mod 100) div 10 at every tenth column, the units line the marker
// where a tab stop falls (i > 1, i mod tabSize = 1, only while tabs are on)
// and the digit i mod 10 elsewhere.
struct tNoteRuler {
    QString tens;
    QString units;
};
tNoteRuler NoteRulerLines(int tabSize, bool tabsOn, QChar marker);

// The record a note is written as: version 1, the plant, valid, the text in
// its table form split into the six pieces, the date as YYYYMMDD.
TNotesRec FillNotesRecord(const QString &boxText, int plant, const QDate &date);
// An empty record for a plant: version 1, not valid, six empty texts.
TNotesRec ResetRecord(int plant, const QDate &date);
