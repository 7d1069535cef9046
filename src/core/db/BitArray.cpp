/*
 * Keeps a bit set over the numbers 0..n in 32-bit words and reports results as BitResult codes
 * rather than booleans. Create sizes and zeroes the words, Set and Test act on one bit, FirstLast
 * scans for the lowest and highest set bit, and Free releases the storage. The free functions at
 * the end all act on one function-local static array, so every caller shares it.
 */
#include "core/db/BitArray.h"

#include <algorithm>

int TBitArray::Create(int n)
{
    m_size = 0;
    m_words.clear();
    if (n <= 0)
        return BitResult::Failed;
    m_size = n;
    // n + 1 bits need ceil((n + 1) / 32) words: n = 31 gives 1 word, n = 32 gives 2; summing in
    // long long keeps n near INT_MAX from overflowing.
    m_words.assign(static_cast<std::size_t>((static_cast<long long>(n) + 32) / 32), 0u);
    return Clear();
}

int TBitArray::Clear()
{
    if (m_size <= 0 || m_words.empty())
        return BitResult::Failed;
    std::fill(m_words.begin(), m_words.end(), 0u);
    return BitResult::Done;
}

int TBitArray::Free()
{
    m_words.clear();
    m_words.shrink_to_fit();
    m_size = 0;
    return BitResult::Done;
}

int TBitArray::Set(int b)
{
    // b may equal m_size, since Create made room for bit n too.
    if (m_words.empty() || b < 0 || b > m_size)
        return BitResult::Failed;
    m_words[static_cast<std::size_t>(b) / 32] |= 1u << (b % 32);
    return BitResult::Done;
}

int TBitArray::Test(int b) const
{
    if (m_words.empty() || b < 0 || b > m_size)
        return BitResult::Failed;
    return (m_words[static_cast<std::size_t>(b) / 32] >> (b % 32)) & 1u ? BitResult::Done : BitResult::NotSet;
}

void TBitArray::FirstLast(int &first, int &last) const
{
    // Both stay NotFound when no bit is set or there is no array.
    first = last = BitResult::NotFound;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        if (const std::uint32_t w = m_words[i]) {
            for (int bit = 0; bit < 32; ++bit)
                if (w & (1u << bit)) {
                    first = static_cast<int>(i) * 32 + bit;
                    break;
                }
            break;
        }
    }
    for (std::size_t i = m_words.size(); i-- > 0;) {
        if (const std::uint32_t w = m_words[i]) {
            for (int bit = 31; bit >= 0; --bit)
                if (w & (1u << bit)) {
                    last = static_cast<int>(i) * 32 + bit;
                    break;
                }
            break;
        }
    }
}

TBitArray &ProcessBitArray()
{
    static TBitArray array;
    return array;
}

int BitArrayCreate(int n) { return ProcessBitArray().Create(n); }
int BitArrayClear() { return ProcessBitArray().Clear(); }
int BitArrayFree() { return ProcessBitArray().Free(); }
int BitArraySet(int b) { return ProcessBitArray().Set(b); }
int BitArrayTest(int b) { return ProcessBitArray().Test(b); }
void BitArrayFirstLast(int &first, int &last) { ProcessBitArray().FirstLast(first, last); }
