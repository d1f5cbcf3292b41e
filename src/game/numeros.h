// Small integers as the game counts them: 16 bits, rounded half to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds to the nearest integer, ties to the even neighbour (5397.5 gives
// 5398, 2.5 gives 2); the grid geometry and the random draws rely on it.
// Values outside 16 bits are clamped.
inline int16_t CInt(double x)
{
    constexpr double menor = std::numeric_limits<int16_t>::min();
    constexpr double mayor = std::numeric_limits<int16_t>::max();
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r <= menor)
        return std::numeric_limits<int16_t>::min();
    if (r >= mayor)
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(r);
}

// Counters stop at 32767 instead of wrapping to negative numbers. Play never
// gets near it (25 pairs a game; 32767 turns or hours would be needed).
inline void Incrementar(int16_t& contador)
{
    if (contador < std::numeric_limits<int16_t>::max())
        ++contador;
}
