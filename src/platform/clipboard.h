// The system clipboard as Unicode text.
#pragma once

#include <string>
#include <string_view>

namespace clip {

// UTF-8 in and out; an empty clipboard (or one without text) reads "".
std::string Text();
void SetText(std::string_view text);

}  // namespace clip
