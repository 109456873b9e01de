/*
 * Composes rows of non-premultiplied ARGB pixels source-over, with plain, SSE2 and AVX2 versions
 * of the same loop. blendRow and blendRows call the version that chosenRows picks from kPaths on
 * first use and then keeps. The vector loops copy or skip uniform groups, mix groups over an
 * opaque destination, and hand other groups and leftovers to a narrower loop, ending at rowPlain
 * and blendPixel. A change to the rounding in one version must be made in the others, or the
 * picture would depend on the processor.
 */
#include "profile/lcdui/RowBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 functions rely on the target attribute and a built-in processor test, both GCC and
// Clang features. They let this one path use AVX2 while the rest is built without it.
#define FF_WIDE_PATHS 1
#endif

namespace lcdui {
namespace {

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
constexpr uint32_t div255(uint32_t x) {
    x += 128;
    // Adding x >> 8 corrects a division by 256 into one by 255. For 383 the sum is 511 + 1 = 512,
    // giving 2; for 382 it is 510 + 1 = 511, giving 1.
    return (x + (x >> 8)) >> 8;
}

// Source-over onto an opaque destination, the two channel pairs at once:
// each 16-bit lane holds at most 255 * 255 + 128, so no lane carries.
inline uint32_t blendOpaqueDst(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
    // The mask removes red's low byte, which the shift would otherwise drop into blue's lane. For
    // channels 200 over 100 at alpha 128, the sum is 38428, then 38578, and the result is 150.
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | g << 8;
}

// The reference: one pixel at a time. The vector paths below compute, on
// groups whose destination is opaque, the same per-channel rounding as
// blendOpaqueDst (s * a + d * (255 - a) + 128, then the division by 255),
// which is exact for alpha 0 and 255 too; any other group goes through
// blendPixel.
inline void rowPlain(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 255) {
            dst[i] = s;
        } else if (a != 0) {
            dst[i] = blendPixel(dst[i], s);
        }
    }
}

void rowsPlain(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) rowPlain(dst, src, n);
}

// For paths that need no test at run time: the SSE2 one is compiled in only when the build already
// targets SSE2.
bool always() { return true; }

#if defined(__SSE2__)
// Groups of 4: all opaque are copied, all transparent skipped.
inline void rowSse2(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // mix is valid over opaque pixels only, so a single translucent one sends the whole group
        // to the plain loop.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alpha), alpha)) != 0xFFFF) {
            rowPlain(dst + i, src + i, 4);
            continue;
        }
        auto mix = [&](__m128i s16, __m128i d16) {
            // Copies each pixel's alpha, the highest of its four lanes, into all four.
            const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
            x = _mm_add_epi16(x, c128);
            // Sums reach 65153, above the signed 16-bit range, so the shifts must be the logical
            // ones.
            return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // The alpha lane was mixed like a colour and is wrong by itself: alpha 128 over 255 gives
        // 191. Setting the bits restores the opaque result.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
    }
    if (i < n) rowPlain(dst + i, src + i, n - i);
}

void rowsSse2(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) rowSse2(dst, src, n);
}
#endif

#if defined(FF_WIDE_PATHS)
bool hasAvx2() {
    // The processor is asked at run time, since AVX2 instructions would fault on one that lacks
    // them.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Each 16-bit lane: (s * a + d * (255 - a) + 128) / 255, rounded as div255.
__attribute__((target("avx2"))) inline __m256i mix8(__m256i s16, __m256i d16) {
    const __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s16, a16),
                                 _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16)));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// Groups of 8, then the 4-wide path for the rest.
__attribute__((target("avx2"))) inline void rowAvx2(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // testc is true when no alpha bit is missing from s, and testz below when none is set.
        if (_mm256_testc_si256(s, alpha)) {  // every alpha 0xFF
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        if (_mm256_testz_si256(s, alpha)) continue;  // every alpha 0
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        if (!_mm256_testc_si256(d, alpha)) {
            rowPlain(dst + i, src + i, 8);
            continue;
        }
        // Unpacking works within each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2,
        // 3, 6, 7. Packing works the same way and brings them back in order.
        const __m256i lo = mix8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = mix8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
    }
    // Up to 7 pixels remain: a row of 15 is done as 8, 4 and 3.
    if (i < n) rowSse2(dst + i, src + i, n - i);
}

__attribute__((target("avx2"))) void rowsAvx2(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src,
                                              ptrdiff_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) rowAvx2(dst, src, n);
}
#endif

// Ordered from narrowest to widest, because chosenRows keeps the last supported entry. The first
// entry must work everywhere, as it is the starting choice.
constexpr BlendPath kPaths[] = {
    {"plain", always, rowsPlain},
#if defined(__SSE2__)
    {"sse2", always, rowsSse2},
#endif
#if defined(FF_WIDE_PATHS)
    {"avx2", hasAvx2, rowsAvx2},
#endif
};

using RowsFn = void (*)(uint32_t*, ptrdiff_t, const uint32_t*, ptrdiff_t, int, int);

// The widest supported path, chosen at the first use.
RowsFn chosenRows() {
    // A local static is initialised once even when several threads draw first at the same time.
    static const RowsFn chosen = [] {
        RowsFn f = kPaths[0].rows;
        for (const BlendPath& p : kPaths) {
            if (p.supported()) f = p.rows;
        }
        return f;
    }();
    return chosen;
}

}  // namespace

uint32_t blendPixel(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t da = d >> 24;
    if (da == 255) return blendOpaqueDst(d, s, a);
    // A fully transparent destination has no visible colour to mix in, so the source is taken with
    // its own alpha.
    if (da == 0) return s;
    // Both translucent: weights scaled by 255.
    const uint32_t sw = a * 255, dw = da * (255 - a), total = sw + dw;
    // Averages a channel by the two weights, rounded to nearest. With both alphas 128, sw is
    // 32640, dw 16256 and total 48896, so 200 over 100 gives 167. total cannot be zero, because
    // alpha 0 has returned above.
    auto ch = [&](int shift) {
        return (((s >> shift) & 0xFFu) * sw + ((d >> shift) & 0xFFu) * dw + total / 2) / total;
    };
    // total is the resulting alpha times 255 and at most 65025, within div255's range. The example
    // gives alpha 192.
    return div255(total) << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// With a single row the strides have no effect, so zeros will do.
void blendRow(uint32_t* dst, const uint32_t* src, int n) { chosenRows()(dst, 0, src, 0, n, 1); }

// Strides count pixels, not bytes, and may be negative, as in a vertically flipped drawRegion.
void blendRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows) {
    chosenRows()(dst, dstStride, src, srcStride, n, rows);
}

// The table has static storage, so the span stays valid for the life of the program. Callers
// should check supported() before running an entry's rows.
std::span<const BlendPath> blendPaths() { return kPaths; }

}  // namespace lcdui
