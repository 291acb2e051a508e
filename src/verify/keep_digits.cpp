// One pass, one write position: no copy of the text is made.
#include "verify/keep_digits.h"

namespace verify {

int64_t KeepDigits(std::string& text) {
  size_t kept = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') text[kept++] = c;
  }
  text.resize(kept);
  return static_cast<int64_t>(kept);
}

}  // namespace verify
