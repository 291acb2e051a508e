// The digit filter every verification entry point applies to text it did not type itself.
#pragma once

#include <cstdint>
#include <string>

namespace verify {

// Removes from text, in place, every character that is not "0".."9" and keeps the digits in their
// order; returns how many were kept. The result may be empty and may start with zeros. Multi-byte
// UTF-8 characters never contain ASCII bytes, so they are dropped whole.
int64_t KeepDigits(std::string& text);

}  // namespace verify
