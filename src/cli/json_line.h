// One JSON object on one line, built field by field, for scripts reading --json output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

class JsonLine {
 public:
  JsonLine& Text(std::string_view key, std::string_view value);
  JsonLine& Whole(std::string_view key, int64_t value);
  // Seconds with three decimals, as "Done in" shows them.
  JsonLine& Seconds(std::string_view key, int64_t elapsedMs);
  // "{...}" without a line end.
  std::string Str() const { return "{" + body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_;
};

}  // namespace cli
