// Writing the game state as JSON.
#include "game/state_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace grendara {
namespace {

void appendText(std::string& out, const std::string& text) {
  out += '"';
  // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters
  // below; they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void appendReal(std::string& out, float value) {
  // JSON has no form for infinity or NaN, so either is written as 0.
  if (!std::isfinite(value)) {
    out += "0";
    return;
  }
  // Shortest text that reads back as the same single-precision value.
  char buf[32];
  // Nine significant digits are enough for any float: 0.1f stops at six as 0.1, while 16777216
  // needs eight.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  out += buf;
}

}  // namespace

std::string stateToJson(const GameState& s, const std::string& prefix) {
  std::string out = "{";
  // The prefix goes in as it stands, so it must be finished JSON members without a trailing comma:
  // "turn":3 gives {"turn":3,"mapX":0 and so on.
  bool first = prefix.empty();
  if (!first) out += prefix;
  auto name = [&](const char* field) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += field;
    out += "\":";
  };
// Each field becomes one statement whose comma operator writes the key before its value.
#define GRENDARA_INT_JSON(f) name(#f), out += std::to_string(static_cast<int>(s.f));
#define GRENDARA_REAL_JSON(f) name(#f), appendReal(out, s.f);
#define GRENDARA_TEXT_JSON(f) name(#f), appendText(out, s.f);
  GRENDARA_STATE_FIELDS(GRENDARA_INT_JSON, GRENDARA_REAL_JSON, GRENDARA_TEXT_JSON)
#undef GRENDARA_INT_JSON
#undef GRENDARA_REAL_JSON
#undef GRENDARA_TEXT_JSON
  out += '}';
  return out;
}

}  // namespace grendara
