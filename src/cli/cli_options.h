// The command line of quorinell-cli: which command, its options and their values, checked before
// anything runs. No window and no file is touched here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generate/generation_parameters.h"

namespace cli {

enum class Command { kHelp, kVersion, kGenerate, kRebuild, kVerify, kPrevPrime, kNextPrime, kProve, kCheckCertificate };

struct Options {
  Command command = Command::kHelp;
  bool json = false;
  bool quiet = false;
  std::string out;    // --out FILE: the number as a number text file ("" = standard output)
  std::string input;  // verify, prev-prime, next-prime, prove, check-certificate: FILE or "-"
  std::string certificate;  // prove --certificate FILE: where the proof is written ("" = nowhere)
  std::string number;       // check-certificate --number FILE|-: the number it must prove

  // generate: the parameter fields as START Generation reads them (their window defaults).
  gen::GenerationFields fields;
  int64_t largeStart = 10000;  // --large-start: the "Large numbers start" setting

  // rebuild: the listed seed and length, and which procedure made the number.
  uint64_t seed = 0;
  int64_t digits = 0;
  bool large = false;

  int64_t limitMs = 60000;  // verify: the Fermat test's time limit
  int threads = 0;  // the previous-prime search, prove, check-certificate: 0 = one per processor the program may use
};

struct Parsed {
  bool ok = false;
  std::string error;  // one line, for standard error
  Options options;
};

// args without the program name.
Parsed ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace cli
