#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined (__SSE2__) || defined (_M_X64)
 #define VALMORA_USE_SSE 1
 #include <emmintrin.h>
 #include <xmmintrin.h>
#else
 #define VALMORA_USE_SSE 0
#endif

/** Four float lanes processed together: SSE on x86-64, a plain array elsewhere.

    Both forms do the same IEEE single-precision operation per lane, so they give identical
    results; only the arithmetic listed here is offered, which keeps that promise easy to keep.
*/
struct FloatVector4
{
#if VALMORA_USE_SSE
    __m128 value;

    FloatVector4() noexcept : value (_mm_setzero_ps()) {}
    FloatVector4 (__m128 v) noexcept : value (v) {}
    FloatVector4 (float a, float b, float c, float d) noexcept : value (_mm_setr_ps (a, b, c, d)) {}

    static FloatVector4 broadcast (float x) noexcept { return _mm_set1_ps (x); }
    static FloatVector4 load (const float* source) noexcept { return _mm_loadu_ps (source); }
    void store (float* destination) const noexcept { _mm_storeu_ps (destination, value); }

    float get (int lane) const noexcept
    {
        switch (lane)
        {
            case 0:  return _mm_cvtss_f32 (value);
            case 1:  return _mm_cvtss_f32 (_mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1)));
            case 2:  return _mm_cvtss_f32 (_mm_movehl_ps (value, value));
            default: return _mm_cvtss_f32 (_mm_shuffle_ps (value, value, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    }

    friend FloatVector4 operator+ (FloatVector4 a, FloatVector4 b) noexcept { return _mm_add_ps (a.value, b.value); }
    friend FloatVector4 operator- (FloatVector4 a, FloatVector4 b) noexcept { return _mm_sub_ps (a.value, b.value); }
    friend FloatVector4 operator* (FloatVector4 a, FloatVector4 b) noexcept { return _mm_mul_ps (a.value, b.value); }
    friend FloatVector4 operator/ (FloatVector4 a, FloatVector4 b) noexcept { return _mm_div_ps (a.value, b.value); }

    static FloatVector4 min (FloatVector4 a, FloatVector4 b) noexcept { return _mm_min_ps (a.value, b.value); }
    static FloatVector4 max (FloatVector4 a, FloatVector4 b) noexcept { return _mm_max_ps (a.value, b.value); }
    static FloatVector4 abs (FloatVector4 a) noexcept { return _mm_andnot_ps (_mm_set1_ps (-0.0f), a.value); }
    static FloatVector4 sqrt (FloatVector4 a) noexcept { return _mm_sqrt_ps (a.value); }

    /** Lane-wise choice: where a > b take ifTrue, else ifFalse. */
    static FloatVector4 selectGreater (FloatVector4 a, FloatVector4 b, FloatVector4 ifTrue, FloatVector4 ifFalse) noexcept
    {
        const __m128 mask = _mm_cmpgt_ps (a.value, b.value);
        return _mm_or_ps (_mm_and_ps (mask, ifTrue.value), _mm_andnot_ps (mask, ifFalse.value));
    }

    /** Lane-wise choice: where a >= b take ifTrue, else ifFalse (ifFalse where either is NaN). */
    static FloatVector4 selectGreaterOrEqual (FloatVector4 a, FloatVector4 b, FloatVector4 ifTrue, FloatVector4 ifFalse) noexcept
    {
        const __m128 mask = _mm_cmpge_ps (a.value, b.value);
        return _mm_or_ps (_mm_and_ps (mask, ifTrue.value), _mm_andnot_ps (mask, ifFalse.value));
    }

    /** Lanes whose sign bit is that of `sign` and whose magnitude is that of `magnitude`. */
    static FloatVector4 copySign (FloatVector4 magnitude, FloatVector4 sign) noexcept
    {
        const __m128 signBit = _mm_set1_ps (-0.0f);
        return _mm_or_ps (_mm_andnot_ps (signBit, magnitude.value), _mm_and_ps (signBit, sign.value));
    }

    /** The largest lane (NaN lanes are passed over unless all are NaN). */
    float largest() const noexcept
    {
        const __m128 pairs = _mm_max_ps (value, _mm_movehl_ps (value, value));
        return _mm_cvtss_f32 (_mm_max_ss (pairs, _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (1, 1, 1, 1))));
    }

    /** Lanes {0, 0, 1, 1} of this vector. */
    FloatVector4 duplicateLowPairs() const noexcept { return _mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 0, 0)); }

    /** Lanes {2, 2, 3, 3} of this vector. */
    FloatVector4 duplicateHighPairs() const noexcept { return _mm_shuffle_ps (value, value, _MM_SHUFFLE (3, 3, 2, 2)); }

    /** Lanes 0 and 1 of `low` followed by lanes 2 and 3 of `high`. */
    static FloatVector4 lowPairThenHighPair (FloatVector4 low, FloatVector4 high) noexcept { return _mm_shuffle_ps (low.value, high.value, _MM_SHUFFLE (3, 2, 1, 0)); }

    /** Lane 0 of `first` followed by lanes 1 to 3 of `rest`. */
    static FloatVector4 firstLaneThenRest (FloatVector4 first, FloatVector4 rest) noexcept { return _mm_move_ss (rest.value, first.value); }

    /** Sum of the four lanes, added as ((0 + 1) + 2) + 3. */
    float sum() const noexcept
    {
        // In registers, in the same order as written: the result is the same bit for bit.
        const __m128 first = _mm_add_ss (value, _mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1)));
        const __m128 second = _mm_add_ss (first, _mm_movehl_ps (value, value));
        return _mm_cvtss_f32 (_mm_add_ss (second, _mm_shuffle_ps (value, value, _MM_SHUFFLE (3, 3, 3, 3))));
    }

    /** Lanes {2, 3, 2, 3} of this vector. */
    FloatVector4 highPairInLowPair() const noexcept { return _mm_movehl_ps (value, value); }

    /** The lane sums of four vectors at once: lane i of the result is rows[i].sum(), added in the
        same order, so the results are the same bit for bit. */
    static FloatVector4 sumsOf (const FloatVector4* rows) noexcept
    {
        __m128 r0 = rows[0].value, r1 = rows[1].value, r2 = rows[2].value, r3 = rows[3].value;
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        return _mm_add_ps (_mm_add_ps (_mm_add_ps (r0, r1), r2), r3);
    }

    /** True when any lane of a is greater than the same lane of b. */
    static bool anyGreater (FloatVector4 a, FloatVector4 b) noexcept { return _mm_movemask_ps (_mm_cmpgt_ps (a.value, b.value)) != 0; }

    /** True when any lane of a is greater than or equal to the same lane of b. */
    static bool anyGreaterOrEqual (FloatVector4 a, FloatVector4 b) noexcept { return _mm_movemask_ps (_mm_cmpge_ps (a.value, b.value)) != 0; }
#else
    float value[4];

    FloatVector4() noexcept : value { 0.0f, 0.0f, 0.0f, 0.0f } {}
    FloatVector4 (float a, float b, float c, float d) noexcept : value { a, b, c, d } {}

    static FloatVector4 broadcast (float x) noexcept { return { x, x, x, x }; }
    static FloatVector4 load (const float* s) noexcept { return { s[0], s[1], s[2], s[3] }; }
    void store (float* d) const noexcept { for (int i = 0; i < 4; ++i) d[i] = value[i]; }
    float get (int lane) const noexcept { return value[lane]; }

    template <typename Operation>
    static FloatVector4 map (FloatVector4 a, FloatVector4 b, Operation op) noexcept
    {
        return { op (a.value[0], b.value[0]), op (a.value[1], b.value[1]), op (a.value[2], b.value[2]), op (a.value[3], b.value[3]) };
    }

    friend FloatVector4 operator+ (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend FloatVector4 operator- (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend FloatVector4 operator* (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }
    friend FloatVector4 operator/ (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x / y; }); }

    // Same operand order as minps/maxps: the second operand wins when either is NaN.
    static FloatVector4 min (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    static FloatVector4 max (FloatVector4 a, FloatVector4 b) noexcept { return map (a, b, [] (float x, float y) { return x > y ? x : y; }); }
    static FloatVector4 abs (FloatVector4 a) noexcept { return map (a, a, [] (float x, float) { return std::fabs (x); }); }
    static FloatVector4 sqrt (FloatVector4 a) noexcept { return map (a, a, [] (float x, float) { return std::sqrt (x); }); }

    static FloatVector4 selectGreater (FloatVector4 a, FloatVector4 b, FloatVector4 ifTrue, FloatVector4 ifFalse) noexcept
    {
        FloatVector4 result;
        for (int i = 0; i < 4; ++i)
            result.value[i] = a.value[i] > b.value[i] ? ifTrue.value[i] : ifFalse.value[i];
        return result;
    }

    static FloatVector4 selectGreaterOrEqual (FloatVector4 a, FloatVector4 b, FloatVector4 ifTrue, FloatVector4 ifFalse) noexcept
    {
        FloatVector4 result;
        for (int i = 0; i < 4; ++i)
            result.value[i] = a.value[i] >= b.value[i] ? ifTrue.value[i] : ifFalse.value[i];
        return result;
    }

    static FloatVector4 copySign (FloatVector4 magnitude, FloatVector4 sign) noexcept
    {
        return map (magnitude, sign, [] (float x, float y) { return std::copysign (x, y); });
    }

    float largest() const noexcept
    {
        const float low = value[2] > value[0] ? value[2] : value[0];
        const float high = value[3] > value[1] ? value[3] : value[1];
        return high > low ? high : low;
    }

    FloatVector4 duplicateLowPairs() const noexcept { return { value[0], value[0], value[1], value[1] }; }
    FloatVector4 duplicateHighPairs() const noexcept { return { value[2], value[2], value[3], value[3] }; }
    static FloatVector4 lowPairThenHighPair (FloatVector4 low, FloatVector4 high) noexcept { return { low.value[0], low.value[1], high.value[2], high.value[3] }; }
    static FloatVector4 firstLaneThenRest (FloatVector4 first, FloatVector4 rest) noexcept { return { first.value[0], rest.value[1], rest.value[2], rest.value[3] }; }

    float sum() const noexcept { return ((value[0] + value[1]) + value[2]) + value[3]; }
    FloatVector4 highPairInLowPair() const noexcept { return { value[2], value[3], value[2], value[3] }; }
    static FloatVector4 sumsOf (const FloatVector4* rows) noexcept { return { rows[0].sum(), rows[1].sum(), rows[2].sum(), rows[3].sum() }; }

    static bool anyGreater (FloatVector4 a, FloatVector4 b) noexcept
    {
        return a.value[0] > b.value[0] || a.value[1] > b.value[1] || a.value[2] > b.value[2] || a.value[3] > b.value[3];
    }

    static bool anyGreaterOrEqual (FloatVector4 a, FloatVector4 b) noexcept
    {
        return a.value[0] >= b.value[0] || a.value[1] >= b.value[1] || a.value[2] >= b.value[2] || a.value[3] >= b.value[3];
    }
#endif

    FloatVector4& operator+= (FloatVector4 other) noexcept { return *this = *this + other; }
    FloatVector4& operator*= (FloatVector4 other) noexcept { return *this = *this * other; }
};
