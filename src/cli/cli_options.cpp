// Reads the command line: the command word first, then its options in any order.
#include "cli/cli_options.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "engine/number_text.h"

namespace cli {
namespace {

// The ranges quoted in this text are not tied to the tests in Apply, nor the option lists to
// OptionRules, so a change there has to be repeated here by hand.
constexpr const char* kUsage =
    "Usage: quorinell-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  generate --digits N [--final 1379] [--start 123456789] [--block-size B] [--segment S]\n"
    "           [--chaos 0..6] [--allow-return] [--on-segment] [--phi] [--seed-from-fields]\n"
    "           [--large-start L] [--threads K]\n"
    "      One generation run exactly as START Generation with those field values (the seed is\n"
    "      always N plus the parameter sum). Below L digits (10000) the small-number procedure,\n"
    "      from L on the large-number procedure. B and S are at most 18446744073709551615.\n"
    "  rebuild --seed S --digits N [--large] [--final 1379] [--start 123456789] [--threads K]\n"
    "      Rebuilds a listed number from the seed and length on its line.\n"
    "  verify FILE|- [--limit-ms MS]\n"
    "      The verification of a digit file or of standard input (Fermat limit 60000 ms).\n"
    "  prev-prime FILE|- [--threads K]\n"
    "  next-prime FILE|-\n"
    "      The prime below or above the number of a digit file or of standard input.\n"
    "      For these three FILE must be a regular file, and only the digits of the input count:\n"
    "      how many other characters (white space aside) were dropped is said on standard error,\n"
    "      and a minus sign before the first digit is refused.\n"
    "      --threads K: the previous-prime search (also of generate and rebuild) uses K threads\n"
    "      instead of one per processor the program may use; the result is the same.\n"
    "  prove FILE|- [--certificate OUT] [--threads K]\n"
    "      Proves the number of a digit file or of standard input prime, or shows it composite:\n"
    "      below 2^64 by the Baillie-PSW test (exact there), else by an N - 1 proof when N - 1\n"
    "      factors far enough, else by an elliptic-curve proof (Atkin-Morain). At most 5000\n"
    "      digits; the input must hold one number (digits and white space only). --certificate\n"
    "      OUT writes the proof in PARI/GP's certificate format (in gp,\n"
    "      primecertisvalid(read(\"OUT\")) gives 1). Exit code 0 proven prime, 1 not prime.\n"
    "  check-certificate FILE|- [--number NUMFILE|-] [--threads K]\n"
    "      Checks a certificate in that format (ours or PARI/GP's); with --number, that it\n"
    "      proves the number of NUMFILE. Exit code 0 valid, 1 refused (with the failing step).\n"
    "      --threads K: K threads for the search, K for the curves beside it and K for the\n"
    "      check, instead of one per processor the program may use (the result is the same).\n"
    "\n"
    "Options of every command:\n"
    "  --json       one JSON object per result on standard output, nothing else there\n"
    "  --quiet      no progress on standard error (it is shown only on a terminal anyway)\n"
    "  --out FILE   (all but verify) write the number to FILE, a number text file, instead of\n"
    "               standard output (- is standard output); the report lines then go to\n"
    "               standard output\n"
    "  --help       this text\n"
    "  --version    the version and the arithmetic this processor uses (no command needed)\n"
    "An option with a value may be given once; --name=value works as well as --name value.\n"
    "\n"
    "Exit codes: 0 success, 1 a negative verdict or a refusal, 2 bad usage, bad input or\n"
    "output that cannot be written, 3 timeout, 130 interrupted.\n";

// A rule says only where an option may stand and whether a value follows; its effect is in Apply.
// An option needs both: one listed here without a branch in Apply would be accepted and do
// nothing.
struct OptionRule {
  std::string_view name;
  bool takesValue;
  std::vector<Command> commands;  // empty: every command
};

const std::vector<OptionRule>& OptionRules() {
  using C = Command;
  // Built once, on the first call, and constant afterwards, so ParseOptions can keep a pointer to
  // a rule.
  static const std::vector<OptionRule> rules = {
      {"--json", false, {}},
      {"--quiet", false, {}},
      {"--out", true, {C::kGenerate, C::kRebuild, C::kPrevPrime, C::kNextPrime}},
      {"--digits", true, {C::kGenerate, C::kRebuild}},
      {"--final", true, {C::kGenerate, C::kRebuild}},
      {"--start", true, {C::kGenerate, C::kRebuild}},
      {"--block-size", true, {C::kGenerate}},
      {"--segment", true, {C::kGenerate}},
      {"--chaos", true, {C::kGenerate}},
      {"--allow-return", false, {C::kGenerate}},
      {"--on-segment", false, {C::kGenerate}},
      {"--phi", false, {C::kGenerate}},
      {"--seed-from-fields", false, {C::kGenerate}},
      {"--large-start", true, {C::kGenerate}},
      {"--seed", true, {C::kRebuild}},
      {"--large", false, {C::kRebuild}},
      {"--limit-ms", true, {C::kVerify}},
      {"--threads", true, {C::kGenerate, C::kRebuild, C::kPrevPrime, C::kProve, C::kCheckCertificate}},
      {"--certificate", true, {C::kProve}},
      {"--number", true, {C::kCheckCertificate}},
  };
  return rules;
}

// Words must match exactly, case included. Help and version can be asked for with or without
// dashes.
std::optional<Command> CommandOf(std::string_view word) {
  if (word == "generate") return Command::kGenerate;
  if (word == "rebuild") return Command::kRebuild;
  if (word == "verify") return Command::kVerify;
  if (word == "prev-prime") return Command::kPrevPrime;
  if (word == "next-prime") return Command::kNextPrime;
  if (word == "prove") return Command::kProve;
  if (word == "check-certificate") return Command::kCheckCertificate;
  if (word == "help" || word == "--help" || word == "-h") return Command::kHelp;
  if (word == "version" || word == "--version") return Command::kVersion;
  return std::nullopt;
}

// Empty text is refused, so a missing value is not read as 0. Signs, spaces and decimal points
// fail as well.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A digits-only value that fits a signed 64-bit integer.
std::optional<int64_t> Whole(std::string_view text) {
  // The digit test comes first, so no caller sees a negative value and those that accept 0 need
  // only an upper limit.
  if (!AllDigits(text)) return std::nullopt;
  return engine::FieldValue(text);
}

// "1379" -> the four final-digit boxes; every character must be one of 1, 3, 7, 9.
bool FinalBoxes(std::string_view text, std::array<bool, 4>& boxes) {
  // Clearing the boxes first makes the value replace the preset choice and not add to it: "37"
  // leaves only the second and third box on. A repeated digit changes nothing, and empty text
  // passes with all boxes off.
  boxes.fill(false);
  for (char c : text) {
    const std::string_view order = "1379";
    const size_t at = order.find(c);
    if (at == std::string_view::npos) return false;
    boxes[at] = true;
  }
  return true;
}

// "123456789" -> the ten first-digit boxes, in the order 1..9, 0.
bool StartBoxes(std::string_view text, std::array<bool, 10>& boxes) {
  boxes.fill(false);
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // The digit 0 comes last, as index 9, and 1 to 9 take the indexes 0 to 8: "190" turns on boxes
    // 0, 8 and 9.
    boxes[c == '0' ? 9 : static_cast<size_t>(c - '1')] = true;
  }
  return true;
}

// Applies one option; "" when it is fine, else the reason.
std::string Apply(Options& o, std::string_view name, const std::string& value, bool& seedGiven, bool& digitsGiven) {
  // The name has already been matched with a rule and the command, so there is no branch for an
  // unknown one. A flag comes with an empty value. The message is prepared once, and the branches
  // add the permitted range where that helps.
  const std::string bad = "bad value for " + std::string(name) + ": \"" + value + "\"";
  if (name == "--json") o.json = true;
  else if (name == "--quiet") o.quiet = true;
  else if (name == "--out") {
    if (value.empty()) return bad;
    // An empty name stands for standard output, so "-" ends up the same as leaving the option out.
    o.out = value == "-" ? "" : value;
  } else if (name == "--digits") {
    // The field's text: START Generation reads it, and refuses 0 with its own message.
    if (!AllDigits(value)) return bad;
    o.fields.totalDigits = value;
    // The text is kept as typed for the generation, and the number beside it for this program.
    // When FieldValue gives no number, INT64_MAX takes its place, so an oversized length stays
    // large and does not turn into a small one.
    o.digits = engine::FieldValue(value).value_or(INT64_MAX);
    digitsGiven = true;
  } else if (name == "--final") {
    if (!FinalBoxes(value, o.fields.finalDigits)) return bad + " (final digits are 1, 3, 7 and 9)";
  } else if (name == "--start") {
    if (!StartBoxes(value, o.fields.startDigits)) return bad + " (starting digits are 0 to 9)";
  } else if (name == "--block-size" || name == "--segment") {
    // The window's field would wrap a larger value round to a small seed term; here it is refused.
    uint64_t v = 0;
    // Parsed only to test the range; the text itself is stored. These two may use all 64 bits,
    // which Whole would not allow. For 18446744073709551616, one above the largest value,
    // from_chars reports an error and the option is refused.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (!AllDigits(value) || error != std::errc() || end != value.data() + value.size())
      return bad + " (0 to 18446744073709551615)";
    (name == "--segment" ? o.fields.segment : o.fields.blockSize) = value;
  } else if (name == "--chaos") {
    const auto v = Whole(value);
    // No lower test is needed, because Whole accepts digits only.
    if (!v || *v > 6) return bad + " (0 to 6)";
    o.fields.chaosIndex = static_cast<int>(*v);
  } else if (name == "--allow-return") o.fields.allowReturn = true;
  else if (name == "--on-segment") o.fields.onSegment = true;
  else if (name == "--phi") o.fields.phi = true;
  else if (name == "--seed-from-fields") {
    // The seed always comes from N and the parameter sum, as in the window.
  } else if (name == "--large-start") {
    const auto v = Whole(value);
    if (!v || *v < 1) return bad;
    o.largeStart = *v;
  } else if (name == "--seed") {
    // A listed number's seed line holds a positive signed 64-bit value.
    const auto v = Whole(value);
    // Whole has already limited the value to the signed range, so after this test the conversion
    // to unsigned keeps it unchanged.
    if (!v || *v < 1) return bad + " (1 to 9223372036854775807, as on a seed line)";
    o.seed = static_cast<uint64_t>(*v);
    seedGiven = true;
  } else if (name == "--large") o.large = true;
  else if (name == "--limit-ms") {
    const auto v = Whole(value);
    // Zero is accepted here, unlike for the seed and the thread count.
    if (!v) return bad;
    o.limitMs = *v;
  } else if (name == "--certificate") {
    // The certificate needs a file of its own; "-" is refused here although --out accepts it.
    if (value.empty() || value == "-") return bad + " (a file name)";
    o.certificate = value;
  } else if (name == "--number") {
    if (value.empty()) return bad;
    o.number = value;
  } else if (name == "--threads") {
    const auto v = Whole(value);
    // The upper limit also keeps the conversion to int below within range.
    if (!v || *v < 1 || *v > 4096) return bad + " (1 to 4096)";
    o.threads = static_cast<int>(*v);
  }
  return "";
}

// Returns a fresh Parsed, so options filled in before the error do not reach the caller.
Parsed Fail(std::string why) {
  Parsed p;
  p.error = std::move(why);
  return p;
}

}  // namespace

std::string UsageText() { return kUsage; }

// Works in three stages: the command word, then each further word from left to right, then the
// rules that involve several options. The last stage has to wait for the end of the loop because
// options may come in any order. The first error ends the parsing.
Parsed ParseOptions(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("no command given (see quorinell-cli --help)");
  const auto command = CommandOf(args[0]);
  if (!command) return Fail("unknown command \"" + args[0] + "\" (see quorinell-cli --help)");
  Parsed parsed;
  Options& o = parsed.options;
  o.command = *command;
  // Whatever follows the help command is ignored, while the version command refuses further words.
  if (o.command == Command::kHelp) {
    parsed.ok = true;
    return parsed;
  }
  if (o.command == Command::kVersion) {
    if (args.size() > 1) return Fail("unexpected argument \"" + args[1] + "\"");
    parsed.ok = true;
    return parsed;
  }
  const bool takesInput = o.command == Command::kVerify || o.command == Command::kPrevPrime ||
                          o.command == Command::kNextPrime || o.command == Command::kProve ||
                          o.command == Command::kCheckCertificate;
  bool inputGiven = false, seedGiven = false, digitsGiven = false;
  std::set<std::string> valuesGiven;  // a second value would silently replace the first
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Help wins over missing options, since it returns before the final tests, but an error in an
    // earlier word is reported first. Directly after an option that takes a value, "--help" is
    // taken as that value and does not arrive here.
    if (word == "--help" || word == "-h") {
      o.command = Command::kHelp;
      parsed.ok = true;
      return parsed;
    }
    // Only a leading "--" makes a word an option, so "-x" is taken as a file name. A file whose
    // name starts with two dashes has to be given with a path, such as "./--x".
    if (word == "-" || word.rfind("--", 0) != 0) {
      if (!takesInput || inputGiven) return Fail("unexpected argument \"" + word + "\"");
      o.input = word;
      inputGiven = true;
      continue;
    }
    // --name=value is accepted as well as --name value.
    const size_t eq = word.find('=');
    // Without an equals sign the position is npos and substr returns the whole word. The first
    // sign splits, so "--certificate=a=b" names the file "a=b".
    const std::string name = word.substr(0, eq);
    // Names must match in full; abbreviations are not recognised.
    const OptionRule* rule = nullptr;
    for (const OptionRule& r : OptionRules())
      if (r.name == name) rule = &r;
    if (!rule) return Fail("unknown option " + name + " (see quorinell-cli --help)");
    bool allowed = rule->commands.empty();
    for (Command c : rule->commands) allowed = allowed || c == o.command;
    if (!allowed) return Fail("option " + name + " does not belong to the command " + args[0]);
    std::string value;
    if (rule->takesValue) {
      // Only options with a value are recorded, so repeating a flag such as --json is harmless.
      if (!valuesGiven.insert(name).second) return Fail("option " + name + " given twice");
      // "--out=" gives an empty value and leaves the next word alone; Apply then decides whether
      // empty is acceptable. In the other form the next word is taken whatever it looks like, so
      // "--digits --json" fails in Apply on the value "--json".
      if (eq != std::string::npos) value = word.substr(eq + 1);
      else if (i + 1 < args.size()) value = args[++i];
      else return Fail("option " + name + " needs a value");
    } else if (eq != std::string::npos) {
      return Fail("option " + name + " takes no value");
    }
    const std::string why = Apply(o, name, value, seedGiven, digitsGiven);
    if (!why.empty()) return Fail(why);
  }
  if (takesInput && !inputGiven) {
    if (o.command == Command::kCheckCertificate) return Fail("no certificate given: a certificate file, or - for standard input");
    return Fail("no input given: a digit file, or - for standard input");
  }
  // Standard input can be read through only once, so it cannot supply both texts.
  if (o.command == Command::kCheckCertificate && o.number == "-" && o.input == "-")
    return Fail("the certificate and --number cannot both be standard input");
  // A flag is tested and not the number, because "--digits 0" counts as given and is left for the
  // generation to refuse.
  if ((o.command == Command::kGenerate || o.command == Command::kRebuild) && !digitsGiven)
    return Fail("--digits N is needed");
  if (o.command == Command::kRebuild && !seedGiven) return Fail("--seed S is needed");
  parsed.ok = true;
  return parsed;
}

}  // namespace cli
