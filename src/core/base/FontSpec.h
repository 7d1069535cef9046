// The description of a font as the preferences keep it and the font dialog
// returns it; the core names fonts without needing QtGui.
#pragma once

#include <QString>

#include <cstdint>

// A font as the store keeps it: five values.
struct tFontSpec {
    QString name;
    int size = 8;
    bool italic = false;
    bool bold = false;
    std::uint32_t colour = 0; // $BBGGRR
    bool operator==(const tFontSpec &) const = default;
};
