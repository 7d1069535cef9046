// The code page of a table's text. A DBF table keeps one byte per character
// (more for the East Asian double-byte pages) and says in its header's
// language driver byte (offset 29) which code page those bytes are in;
// Windows shows them through that code page, and so does this program.
// Decoding and encoding go through Qt's codecs; a table's text is
// decoded once where it is read and encoded once where a note is written.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

struct tCodePageTable; // the built mapping, shared by every copy

class TDBFCodePage {
public:
    // Windows-1252, what a table without a usable language driver byte is read in.
    TDBFCodePage();

    // The code page a language driver byte names; 0 and unknown values give
    // Windows-1252.
    static TDBFCodePage ForDriver(std::uint8_t languageDriver);
    // Whether the byte names a code page of its own (false for 0 and unknown values).
    static bool KnownDriver(std::uint8_t languageDriver);
    // A code page chosen by the user: a number ("1252", "437", "cp850") or a
    // codec name ("windows-1250", "IBM866"). ok is false, and the default is
    // returned, when nothing here can read it.
    static TDBFCodePage ForName(const QString &name, bool *ok = nullptr);

    int Number() const;   // 1252, 437, ...
    QString Name() const; // "Windows-1252", "IBM437", ...
    bool SingleByte() const;

    // The text of the bytes. Bytes below 0x80 are ASCII in every page a table
    // uses; a byte the code page leaves undefined keeps its own value (U+0080
    // to U+00FF), so it is written back unchanged.
    QString Decode(QByteArrayView bytes) const;

    // The bytes of the text. A character the code page cannot hold becomes
    // "?"; the first such character is put into refused (empty when every
    // character fits). Decoding then encoding gives the same bytes back.
    QByteArray Encode(QStringView text, QString *refused = nullptr) const;
    // Whether the character (a whole one: both halves of a surrogate pair)
    // can be stored, one byte wide in a single-byte page.
    bool CanHold(char32_t c) const;

    bool operator==(const TDBFCodePage &other) const { return Number() == other.Number(); }

private:
    explicit TDBFCodePage(std::shared_ptr<const tCodePageTable> table) : m_table(std::move(table)) {}
    static TDBFCodePage ForNumber(int number, bool *ok);
    std::shared_ptr<const tCodePageTable> m_table;
};
