#include "core/db/Soundex.h"

#include <algorithm>
#include <string>

namespace {

int g_level = 3;
constexpr int kWorkLength = 80;

} // namespace

void SoundexSetLevel(int level) { g_level = std::clamp(level, 0, kWorkLength); }

int SoundexLevel() { return g_level; }

char SoundexDigit(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        u = static_cast<unsigned char>(u - 'a' + 'A');
    switch (u) {
    case 'B': case 'F': case 'P': case 'V':
        return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return '2';
    case 'D': case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M': case 'N':
        return '5';
    case 'R':
        return '6';
    default:
        return '.'; // vowels, H W Y, the characters between Z and a, and all others
    }
}

QString SoundexCode(const QString &name, int level)
{
    const QByteArray s = name.toLatin1();
    if (s.isEmpty())
        return QString();
    level = std::clamp(level, 0, kWorkLength);
    std::string work(kWorkLength, '0');
    // The digits of at most 80 characters after the first; the rest is ignored.
    for (qsizetype k = 1; k < s.size() && k <= kWorkLength; ++k)
        work[static_cast<std::size_t>(k - 1)] = SoundexDigit(s.at(k));
    // Drop the dots, and make equal digits of neighbouring coding letters one.
    // A digit is compared before the dot after it goes, so equal digits with
    // a vowel between them both stay.
    std::size_t j = 0;
    while (j < work.size()) {
        if (work[j] == '.') {
            work.erase(j, 1);
            continue;
        }
        while (j + 1 < work.size() && work[j] == work[j + 1] && work[j] != '0')
            work.erase(j, 1);
        if (j + 1 >= work.size() || work[j + 1] == '0')
            break;
        ++j;
    }
    work.resize(std::max<std::size_t>(work.size(), static_cast<std::size_t>(level)), '0');
    char first = s.at(0);
    if (first >= 'a' && first <= 'z')
        first = static_cast<char>(first - 'a' + 'A');
    return QString::fromLatin1(&first, 1) + QString::fromLatin1(work.data(), level);
}

QString SoundexCode(const QString &name) { return SoundexCode(name, g_level); }
