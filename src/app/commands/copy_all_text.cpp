// Copy ALL's text: the final size is known before any byte is copied, so nothing is reallocated.
#include "app/commands/copy_all_text.h"

namespace shell {

std::string JoinLinesCRLF(std::span<const std::string> lines) {
  size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  std::string text;
  text.reserve(total);
  for (const std::string& line : lines) {
    text.append(line);
    text.append("\r\n", 2);
  }
  return text;
}

}  // namespace shell
