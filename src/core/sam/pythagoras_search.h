#pragma once
// The nearest of up to 16 palette entries by Pythagoras (rounded distance, first found wins),
// prepared once for a palette. The colour diffusion asks for it on every new colour, on the chain
// from one pixel to the next, so the common path is inline and has no branch but one that is
// almost never taken.
#include <array>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sam/palette.h"

namespace vextor {

class PythagorasSearch {
public:
    PythagorasSearch(const Screen& s, int count);

    // Exactly nearestPaletteEntry(s, r, g, b, count, Distance::Pythagoras).
    int operator()(int r, int g, int b) const {
#if defined(__SSE2__)
        const __m128i rg = _mm_set1_epi32(int(uint32_t(uint16_t(r)) | uint32_t(uint16_t(g)) << 16));
        const __m128i bz = _mm_set1_epi32(b);
        __m128i squares[4], keys[4];
        for (size_t k = 0; k < 4; ++k) {
            const __m128i drg = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(&redGreen_[8 * k])), rg);
            const __m128i db = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(&blue_[8 * k])), bz);
            squares[k] = _mm_add_epi32(_mm_madd_epi16(drg, drg), _mm_madd_epi16(db, db));
            // Squared distance x 16 + index (below 2^24 for every real entry): the least key is
            // the first entry at the least squared distance.
            keys[k] = _mm_or_si128(_mm_slli_epi32(squares[k], 4),
                                   _mm_set_epi32(int(4 * k + 3), int(4 * k + 2), int(4 * k + 1), int(4 * k)));
        }
        const int key = leastKey(keys);
        const int first = key & 15, smallest = key >> 4;
        // The entries whose distance rounds as the least one's have squared distances up to
        // L(smallest); an earlier one among them would come first. Only then are roots needed.
        const __m128i bound = _mm_set1_epi32(smallest + kRoundingSlack[size_t(smallest >> kSlackBlockBits)] + 1);
        unsigned near = 0;
        for (size_t k = 0; k < 4; ++k)
            near |= unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(bound, squares[k])))) << (4 * k);
        if (near & ((1u << first) - 1)) [[unlikely]]
            return firstAtRoundedRoot(squares);
        return first;
#else
        return plainSearch(r, g, b);
#endif
    }

private:
    // Per block of 128 squared distances m, at least L(m) - m, where L(m) = R x R + R is the
    // largest squared distance whose rounded root equals R, the rounded root of m: at most
    // 2R - 1 <= 2 sqrt(m).
    static constexpr int kSlackBlockBits = 7;
    using SlackTable = std::array<int32_t, (3 * 255 * 255 >> kSlackBlockBits) + 1>;
    // 2 x (integer root of the block's last value + 1) > 2 sqrt(m) for every m of the block;
    // made by the compiler, so no run pays for it at start-up.
    static constexpr SlackTable makeRoundingSlack() {
        SlackTable t{};
        int root = 0;
        for (size_t b = 0; b < t.size(); ++b) {
            const int last = int(((b + 1) << kSlackBlockBits) - 1);
            while ((root + 1) * (root + 1) <= last) ++root;
            t[b] = 2 * (root + 1);
        }
        return t;
    }
    static const SlackTable kRoundingSlack;

#if defined(__SSE2__)
    // The least of sixteen keys, each below 2^24. SSE2 has no 32-bit integer minimum; below 2^24
    // the keys are exact as floats.
    static int leastKey(const __m128i (&keys)[4]) {
        auto f = [&](size_t k) { return _mm_cvtepi32_ps(keys[k]); };
        __m128 m = _mm_min_ps(_mm_min_ps(f(0), f(1)), _mm_min_ps(f(2), f(3)));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtss_si32(m);
    }

    // The first entry at the smallest rounded distance, from the squared distances.
    static int firstAtRoundedRoot(const __m128i (&squares)[4]);
#else
    int plainSearch(int r, int g, int b) const;
#endif

    // Entry i's red and green side by side (r, g, r, g, ...) and blue beside 0; unused entries lie
    // far beyond any colour.
    alignas(16) std::array<int16_t, 32> redGreen_{};
    alignas(16) std::array<int16_t, 32> blue_{};
    std::array<uint32_t, 16> colours_{};
    int count_;
};

}  // namespace vextor
