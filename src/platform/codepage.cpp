// Windows-1252 conversion by table, so files stay byte-for-byte interchangeable.
#include "platform/codepage.h"

#include <cstdint>

namespace cp {
namespace {

// Code points of the bytes 0x80..0x9F; 0 where Windows-1252 has no character.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte tells the length and each following byte carries six bits: 0x20AC becomes E2 82
// AC.
void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char EncodeOne(char32_t c) {
  // Outside 0x80..0x9F the code page agrees with the first 256 code points, so only the rest needs
  // the table.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c && c != 0) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

bool IsAscii(std::string_view text) {
  unsigned char all = 0;
  // Collects the high bits of all bytes, so one test after the loop is enough; empty text counts
  // as ASCII.
  for (char c : text) all |= static_cast<unsigned char>(c);
  return all < 0x80;
}

std::string ToAnsi(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte gives the number of continuation bytes; -1 marks a byte that cannot start a
    // sequence.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, so the loop below never reads past
    // it.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out += '?';
      ++i;
      continue;
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
    char32_t c = b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3F);
    }
    out += ok ? EncodeOne(c) : '?';
    // After a broken sequence only the lead byte is skipped, so the bytes behind it are read
    // afresh: E2 41 42 gives "?AB".
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

std::string FromAnsi(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      const char32_t c = kHigh[b - 0x80];
      // A byte without a table entry keeps its own value as code point: 0x81 becomes U+0081.
      PutUtf8(out, c ? c : b);
    } else {
      PutUtf8(out, b);
    }
  }
  return out;
}

}  // namespace cp
