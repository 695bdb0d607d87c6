// What the C++ library of Debian's emscripten (libc++ 14) lacks of C++20 and
// the game uses: std::from_chars for doubles and std::ranges::count_if. The
// page's build puts it before every source; a newer library has both itself.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std {

// As the standard's: no leading blanks or '+', no hexadecimal; the value is
// left alone unless a number was read whole.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const char* start = first;
  if (start != last && *start == '-') ++start;
  if (start == last || *start == '+' || (*start >= '\t' && *start <= '\r') || *start == ' ')
    return {first, errc::invalid_argument};
  std::string text(first, last);
  // strtod would read a hexadecimal number; the general format reads its 0 only.
  const std::size_t lead = static_cast<std::size_t>(start - first);
  if (text.size() > lead + 1 && text[lead] == '0' &&
      (text[lead + 1] == 'x' || text[lead + 1] == 'X'))
    text.resize(lead + 1);
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

namespace ranges {

template <class Range, class Predicate>
constexpr auto count_if(const Range& range, Predicate predicate) {
  typename std::iterator_traits<decltype(std::begin(range))>::difference_type n = 0;
  for (const auto& item : range)
    if (predicate(item)) ++n;
  return n;
}

}  // namespace ranges
}  // namespace std

#endif
