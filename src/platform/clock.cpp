// Millisecond clock and date masks without Qt, so pure logic can stamp its reports.
#include "platform/clock.h"

#include <chrono>
#include <cstdio>

namespace clk {

// Supplies elapsed-time and date text for reports. Durations come from a steady clock, so changing
// the system time does not disturb them; its values are useful only as differences. Dates come
// from the local wall clock and are expanded through a mask.
int64_t Milliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string FormatDate(std::string_view mask, const std::tm& when) {
  auto two = [](int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return std::string(b);
  };
  std::string out;
  // Each branch advances i itself, by the token's length or by one, so an unknown % sequence is
  // copied unchanged. At 9:05 the mask %hh:%ii gives 09:05.
  for (size_t i = 0; i < mask.size();) {
    std::string_view rest = mask.substr(i);
    if (rest.starts_with("%yyyy")) {
      char b[16];
      std::snprintf(b, sizeof b, "%04d", when.tm_year + 1900);
      out += b;
      i += 5;
    } else if (rest.starts_with("%hh")) {
      out += two(when.tm_hour);
      i += 3;
    } else if (rest.starts_with("%ii")) {
      out += two(when.tm_min);
      i += 3;
    } else if (rest.starts_with("%dd")) {
      out += two(when.tm_mday);
      i += 3;
    } else if (rest.starts_with("%mm")) {
      // tm_mon counts from 0, just as tm_year counts from 1900.
      out += two(when.tm_mon + 1);
      i += 3;
    } else {
      out += mask[i];
      ++i;
    }
  }
  return out;
}

std::string FormatNow(std::string_view mask) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDate(mask, local);
}

std::string Seconds3(int64_t elapsedMs) {
  const float seconds = static_cast<float>(elapsedMs) / 1000.0f;
  char b[64];
  std::snprintf(b, sizeof b, "%.3f", static_cast<double>(seconds));
  return b;
}

std::string DoneIn(int64_t elapsedMs) { return "Done in " + Seconds3(elapsedMs) + " s"; }

}  // namespace clk
