// The text Copy ALL puts on the clipboard, built in memory in one pass.
#pragma once

#include <span>
#include <string>

namespace shell {

// Every line in order, each followed by CR LF (the last one included); "" for no lines.
std::string JoinLinesCRLF(std::span<const std::string> lines);

}  // namespace shell
