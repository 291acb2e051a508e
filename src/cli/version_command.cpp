// quorinell-cli --version: the program's version and the arithmetic its library uses here, so a
// report of a wrong result or a slow run says which processor paths were in play.
#include <cstdio>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_state.h"
#include "core/program_constants.h"
#include "engine/primality_binding.h"

namespace cli {

int RunVersion() {
  std::printf("quorinell-cli %s\n", core::kVersionText);
  const std::string paths = engine::ArithmeticInUse();
  std::printf("arithmetic: %s\n", paths.empty() ? "(the primality library does not say)" : paths.c_str());
  return kSuccess;
}

}  // namespace cli
