// JSON strings escaped as the format asks: quotes, backslashes and control characters.
#include "cli/json_line.h"

#include <cstdio>

#include "platform/clock.h"

namespace cli {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned, so bytes from 0x80 up, as in UTF-8 text, pass through unchanged; as negative
  // chars they would fall below 0x20 and be escaped.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

void JsonLine::Key(std::string_view key) {
  // An empty body_ means no field yet, so the first key gets no comma.
  if (!body_.empty()) body_ += ',';
  body_ += Quoted(key) + ':';
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  body_ += Quoted(value);
  return *this;
}

JsonLine& JsonLine::Whole(std::string_view key, int64_t value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::Seconds(std::string_view key, int64_t elapsedMs) {
  Key(key);
  body_ += clk::Seconds3(elapsedMs);
  return *this;
}

}  // namespace cli
