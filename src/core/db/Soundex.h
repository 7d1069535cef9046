// Soundex codes of genus and species words for the sounds-like search: the
// first character (a capital when it is a letter) and the digits of the next
// coding letters, as many as the level asks for.
#pragma once

#include <QString>

// The number of digits kept (3 by default). Levels below 0 count as 0; the
// code never has more digits than the 80 of its work string.
void SoundexSetLevel(int level);
int SoundexLevel();
// The digit of a character: B F P V "1", C G J K Q S X Z "2", D T "3", L "4",
// M N "5", R "6", every other character ".".
char SoundexDigit(char c);
QString SoundexCode(const QString &name);
// The same with an explicit level, for callers that keep their own.
QString SoundexCode(const QString &name, int level);
