/*
 * Computes a * b / c by splitting off the sign, rounding the unsigned magnitudes and then
 * reapplying the sign.
 */
#include "classlib/core/rounding.h"

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    uint64_t numerator = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    uint64_t divisor = c < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // Adding half the divisor rounds the magnitude half up, hence away from zero: 30 / 4 gives (30
    // + 2) / 4 = 8.
    uint64_t quotient = (numerator + divisor / 2) / divisor;
    // A negative result may reach 2^31, which is exactly INT32_MIN.
    if (negative ? quotient > uint64_t(1) << 31 : quotient > INT32_MAX) return -1;
    return negative ? static_cast<int32_t>(0 - quotient) : static_cast<int32_t>(quotient);
}
