// Handing documents and web addresses to the programs the system associates with them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace desk {

// Opens a local file with its associated program; false when the system found none.
bool OpenDocument(std::string_view path);
// Opens a web address with the default handler (normally the browser); no result is checked.
void OpenWebAddress(std::string_view url);

// Tests install an opener that records what would be opened (a local path or a web address)
// instead of starting a program; an empty one restores the system's handlers.
using Opener = std::function<bool(const std::string& target)>;
void SetOpener(Opener opener);

}  // namespace desk
