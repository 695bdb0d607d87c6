// The game's whole numbers: 16-bit signed values that wrap silently, as the
// old PC's integers did. Arithmetic is done in int and folded back here.
#pragma once

#include <cstdint>

namespace grendara {

// Folds any int into the 16-bit range the way the PC wrapped (two's complement).
constexpr std::int16_t wrap16(long long v) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

// A 16-bit game integer. It reads as an int in every expression; whatever is
// stored back into it wraps.
struct Int16 {
  std::int16_t v = 0;

  constexpr Int16() = default;
  constexpr Int16(long long x) : v(wrap16(x)) {}  // NOLINT: implicit on purpose
  constexpr operator int() const { return v; }    // NOLINT

  constexpr Int16& operator=(long long x) {
    v = wrap16(x);
    return *this;
  }
  constexpr Int16& operator+=(long long x) {
    v = wrap16(static_cast<long long>(v) + x);
    return *this;
  }
  constexpr Int16& operator-=(long long x) {
    v = wrap16(static_cast<long long>(v) - x);
    return *this;
  }
  constexpr Int16& operator*=(long long x) {
    v = wrap16(static_cast<long long>(v) * x);
    return *this;
  }
  constexpr Int16& operator++() { return *this += 1; }
  constexpr Int16& operator--() { return *this -= 1; }
};

}  // namespace grendara
