// The bit array of a number-list search: marks plant, grower or description
// numbers so that a run tests a number in constant time and knows the lowest
// and highest number marked. One process-wide array; the free routines below
// work on it, TBitArray is the same for callers that want their own.
#pragma once

#include <cstdint>
#include <vector>

// Result codes: 1 done (or, for a test, bit set), 0 bit not set, 2 failed (no
// array, or a bit number outside 0..n), -1 nothing found.
namespace BitResult {
enum : int { NotSet = 0, Done = 1, Failed = 2, NotFound = -1 };
} // namespace BitResult

class TBitArray {
public:
    // Size n: bits 0..n. n <= 0 gives 2 and no array.
    int Create(int n);
    int Clear();
    int Free();
    int Set(int b);
    int Test(int b) const;
    void FirstLast(int &first, int &last) const;
    int Size() const { return m_size; }

private:
    int m_size = 0;
    std::vector<std::uint32_t> m_words;
};

TBitArray &ProcessBitArray();

int BitArrayCreate(int n);
int BitArrayClear();
int BitArrayFree();
int BitArraySet(int b);
int BitArrayTest(int b);
void BitArrayFirstLast(int &first, int &last);
