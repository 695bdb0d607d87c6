// The graphics console's pixels and drawing: every primitive clips to the screen
// and reports how many pixels it wrote, which the game clock charges for.
#include "platform/console/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

namespace grendara {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Beyond this the outline arithmetic would outgrow 64 bits; the old console's
// coordinates were 16-bit, so nothing the game draws comes near it.
constexpr std::int64_t kMaxRadius = 32767;

// One turtle move cannot go further than this; longer moves are shortened.
constexpr long kMaxTurtleStep = 1000000;
// The pen stays within this box so its arithmetic never overflows.
constexpr long long kPenLimit = 1000000000;

std::uint8_t sixBitToByte(int v) {
  return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

std::array<Rgb, 256> buildPalette() {
  std::array<Rgb, 256> p{};
  // The sixteen colours of the PC, in VGA's 6-bit DAC levels.
  static constexpr int kBase[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) {
    p[i] = {sixBitToByte(kBase[i][0]), sixBitToByte(kBase[i][1]), sixBitToByte(kBase[i][2])};
  }
  // Then a grey ramp from black to white.
  static constexpr int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t g = sixBitToByte(kGreys[i]);
    p[16 + i] = {g, g, g};
  }
  // Then nine hue wheels of 24 steps (blue, magenta, red, yellow, green, cyan and
  // back): three brightnesses, each at full, medium and low saturation.
  static constexpr int kWheels[9][2] = {{63, 0},  {63, 31}, {63, 45}, {28, 0}, {28, 14},
                                        {28, 20}, {16, 0},  {16, 8},  {16, 11}};
  int index = 32;
  for (const auto& wheel : kWheels) {
    const int high = wheel[0], low = wheel[1];
    int level[5];
    for (int k = 0; k < 5; ++k) level[k] = low + ((high - low) * k + 2) / 4;
    // Per step of the wheel: which channel rises or falls, starting from pure blue.
    int rgb[3] = {0, 0, 4};  // level indices of r, g, b
    auto emit = [&] {
      p[index++] = {sixBitToByte(level[rgb[0]]), sixBitToByte(level[rgb[1]]),
                    sixBitToByte(level[rgb[2]])};
    };
    // Six legs of four steps: red up, blue down, green up, red down, blue up, green down.
    static constexpr int kLegs[6][2] = {{0, +1}, {2, -1}, {1, +1}, {0, -1}, {2, +1}, {1, -1}};
    for (const auto& leg : kLegs) {
      for (int step = 0; step < 4; ++step) {
        emit();
        rgb[leg[0]] += leg[1];
      }
    }
  }
  // The last eight entries of the VGA table are black.
  for (; index < 256; ++index) p[index] = {0, 0, 0};
  return p;
}

// A 16-bit word of a block buffer as its two pixel bytes (the word-by-word
// copy of machines whose words put the high byte first).
[[maybe_unused]] std::uint16_t wordBits(std::int16_t w) {
  return static_cast<std::uint16_t>(w);
}
[[maybe_unused]] std::int16_t bitsWord(unsigned v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFFu));
}

// Copies `rows` rows of `n` bytes, the rows `dstStep` and `srcStep` bytes
// apart. The rows blocks are made of are short: up to 64 bytes go in two wide
// moves that overlap in the middle, not through a call, the width chosen once
// for all the rows.
void copyRows(unsigned char* dst, std::size_t dstStep, const unsigned char* src,
              std::size_t srcStep, std::size_t n, std::size_t rows) {
  auto each = [&](auto copy) {
    for (std::size_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) copy(dst, src);
  };
  if (n >= 16 && n <= 32) {
    each([n](unsigned char* d, const unsigned char* s) {
      std::memcpy(d, s, 16);
      std::memcpy(d + n - 16, s + n - 16, 16);
    });
  } else if (n > 32 && n <= 64) {
    each([n](unsigned char* d, const unsigned char* s) {
      std::memcpy(d, s, 32);
      std::memcpy(d + n - 32, s + n - 32, 32);
    });
  } else {
    each([n](unsigned char* d, const unsigned char* s) { std::memcpy(d, s, n); });
  }
}

// Copies a row of a block cut to the mode's colours by `mask`, sixteen bytes
// at a time, the last sixteen overlapping those before when the row is not a
// whole number of them.
void copyRowMasked(unsigned char* dst, const unsigned char* src, std::size_t n,
                   unsigned char mask) {
  auto sixteen = [&](std::size_t at) {
    for (std::size_t i = 0; i < 16; ++i)
      dst[at + i] = static_cast<unsigned char>(src[at + i] & mask);
  };
  if (n < 16) {
    for (std::size_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(src[i] & mask);
    return;
  }
  std::size_t at = 0;
  for (; at + 16 <= n; at += 16) sixteen(at);
  if (at < n) sixteen(n - 16);
}

// A turtle move length: digits after the letter (blanks allowed before them), 1 when none.
long readTurtleNumber(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t j = i;
  bool negative = false;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
    negative = s[j] == '-';
    ++j;
  }
  if (j >= s.size() || !std::isdigit(static_cast<unsigned char>(s[j]))) return 1;
  long n = 0;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
    if (n < kMaxTurtleStep) n = n * 10 + (s[j] - '0');
    ++j;
  }
  i = j;
  n = std::min(n, kMaxTurtleStep);
  return negative ? -n : n;
}

// Angles are taken as their size, folded into one turn; 2 pi itself stays a full turn.
double foldAngle(double a) {
  a = std::fabs(a);
  if (a > kTwoPi) a = std::fmod(a, kTwoPi);
  return a;
}

// The eight pixels of one row of a glyph, in memory order: 0xFF under each set
// bit, most significant bit first (leftmost).
constexpr std::array<std::uint64_t, 256> buildGlyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint64_t mask = 0;
    for (int c = 0; c < 8; ++c) {
      if (!((bits >> (7 - c)) & 1u)) continue;
      const int byte = std::endian::native == std::endian::little ? c : 7 - c;
      mask |= std::uint64_t{0xFF} << (8 * byte);
    }
    masks[bits] = mask;
  }
  return masks;
}

std::uint64_t glyphRowMask(std::uint8_t bits) {
  static constexpr std::array<std::uint64_t, 256> kMasks = buildGlyphRowMasks();
  return kMasks[bits];
}

}  // namespace

std::optional<ScreenMode> screenModeByNumber(int number) {
  switch (number) {
    case 7:
      return ScreenMode{7, 320, 200, 16, 40, 25, 8, 8};
    case 8:
      return ScreenMode{8, 640, 200, 16, 80, 25, 8, 8};
    case 9:
      return ScreenMode{9, 640, 350, 16, 80, 25, 8, 14};
    case 13:
      return ScreenMode{13, 320, 200, 256, 40, 25, 8, 8};
    default:
      return std::nullopt;
  }
}

const std::array<Rgb, 256>& standardPalette() {
  static const std::array<Rgb, 256> palette = buildPalette();
  return palette;
}

Framebuffer::Framebuffer() {
  setMode(*screenModeByNumber(8));
}

void Framebuffer::setMode(const ScreenMode& mode) {
  mode_ = mode;
  const std::size_t n = static_cast<std::size_t>(std::max(0, mode.width)) *
                        static_cast<std::size_t>(std::max(0, mode.height));
  pixels_.assign(n, 0);
  background_ = clampColour(background_);
  lastX_ = mode.width / 2;
  lastY_ = mode.height / 2;
  ++version_;
}

int Framebuffer::pixel(int x, int y) const {
  if (!inside(x, y)) return 0;
  return pixels_[static_cast<std::size_t>(y) * mode_.width + x];
}

Rgb Framebuffer::displayColour(int index) const {
  const int i = clampColour(index);
  return standardPalette()[i == 0 ? background_ : i];
}

std::vector<std::uint8_t> Framebuffer::toRgb() const {
  std::vector<std::uint8_t> out;
  toRgb(out);
  return out;
}

void Framebuffer::toRgb(std::vector<std::uint8_t>& out) const {
  std::array<Rgb, 256> shown;
  for (int i = 0; i < 256; ++i) shown[i] = displayColour(i);
  out.resize(pixels_.size() * 3);
  std::uint8_t* o = out.data();
  for (std::uint8_t p : pixels_) {
    const Rgb& c = shown[p];
    *o++ = c.r;
    *o++ = c.g;
    *o++ = c.b;
  }
}

void Framebuffer::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  lastX_ = mode_.width / 2;
  lastY_ = mode_.height / 2;
  ++version_;
}

void Framebuffer::scrollUp(int rows) {
  if (rows <= 0 || pixels_.empty()) return;
  const std::size_t w = static_cast<std::size_t>(mode_.width);
  const std::size_t h = static_cast<std::size_t>(mode_.height);
  const std::size_t shift = std::min(static_cast<std::size_t>(rows), h);
  std::memmove(pixels_.data(), pixels_.data() + shift * w, (h - shift) * w);
  std::memset(pixels_.data() + (h - shift) * w, 0, shift * w);
  ++version_;
}

void Framebuffer::put(int x, int y, int colour, DrawCost& cost) {
  if (!inside(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * mode_.width + x] = static_cast<std::uint8_t>(colour);
  ++cost.pixels;
}

DrawCost Framebuffer::plotPoint(int x, int y, int colour) {
  DrawCost cost;
  put(x, y, clampColour(colour), cost);
  lastX_ = x;
  lastY_ = y;
  touched(cost);
  return cost;
}

void Framebuffer::line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       int colour, DrawCost& cost) {
  const std::int64_t w = mode_.width, h = mode_.height;
  const std::uint8_t c = static_cast<std::uint8_t>(colour);
  std::uint8_t* px = pixels_.data();
  // Walk the major axis; the minor axis advances by rounding i * minor / major.
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  const std::int64_t a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;  // major axis
  const std::int64_t b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;  // minor axis
  const std::int64_t aLen = xMajor ? w : h, bLen = xMajor ? h : w;
  const std::int64_t major = std::llabs(a2 - a1), minor = std::llabs(b2 - b1);
  const std::int64_t sa = a2 >= a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;
  if (major == 0) {
    if (x1 >= 0 && x1 < w && y1 >= 0 && y1 < h) {
      px[y1 * w + x1] = c;
      ++cost.pixels;
    }
    return;
  }
  // Only the steps whose major coordinate is on screen can write anything.
  std::int64_t lo = sa > 0 ? -a1 : a1 - (aLen - 1);
  std::int64_t hi = sa > 0 ? aLen - 1 - a1 : a1;
  lo = std::max<std::int64_t>(lo, 0);
  hi = std::min(hi, major);
  if (lo > hi) return;
  if (minor == 0) {
    // A level or upright line keeps its minor coordinate: a row's run is one fill.
    if (b1 < 0 || b1 >= bLen) return;
    const std::int64_t from = std::min(a1 + sa * lo, a1 + sa * hi);
    const std::int64_t count = hi - lo + 1;
    if (xMajor) {
      std::memset(px + b1 * w + from, c, static_cast<std::size_t>(count));
    } else {
      for (std::int64_t y = from; y < from + count; ++y) px[y * w + b1] = c;
    }
    cost.pixels += static_cast<long>(count);
    return;
  }
  const std::int64_t den = 2 * major;
  // Far-off end points make this product exceed 64 bits, hence the wide start.
  const __int128 num = static_cast<__int128>(2 * lo) * minor + major;
  std::int64_t q = static_cast<std::int64_t>(num / den);
  std::int64_t r = static_cast<std::int64_t>(num % den);
  const std::int64_t stepR = 2 * minor;
  for (std::int64_t i = lo; i <= hi; ++i) {
    const std::int64_t a = a1 + sa * i;
    const std::int64_t b = b1 + sb * q;
    if (b >= 0 && b < bLen) {
      const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
      px[y * w + x] = c;
      ++cost.pixels;
    }
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

DrawCost Framebuffer::drawLine(int x1, int y1, int x2, int y2, int colour) {
  DrawCost cost;
  line(x1, y1, x2, y2, clampColour(colour), cost);
  lastX_ = x2;
  lastY_ = y2;
  touched(cost);
  return cost;
}

DrawCost Framebuffer::fillBox(int x1, int y1, int x2, int y2, int colour) {
  DrawCost cost;
  lastX_ = x2;
  lastY_ = y2;
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), mode_.width - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), mode_.height - 1);
  if (left > right || top > bottom) return cost;
  const std::uint8_t c = static_cast<std::uint8_t>(clampColour(colour));
  const std::size_t span = static_cast<std::size_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y) {
    std::memset(pixels_.data() + static_cast<std::size_t>(y) * mode_.width + left, c, span);
  }
  cost.pixels = static_cast<long>(span) * (bottom - top + 1);
  touched(cost);
  return cost;
}

bool Framebuffer::ellipseRadii(double radius, std::int64_t& rx, std::int64_t& ry) const {
  if (!(radius >= 0.0) || mode_.width <= 0) return false;  // negative or not a number
  if (radius > static_cast<double>(kMaxRadius)) return false;
  rx = std::llround(radius);
  // Square pixels would make a circle; the console's are stretched by the mode's aspect.
  ry = std::llround(radius * (4.0 * mode_.height) / (3.0 * mode_.width));
  return true;
}

void Framebuffer::traceQuadrant(std::int64_t rx, std::int64_t ry) {
  // The blasts and splatters draw the same size again and again.
  if (!quadrant_.empty() && rx == quadrantRx_ && ry == quadrantRy_) return;
  quadrantRx_ = rx;
  quadrantRy_ = ry;
  quadrant_.clear();
  // Where the curve steps diagonally the corner pixel is set too: the outline
  // is 4-connected, so the outlines of every radius nest into a solid disc
  // (the snow mounds, the white bear's body) and no fill can slip through.
  auto emit = [this](std::int64_t px, std::int64_t py) {
    const Point p{static_cast<int>(px), static_cast<int>(py)};
    if (!quadrant_.empty()) {
      const Point last = quadrant_.back();
      if (last.x != p.x && last.y != p.y) quadrant_.push_back({p.x, last.y});
    }
    quadrant_.push_back(p);
  };
  const std::int64_t a2 = rx * rx, b2 = ry * ry;
  std::int64_t x = 0, y = ry;
  std::int64_t dx = 0, dy = 2 * a2 * y;  // the outline's gradient, 2b²x and 2a²y
  // The decision values are 4 f(midpoint), f = b²x² + a²y² - a²b², so they stay whole.
  // Along the flat top one step goes right each time, the midpoint choosing whether it drops.
  std::int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (dx < dy && x < rx) {
    emit(x, y);
    ++x;
    dx += 2 * b2;
    if (d < 0) {
      d += 4 * (dx + b2);
    } else {
      --y;
      dy -= 2 * a2;
      d += 4 * (dx + b2 - dy);
    }
  }
  // Down the steep side one step goes down each time, the midpoint choosing whether it moves right.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (true) {
    emit(x, y);
    if (y == 0) break;
    --y;
    dy -= 2 * a2;
    if (d > 0) {
      d += 4 * (a2 - dy);
    } else {
      ++x;
      dx += 2 * b2;
      d += 4 * (dx + a2 - dy);
    }
  }
  // Very flat outlines reach the middle row before their end: run along it to the tip,
  // so the outline always spans the full width.
  while (x < rx) {
    ++x;
    emit(x, 0);
  }
}

DrawCost Framebuffer::drawEllipse(int cx, int cy, double radius, int colour) {
  DrawCost cost;
  lastX_ = cx;
  lastY_ = cy;
  std::int64_t rx = 0, ry = 0;
  if (!ellipseRadii(radius, rx, ry)) return cost;
  traceQuadrant(rx, ry);
  const int c = clampColour(colour);
  if (cx - rx >= 0 && cx + rx < mode_.width && cy - ry >= 0 && cy + ry < mode_.height) {
    // All of it on the screen, as nearly every outline the game draws.
    drawWholeOutline(cx, cy, static_cast<std::uint8_t>(c), cost);
    touched(cost);
    return cost;
  }
  auto plot = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < mode_.width && y < mode_.height) put(int(x), int(y), c, cost);
  };
  for (const Point& p : quadrant_) {
    const std::int64_t l = std::int64_t{cx} - p.x, r = std::int64_t{cx} + p.x;
    const std::int64_t t = std::int64_t{cy} - p.y, b = std::int64_t{cy} + p.y;
    // Points on the axes are shared by two quadrants and written once.
    plot(r, t);
    if (p.x != 0) plot(l, t);
    if (p.y != 0) {
      plot(r, b);
      if (p.x != 0) plot(l, b);
    }
  }
  touched(cost);
  return cost;
}

void Framebuffer::drawWholeOutline(int cx, int cy, std::uint8_t colour, DrawCost& cost) {
  const std::size_t w = static_cast<std::size_t>(mode_.width);
  std::uint8_t* centre = pixels_.data() + static_cast<std::size_t>(cy) * w + cx;
  long written = 0;
  for (const Point& p : quadrant_) {
    const std::ptrdiff_t across = p.x, down = static_cast<std::ptrdiff_t>(p.y) * mode_.width;
    // Points on the axes are shared by two quadrants and written once.
    centre[across - down] = colour;
    ++written;
    if (p.x != 0) {
      centre[-across - down] = colour;
      ++written;
    }
    if (p.y != 0) {
      centre[across + down] = colour;
      ++written;
      if (p.x != 0) {
        centre[-across + down] = colour;
        ++written;
      }
    }
  }
  cost.pixels += written;
}

DrawCost Framebuffer::drawArc(int cx, int cy, double radius, int colour, double start, double end) {
  DrawCost cost;
  lastX_ = cx;
  lastY_ = cy;
  std::int64_t rx = 0, ry = 0;
  if (!ellipseRadii(radius, rx, ry)) return cost;
  const double from = foldAngle(start), to = foldAngle(end);
  if (std::isnan(from) || std::isnan(to)) return cost;
  // Which points of the outline the arc keeps depends on its shape and angles alone, not on
  // where it stands: the woods stack dozens of the same arc, and each is worked out once.
  const ArcShape shape{rx, ry, from, to};
  if (!arcShape_ || !(*arcShape_ == shape)) {
    keepArcPoints(shape);
    arcShape_ = shape;
  }
  const int c = clampColour(colour);
  for (const Point& p : arcPoints_) {
    const std::int64_t x = std::int64_t{cx} + p.x, y = std::int64_t{cy} + p.y;
    if (x >= 0 && y >= 0 && x < mode_.width && y < mode_.height) put(int(x), int(y), c, cost);
  }
  touched(cost);
  return cost;
}

void Framebuffer::keepArcPoints(const ArcShape& shape) {
  const std::int64_t rx = shape.rx, ry = shape.ry;
  const double from = shape.from, to = shape.to;
  // A small allowance so that points exactly at an end angle are not lost to rounding.
  constexpr double kSlack = 1e-9;
  auto within = [&](double angle) {
    if (from <= to) {
      return (angle >= from - kSlack && angle <= to + kSlack) ||
             (angle + kTwoPi >= from - kSlack && angle + kTwoPi <= to + kSlack);
    }
    return angle >= from - kSlack || angle <= to + kSlack;  // through angle 0
  };
  traceQuadrant(rx, ry);
  arcPoints_.clear();
  auto keep = [&](int ox, int oy) {  // oy positive downwards
    const double up = ry > 0 ? static_cast<double>(-oy) / static_cast<double>(ry) : 0.0;
    const double across = rx > 0 ? static_cast<double>(ox) / static_cast<double>(rx) : 0.0;
    double angle = std::atan2(up, across);
    if (angle < 0) angle += kTwoPi;
    if (within(angle)) arcPoints_.push_back({ox, oy});
  };
  for (const Point& p : quadrant_) {
    keep(p.x, -p.y);
    if (p.x != 0) keep(-p.x, -p.y);
    if (p.y != 0) {
      keep(p.x, p.y);
      if (p.x != 0) keep(-p.x, p.y);
    }
  }
}

std::uint16_t Framebuffer::nextFillMark() {
  if (fillMarks_.size() != pixels_.size()) {
    fillMarks_.assign(pixels_.size(), 0);
    fillMark_ = 0;
  }
  if (++fillMark_ == 0) {
    // The marks went all the way round: old ones could pass for new ones.
    std::fill(fillMarks_.begin(), fillMarks_.end(), std::uint16_t{0});
    fillMark_ = 1;
  }
  return fillMark_;
}

namespace {

// Byte searches along a row, eight pixels at a time.
constexpr std::uint64_t spread(std::uint8_t c) {
  return 0x0101010101010101ULL * c;
}

// The top bit of each byte of `word` that is zero, and no other bit.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
  return ~(((word & low7) + low7) | word | low7);
}

// Which byte of a word loaded from memory holds its last set bit.
int lastByte(std::uint64_t bits) {
  return 7 - (std::endian::native == std::endian::little ? std::countl_zero(bits)
                                                         : std::countr_zero(bits)) /
                 8;
}

std::uint64_t wordAt(const std::uint8_t* px, std::size_t i) {
  std::uint64_t word;
  std::memcpy(&word, px + i, 8);
  return word;
}

// The first pixel of [from, to) of colour c, or `to`.
std::size_t firstOf(const std::uint8_t* px, std::size_t from, std::size_t to, std::uint8_t c) {
  const void* at = std::memchr(px + from, c, to - from);
  return at ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - px) : to;
}

// The first pixel of [from, to) not of colour c, or `to`.
std::size_t firstNotOf(const std::uint8_t* px, std::size_t from, std::size_t to, std::uint8_t c) {
  for (; to - from >= 8; from += 8) {
    if (const std::uint64_t other = wordAt(px, from) ^ spread(c)) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(other)
                                                                 : std::countl_zero(other);
      return from + static_cast<std::size_t>(bit / 8);
    }
  }
  while (from < to && px[from] == c) ++from;
  return from;
}

// The pixel just after the last of colour c in [from, to), or `from`.
std::size_t afterLastOf(const std::uint8_t* px, std::size_t from, std::size_t to, std::uint8_t c) {
  for (; to - from >= 8; to -= 8) {
    if (const std::uint64_t same = zeroBytes(wordAt(px, to - 8) ^ spread(c)))
      return to - 8 + static_cast<std::size_t>(lastByte(same)) + 1;
  }
  while (to > from && px[to - 1] != c) --to;
  return to;
}

// The rows of pixels a fill walks, and what of them is still open to it: the
// region's pixels not yet filled. Two kinds below: the game's own fills, whose
// border is the fill colour, so a filled pixel closes by its colour alone; and
// any other, which marks what it filled.
struct BorderIsFill {
  std::uint8_t* px;
  std::uint8_t colour;

  bool open(std::size_t i) const { return px[i] != colour; }
  // The first pixel of [from, to) that is closed, or `to`.
  std::size_t closedFrom(std::size_t from, std::size_t to) const {
    return firstOf(px, from, to, colour);
  }
  // The first pixel of [from, to) that is open, or `to`.
  std::size_t openFrom(std::size_t from, std::size_t to) const {
    return firstNotOf(px, from, to, colour);
  }
  // Where the open run through the open pixel i starts, the row starting at rowStart.
  std::size_t runStart(std::size_t rowStart, std::size_t i) const {
    return afterLastOf(px, rowStart, i, colour);
  }
  void claim(std::size_t from, std::size_t to) const { std::memset(px + from, colour, to - from); }
};

// A fill only ever claims a whole run of a row between border pixels, so a
// run is marked all through or not at all: its ends are found by searching
// for the border, and one mark anywhere in it says whether it is done.
struct MarkedFill {
  std::uint8_t* px;
  std::uint16_t* seen;
  std::uint8_t fill, border;
  std::uint16_t mark;

  bool open(std::size_t i) const { return px[i] != border && seen[i] != mark; }
  std::size_t closedFrom(std::size_t from, std::size_t to) const {
    if (from < to && seen[from] == mark) return from;
    return firstOf(px, from, to, border);
  }
  // Run by run: past the border, past a run already filled, up to one still open.
  std::size_t openFrom(std::size_t from, std::size_t to) const {
    while (from < to) {
      if (px[from] == border)
        from = firstNotOf(px, from, to, border);
      else if (seen[from] == mark)
        from = firstOf(px, from, to, border);
      else
        return from;
    }
    return to;
  }
  std::size_t runStart(std::size_t rowStart, std::size_t i) const {
    return afterLastOf(px, rowStart, i, border);
  }
  void claim(std::size_t from, std::size_t to) const {
    std::memset(px + from, fill, to - from);
    std::fill(seen + from, seen + to, mark);
  }
};

// The scanline fill: each open run is found and filled whole, and the rows
// beside it are looked at only where it reaches past the run it came from.
template <class Region>
long scanlineFill(const Region& region, int w, int h, int x, int y, std::vector<FillSpan>& stack) {
  long written = 0;
  stack.clear();
  stack.push_back({x, x, y, 1});
  stack.push_back({x, x, y - 1, -1});
  while (!stack.empty()) {
    const FillSpan s = stack.back();
    stack.pop_back();
    if (s.y < 0 || s.y >= h) continue;
    const std::size_t row = static_cast<std::size_t>(s.y) * static_cast<std::size_t>(w);
    int x1 = s.x1;
    int left = x1;
    if (region.open(row + static_cast<std::size_t>(x1))) {
      left = static_cast<int>(region.runStart(row, row + static_cast<std::size_t>(x1)) - row);
      if (left < x1) {
        region.claim(row + static_cast<std::size_t>(left), row + static_cast<std::size_t>(x1));
        written += x1 - left;
        // Leaking out past the start of the span it came from: back the other way too.
        stack.push_back({left, x1 - 1, s.y - s.dy, -s.dy});
      }
    }
    while (x1 <= s.x2) {
      const int end = static_cast<int>(
          region.closedFrom(row + static_cast<std::size_t>(x1), row + static_cast<std::size_t>(w)) -
          row);
      if (end > x1) {
        region.claim(row + static_cast<std::size_t>(x1), row + static_cast<std::size_t>(end));
        written += end - x1;
      }
      if (end > left) stack.push_back({left, end - 1, s.y + s.dy, s.dy});
      if (end - 1 > s.x2) stack.push_back({s.x2 + 1, end - 1, s.y - s.dy, -s.dy});
      // The next open run within the span, if any.
      x1 = end + 1;
      if (x1 < s.x2)
        x1 = static_cast<int>(region.openFrom(row + static_cast<std::size_t>(x1),
                                              row + static_cast<std::size_t>(s.x2)) -
                              row);
      left = x1;
    }
  }
  return written;
}

}  // namespace

DrawCost Framebuffer::floodFill(int x, int y, int fill, int border) {
  DrawCost cost;
  lastX_ = x;
  lastY_ = y;
  if (!inside(x, y)) return cost;
  const int w = mode_.width, h = mode_.height;
  const std::uint8_t fc = static_cast<std::uint8_t>(clampColour(fill));
  const std::uint8_t bc = static_cast<std::uint8_t>(clampColour(border));
  std::uint8_t* px = pixels_.data();
  if (px[static_cast<std::size_t>(y) * w + x] == bc) return cost;
  if (fc == bc) {
    cost.pixels = scanlineFill(BorderIsFill{px, bc}, w, h, x, y, fillStack_);
  } else {
    // Pixels already in the fill colour still belong to the region, so the
    // marks, not the colour, tell which pixels are done.
    const std::uint16_t mark = nextFillMark();
    cost.pixels =
        scanlineFill(MarkedFill{px, fillMarks_.data(), fc, bc, mark}, w, h, x, y, fillStack_);
  }
  touched(cost);
  return cost;
}

DrawCost Framebuffer::drawTurtle(std::string_view commands, int defaultColour, int* movesMade) {
  DrawCost cost;
  long long penX = lastX_, penY = lastY_;
  int colour = clampColour(defaultColour);
  bool penUp = false;
  int moves = 0;
  std::size_t i = 0;
  while (i < commands.size()) {
    const char command = static_cast<char>(std::tolower(static_cast<unsigned char>(commands[i++])));
    long dx = 0, dy = 0;
    switch (command) {
      case 'b':
        penUp = true;
        continue;
      case 'c':
        colour = clampColour(static_cast<int>(readTurtleNumber(commands, i)));
        continue;
      case 'u':
        dy = -1;
        break;
      case 'd':
        dy = 1;
        break;
      case 'l':
        dx = -1;
        break;
      case 'r':
        dx = 1;
        break;
      case 'e':
        dx = 1;
        dy = -1;
        break;
      case 'f':
        dx = 1;
        dy = 1;
        break;
      case 'g':
        dx = -1;
        dy = 1;
        break;
      case 'h':
        dx = -1;
        dy = -1;
        break;
      default:
        continue;  // blanks, ';' and anything unknown
    }
    const long n = readTurtleNumber(commands, i);
    const long long toX = std::clamp(penX + dx * n, -kPenLimit, kPenLimit);
    const long long toY = std::clamp(penY + dy * n, -kPenLimit, kPenLimit);
    if (!penUp) line(penX, penY, toX, toY, colour, cost);
    penUp = false;
    penX = toX;
    penY = toY;
    ++moves;
  }
  lastX_ = static_cast<int>(penX);
  lastY_ = static_cast<int>(penY);
  if (movesMade) *movesMade = moves;
  touched(cost);
  return cost;
}

DrawCost Framebuffer::grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) {
  DrawCost cost;
  const std::int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  const std::int64_t bw = std::int64_t{std::max(x1, x2)} - left + 1;
  const std::int64_t bh = std::int64_t{std::max(y1, y2)} - top + 1;
  if (bw > 32767 || bh > 32767) return cost;  // the header could not hold its size
  const std::int64_t count = bw * bh;
  if (static_cast<std::int64_t>(buffer.size()) < 2 + (count + 1) / 2) return cost;
  buffer[0] = static_cast<std::int16_t>(bw);
  buffer[1] = static_cast<std::int16_t>(bh);
  // The pixels run on from row to row without padding; an odd count leaves the last high byte 0.
  if constexpr (std::endian::native == std::endian::little) {
    // Each word holds its first pixel in its low byte, which comes first in memory here: the
    // rows are copied into the words' bytes whole, and only what lies off the screen is zeroed.
    auto* out = reinterpret_cast<unsigned char*>(buffer.data() + 2);
    const std::int64_t w = mode_.width, h = mode_.height;
    const std::int64_t x0 = std::clamp<std::int64_t>(left, 0, w);
    const std::int64_t x1 = std::clamp<std::int64_t>(left + bw, 0, w);
    // The rows on the screen are [r0, r1); those above and below are zeroed whole.
    const std::int64_t r0 = std::clamp<std::int64_t>(-top, 0, bh);
    std::int64_t r1 = std::clamp<std::int64_t>(h - top, r0, bh);
    if (x0 >= x1) r1 = r0;
    std::memset(out, 0, static_cast<std::size_t>(r0 * bw));
    std::memset(out + r1 * bw, 0, static_cast<std::size_t>((bh - r1) * bw));
    if (r0 < r1) {
      unsigned char* row = out + r0 * bw;
      const auto rows = static_cast<std::size_t>(r1 - r0);
      const auto step = static_cast<std::size_t>(bw);
      // Blocks mostly lie wholly on the screen: no margins to zero then.
      if (x0 > left || left + bw > x1) {
        for (std::size_t r = 0; r < rows; ++r) {
          std::memset(row + r * step, 0, static_cast<std::size_t>(x0 - left));
          std::memset(row + r * step + (x1 - left), 0, static_cast<std::size_t>(left + bw - x1));
        }
      }
      copyRows(row + (x0 - left), step, pixels_.data() + (top + r0) * w + x0,
               static_cast<std::size_t>(w), static_cast<std::size_t>(x1 - x0), rows);
    }
    if (count & 1) out[count] = 0;
  } else {
    std::int64_t k = 0;
    unsigned word = 0;
    for (std::int64_t y = top; y < top + bh; ++y) {
      for (std::int64_t x = left; x < left + bw; ++x) {
        const bool on = x >= 0 && y >= 0 && x < mode_.width && y < mode_.height;
        const unsigned v = on ? pixels_[static_cast<std::size_t>(y * mode_.width + x)] : 0u;
        if ((k & 1) == 0) {
          word = v;
        } else {
          buffer[static_cast<std::size_t>(2 + k / 2)] = bitsWord(word | (v << 8));
        }
        ++k;
      }
    }
    if (k & 1) buffer[static_cast<std::size_t>(2 + k / 2)] = bitsWord(word);
  }
  cost.pixels = static_cast<long>(count);
  return cost;
}

DrawCost Framebuffer::putBlock(int x, int y, std::span<const std::int16_t> buffer) {
  DrawCost cost;
  if (buffer.size() < 2) return cost;
  const std::int64_t bw = buffer[0], bh = buffer[1];
  if (bw <= 0 || bh <= 0) return cost;
  if (static_cast<std::int64_t>(buffer.size()) < 2 + (bw * bh + 1) / 2) return cost;
  const std::int64_t w = mode_.width, h = mode_.height;
  const std::int64_t r0 = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t r1 = std::min<std::int64_t>(bh, h - y);
  const std::int64_t c0 = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t c1 = std::min<std::int64_t>(bw, w - x);
  if (r0 >= r1 || c0 >= c1) return cost;
  const unsigned mask = static_cast<unsigned>(mode_.colours - 1);
  if constexpr (std::endian::native == std::endian::little) {
    // The words' bytes are the pixels in order (see grabBlock): each row is copied straight,
    // cut to the mode's colours.
    const auto* in = reinterpret_cast<const unsigned char*>(buffer.data() + 2);
    const auto n = static_cast<std::size_t>(c1 - c0);
    const auto m = static_cast<std::uint8_t>(mask);
    std::uint8_t* dst = pixels_.data() + (y + r0) * w + x + c0;
    const unsigned char* src = in + r0 * bw + c0;
    if (m == 0xFF) {
      copyRows(dst, static_cast<std::size_t>(w), src, static_cast<std::size_t>(bw), n,
               static_cast<std::size_t>(r1 - r0));
    } else {
      for (std::int64_t r = r0; r < r1; ++r, dst += w, src += bw) copyRowMasked(dst, src, n, m);
    }
  } else {
    for (std::int64_t r = r0; r < r1; ++r) {
      std::uint8_t* dst = pixels_.data() + (y + r) * w;
      for (std::int64_t c = c0; c < c1; ++c) {
        const std::int64_t k = r * bw + c;
        const unsigned bits = wordBits(buffer[static_cast<std::size_t>(2 + k / 2)]);
        const unsigned v = (k & 1) ? bits >> 8 : bits & 0xFFu;
        dst[x + c] = static_cast<std::uint8_t>(v & mask);
      }
    }
  }
  cost.pixels = static_cast<long>((r1 - r0) * (c1 - c0));
  touched(cost);
  return cost;
}

void Framebuffer::drawGlyph(int x, int y, int cellWidth, int cellHeight,
                            std::span<const std::uint8_t> rows, int bytesPerRow, int foreground) {
  DrawCost cost;
  const std::uint8_t fg = static_cast<std::uint8_t>(clampColour(foreground));
  const int w = mode_.width, h = mode_.height;
  // Every cell of the game's text is eight pixels wide and whole on the
  // screen: a row of the glyph is one byte, written as eight pixels at once.
  if (cellWidth == 8 && bytesPerRow == 1 && x >= 0 && y >= 0 && x <= w - 8 && cellHeight <= h - y &&
      cellHeight >= 0 && rows.size() >= static_cast<std::size_t>(cellHeight)) {
    const std::uint64_t colour = 0x0101010101010101ULL * fg;
    for (int r = 0; r < cellHeight; ++r) {
      const std::uint64_t row = glyphRowMask(rows[static_cast<std::size_t>(r)]) & colour;
      std::memcpy(pixels_.data() + static_cast<std::size_t>(y + r) * w + x, &row, 8);
    }
    if (cellHeight > 0) ++version_;
    return;
  }
  const int c0 = std::max(0, -x),
            c1 = static_cast<int>(std::min<long long>(cellWidth, 1LL * w - x));
  const int r0 = std::max(0, -y),
            r1 = static_cast<int>(std::min<long long>(cellHeight, 1LL * h - y));
  for (int r = r0; r < r1; ++r) {
    std::uint8_t* dst = pixels_.data() + static_cast<std::size_t>(y + r) * w;
    for (int c = c0; c < c1; ++c) {
      bool set = false;
      const int byteInRow = c / 8;
      if (byteInRow < bytesPerRow) {
        const std::size_t at = static_cast<std::size_t>(r) * bytesPerRow + byteInRow;
        if (at < rows.size()) set = (rows[at] >> (7 - c % 8)) & 1;
      }
      dst[x + c] = set ? fg : 0;
    }
  }
  if (r1 > r0 && c1 > c0) cost.pixels = 1L * (r1 - r0) * (c1 - c0);
  touched(cost);
}

}  // namespace grendara
