// The criteria box codes. A box is named by one byte: the description section
// (2..9, A, B) in the high nibble, the box within the section in the low one.
// The search, the criteria boxes and the description text all walk this list
// in the same order.
#pragma once

#include <array>
#include <cstdint>

constexpr int DescrBoxCount = 38;

constexpr std::array<std::uint8_t, DescrBoxCount> DescrBoxCodes = {
    0x21, 0x22, 0x23, 0x24, 0x25,                   // C2: form, appearance, propagation
    0x32, 0x33, 0x34, 0x36, 0x37, 0x38,             // C3: flowers, seasons
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, // C4: position, soil, uses
    0x49, 0x4A,                                     // C4: water, main seasons
    0x51, 0x52, 0x53,                               // C5: habitat value
    0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, // C6: foliage, pruning, bark
    0x71,                                           // C7: origin
    0x88,                                           // C8: floral art
    0x91,                                           // C9: habitat value
    0xA1,                                           // CA: conservation status
    0xB1, 0xB3,                                     // CB: warnings, bush tucker
};

// Named codes the program treats specially.
constexpr std::uint8_t C2_1 = 0x21; // form (the Basic page's first box)
constexpr std::uint8_t C3_7 = 0x37; // seasons: three extra items after its codes
constexpr std::uint8_t C4_9 = 0x49; // water requirements
constexpr std::uint8_t C4_A = 0x4A; // main seasons: shown and filled, never searched
constexpr std::uint8_t CB_1 = 0xB1; // warnings: an exclusion box, item 0 reads "(None)"

// Index of a box code in DescrBoxCodes, -1 when no box has that code.
constexpr int DescrBoxIndex(int code)
{
    for (int i = 0; i < DescrBoxCount; ++i)
        if (DescrBoxCodes[static_cast<std::size_t>(i)] == code)
            return i;
    return -1;
}

static_assert(DescrBoxIndex(0x21) == 0 && DescrBoxIndex(0x4A) == 20 && DescrBoxIndex(0xB3) == 37);
static_assert(DescrBoxIndex(0x26) == -1 && DescrBoxIndex(0x72) == -1);
