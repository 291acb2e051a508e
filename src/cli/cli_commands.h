// The commands of quorinell-cli; each returns the program's exit code.
#pragma once

#include "cli/cli_options.h"

namespace cli {

int RunGenerate(const Options& o);
int RunRebuild(const Options& o);
int RunVerify(const Options& o);
// prev-prime (previous = true) and next-prime.
int RunPrimeStep(const Options& o, bool previous);
// --version: the version, and the arithmetic paths the library uses on this processor.
int RunVersion();
int RunProve(const Options& o);
int RunCheckCertificate(const Options& o);

}  // namespace cli
