// quorinell-cli through its real executable: bad usage and bad input, refusals, where the number
// and the report lines go, the verification's verdicts and exit codes, and Ctrl-C.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

#include "cli/cli_run.h"
#include "engine/bigint.h"

namespace {

namespace fs = std::filesystem;
using clirun::LinesOf;
using clirun::Cli;

// Each test starts the built program with its own arguments, waits for it, and compares exit code,
// standard output and standard error with literal expected text. Clock times and durations change
// from run to run, so lines that hold them are matched by patterns instead. Every run goes through
// the same in.txt, out.txt and err.txt in the scratch folder, so one child must be finished before
// the next is started. The Ctrl-C test splits starting and finishing to get at the process id in
// between.
const std::string kSeparator(122, '-');

// The stream is a temporary that is destroyed at the end of its statement, so the text is flushed
// and closed before a child opens the file. An existing file of the same name is replaced, but
// in.txt, out.txt and err.txt belong to the runner.
fs::path WriteFile(const std::string& name, const std::string& text) {
  const fs::path p = clirun::Scratch() / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// 2^k * factor in decimal.
std::string PowerOfTwo(unsigned long k, unsigned long factor = 1) {
  BigInt x;
  // For k = 23254 this is about 1.417 * 10^7000, which has 7001 digits; times 7 it is about 9.92 *
  // 10^7000, still 7001 digits.
  mpz_ui_pow_ui(x.get(), 2, k);
  mpz_mul_ui(x.get(), x.get(), factor);
  return BigIntToDigits(x);
}

TEST(CommandLine, BadUsageAndBadInputEndWithCodeTwoAndOneLine) {
  const std::string missing = (clirun::Scratch() / "no such file.txt").string();
  const std::string empty = WriteFile("empty.txt", "").string();
  const std::string letters = WriteFile("letters.txt", "no digits here\r\n").string();
  const std::string mixed = WriteFile("mixed.txt", "12a3").string();
  const std::string negative = WriteFile("negative.txt", "\xEF\xBB\xBF -5\r\n").string();
  const std::string folder = (clirun::Scratch() / "folder").string();
  fs::create_directories(folder);
  // Nobody writes to the pipe: a reader that waited for a writer would be ended by the run's bound.
  const std::string pipe = (clirun::Scratch() / "pipe.txt").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string out = (clirun::Scratch() / "bound.txt").string();
  // The exit code and the one line on standard error (none when the message is empty); with code 2
  // nothing reaches standard output.
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string message;
    int code = 2;
  } cases[] = {
      {{}, "", "no command given"},
      {{"frobnicate"}, "", "unknown command \"frobnicate\""},
      {{"generate"}, "", "--digits N is needed"},
      {{"generate", "--digits", "0"}, "", "The number of digits must be at least 1!"},
      {{"generate", "--digits=0012x"}, "", "bad value for --digits"},
      {{"generate", "--digits", "20", "--final", "2"}, "", "bad value for --final"},
      {{"generate", "--digits", "20", "--final", ""}, "", "At least one final digit must be defined!"},
      {{"generate", "--digits", "20", "--start", ""}, "", "You need to define at least one initial digit!"},
      {{"generate", "--digits", "20", "--chaos", "7"}, "", "bad value for --chaos"},
      {{"generate", "--digits", "20", "--limit-ms", "5"}, "", "--limit-ms does not belong to the command generate"},
      {{"generate", "--digits", "20", "--out"}, "", "--out needs a value"},
      {{"generate", "--digits", "20", "--bogus"}, "", "unknown option --bogus"},
      {{"rebuild", "--digits", "20"}, "", "--seed S is needed"},
      {{"rebuild", "--seed", "24", "--digits", "0"}, "", "The number of digits must be at least 1!"},
      {{"verify"}, "", "no input given"},
      {{"verify", "a.txt", "b.txt"}, "", "unexpected argument \"b.txt\""},
      {{"verify", missing}, "", "File not found: " + missing},
      {{"verify", empty}, "", "The file holds no digits: " + empty},
      {{"prev-prime", letters}, "", "The file holds no digits: " + letters},
      {{"verify", "-"}, "no digits\n", "Standard input holds no digits."},
      {{"prev-prime", "-", "--threads", "0"}, "7", "bad value for --threads"},
      {{"next-prime", "-", "--threads", "2"}, "7", "--threads does not belong to the command next-prime"},
      {{"generate", "--digits", "20", "--final=1", "--final", "3"}, "", "option --final given twice"},
      {{"rebuild", "--seed", "18446744073709551641", "--digits", "20"}, "", "bad value for --seed"},
      // Refused before the run, which may take hours.
      {{"generate", "--digits", "20", "--out", missing + "/n.txt"}, "", "the folder " + missing + " does not exist"},
      {{"prev-prime", "-", "--out", clirun::Scratch().string()}, "100", "cannot write " + clirun::Scratch().string() + ": Is a directory"},
      // A file that exists but is no regular file is named for what it is, and never waited on.
      {{"verify", pipe}, "", pipe + " is not a regular file"},
      {{"verify", folder}, "", folder + " is a directory"},
      {{"prev-prime", "/dev/zero"}, "", "/dev/zero is not a regular file"},
      // A sign is not dropped like other characters; the count of those is told.
      {{"verify", negative}, "", "negative numbers are not accepted"},
      {{"next-prime", "-"}, "\t-5", "negative numbers are not accepted"},
      {{"verify", mixed}, "", "1 character other than digits and white space was dropped from the input", 1},
      {{"verify", "-"}, "1 2a\r\n3\xC3\xA9", "2 characters other than digits and white space were dropped from the input", 1},
      {{"verify", "-"}, std::string("\xFF\xFE" "9\0" "7\0" "\r\0\n\0", 10), "", 0},  // UTF-16 digits: nothing worth a word
      // The seed terms fit 64 bits or are refused, never wrapped.
      {{"generate", "--digits", "20", "--block-size", "18446744073709551616"}, "", "bad value for --block-size"},
      {{"generate", "--digits", "20", "--segment=18446744073709551616"}, "", "bad value for --segment"},
      {{"generate", "--digits", "20", "--block-size", "18446744073709551615", "--segment", "18446744073709551615",
        "--out", out}, "", "", 0},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const clirun::Result r = Cli(c.args, c.input);
    EXPECT_EQ(r.code, c.code);
    if (c.code == 2) {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(LinesOf(r.err).size(), c.message.empty() ? 0u : 1u) << r.err;
    if (c.message.empty()) continue;
    EXPECT_EQ(r.err.rfind("quorinell-cli: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Code 1 is kept apart from the code 2 of bad usage: these command lines are well formed, but no
// number can be delivered.
TEST(CommandLine, RefusalsAndTheAttemptLimitEndWithCodeOne) {
  // One digit more than the limit, the smallest length that must be refused.
  clirun::Result r = Cli({"generate", "--digits", "78000001"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "quorinell-cli: This version is limited to 78,000,000 digits!\n");
  r = Cli({"prev-prime", "-"}, "2");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "quorinell-cli: There is no prime below 2.\n");
  // Only final digit 1 at one digit: every candidate is 1, whose previous prime is 0.
  r = Cli({"generate", "--digits", "1", "--final", "1", "--out", (clirun::Scratch() / "none.txt").string()});
  EXPECT_EQ(r.code, 1);
  const auto lines = LinesOf(r.out);
  // An assertion rather than an expectation, because the indexes below would run past the end of a
  // shorter list.
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(R"(\d\d:\d\d h - The internal limit has been reached; it will not be possible to recreate the number, sorry!)")));
  EXPECT_EQ(lines[1], kSeparator);
  // Even an empty file would fail here: a run without a number must not create its output file.
  EXPECT_FALSE(fs::exists(clirun::Scratch() / "none.txt"));
}

TEST(CommandLine, NumberAndReportLinesGoToTheirOwnChannels) {
  const std::string number = "80652541151126017361";
  // The three counters 5 / 0 / 0 return in the JSON line below as attempts, power_tests and
  // passed.
  const std::vector<std::string> report = {
      "Number >>> " + number, "A candidate with 20 digits was created in 5 / 0 / 0 attempts and it's in memory."};
  const std::regex doneIn(R"(Done in \d+\.\d{3} s at \d\d:\d\d h - \d\d/\d\d/\d{4})");
  // The seed line carries the whole command that recreates the number; the --json case below runs
  // that same rebuild.
  const std::string seedLine = "Seed: 24 (quorinell-cli rebuild --seed 24 --digits 20 --final 1)";

  // The number alone on standard output; the report lines on standard error.
  clirun::Result r = Cli({"generate", "--digits", "20", "--final", "1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, number + "\n");
  auto lines = LinesOf(r.err);
  ASSERT_EQ(lines.size(), 5u) << r.err;
  EXPECT_EQ(lines[0], report[0]);
  EXPECT_EQ(lines[1], report[1]);
  EXPECT_TRUE(std::regex_match(lines[2], doneIn)) << lines[2];
  EXPECT_EQ(lines[3], seedLine);
  EXPECT_EQ(lines[4], kSeparator);

  // --out: a number text file (no line end) and the report lines on standard output.
  const fs::path file = clirun::Scratch() / "n.txt";
  r = Cli({"generate", "--digits", "20", "--final", "1", "--out", file.string()});
  EXPECT_EQ(r.code, 0);
  // Compared without a line end, unlike the number on standard output above.
  EXPECT_EQ(clirun::Slurp(file), number);
  // With the number in a file, standard output is free for the report, so the same five lines are
  // now looked for there.
  lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], report[0]);
  EXPECT_EQ(lines[3], seedLine);
  EXPECT_EQ(r.err, "");

  // --json: one object on one line, nothing else.
  r = Cli({"rebuild", "--seed", "24", "--digits", "20", "--final", "1", "--json"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(R"(\{"command":"rebuild","procedure":"small","requested_digits":20,"seed":24,"attempts":5,)"
                        R"("power_tests":0,"passed":0,"seconds":\d+\.\d{3},"outcome":"accepted","digits":20,)"
                        R"("number":"80652541151126017361"\}\n)")))
      << r.out;
  EXPECT_EQ(r.err, "");

  // The prime steps write their number the same way.
  r = Cli({"prev-prime", "-", "--threads", "2", "--out", "-"}, "100\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "97\n");
  // The comma is not part of the number: the input is read as 1000, reported with 4 digits, and
  // the next prime is 1009.
  r = Cli({"next-prime", "-", "--json"}, "1,000");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(R"(\{"command":"next-prime","input":"-","digits":4,"seconds":\d+\.\d{3},"number":"1009"\}\n)")))
      << r.out;
}

TEST(CommandLine, VerificationVerdictsAndCodes) {
  const std::string bigEven = PowerOfTwo(23254);  // 7001 digits
  // The long cases expect other report lines than the short ones, so their length is made certain
  // before any run.
  ASSERT_EQ(bigEven.size(), 7001u);
  // An empty entry in lines stands for the shortened number line, which is built in the loop. The
  // number 0091 is 7 * 13 with two leading zeros; they stay in the number line and count, so 4
  // digits are reported. The last two cases use the same number, and only the time limit of 0
  // turns code 1 into code 3.
  const struct {
    std::string what, number;
    std::vector<std::string> more;
    int code;
    std::vector<std::string> lines;  // after the Analyzing line(s), before "Done in"
  } cases[] = {
      {"prime", "97", {}, 0, {"Number >>> 97", "Final verification: IS PRIME"}},
      {"composite", "0091", {}, 1, {"Number >>> 0091", "Final verification: NOT PRIME"}},
      {"7001 digits with a factor 7", PowerOfTwo(23254, 7), {}, 1, {"", "Final verification: DEFINITELY NOT A PRIME NUMBER"}},
      {"7001 even digits", bigEven, {}, 1, {"First check: Approved", "", "Final verification: IS COMPOSITE"}},
      {"Fermat limit", bigEven, {"--limit-ms", "0"}, 3, {"First check: Approved", "", "Final verification: TIMEOUT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = WriteFile("v.txt", c.number);
    for (bool fromFile : {true, false}) {
      std::vector<std::string> args = {"verify", fromFile ? file.string() : "-"};
      args.insert(args.end(), c.more.begin(), c.more.end());
      // The number goes to standard input in both rounds; in the first one the arguments name the
      // file instead.
      const clirun::Result r = Cli(args, c.number);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.err, "");
      std::vector<std::string> want;
      // A file is announced with two lines, standard input with one.
      if (fromFile) want = {"Analyzing the number from " + file.string(), "Total digits: " + std::to_string(c.number.size())};
      else want = {"Analyzing a number with " + std::to_string(c.number.size()) + " digits:"};
      // Long numbers are shown as their first 54 and last 54 digits with dots between.
      for (const std::string& line : c.lines)
        want.push_back(line.empty() ? "Number >>> " + c.number.substr(0, 54) + "..." + c.number.substr(c.number.size() - 54)
                                    : line);
      auto lines = LinesOf(r.out);
      // The two extra lines are the "Done in" line and the separator. For 97 from a file, want has
      // 4 lines and the output 6, with the time at index 4.
      ASSERT_EQ(lines.size(), want.size() + 2) << r.out;
      EXPECT_TRUE(std::regex_match(lines[want.size()], std::regex(R"(Done in \d+\.\d{3} s at .*)")));
      EXPECT_EQ(lines.back(), kSeparator);
      // Cuts off the two lines already checked, so that the rest can be compared exactly.
      lines.resize(want.size());
      EXPECT_EQ(lines, want);
    }
  }
  const clirun::Result r = Cli({"verify", "-", "--json"}, "97");
  EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(\{"command":"verify","input":"-","digits":2,)"
                                                 R"("procedure":"probable-prime test","verdict":"Is prime",)"
                                                 R"("seconds":\d+\.\d{3}\}\n)")))
      << r.out;
}

// --version names the arithmetic the library took on this processor: the IFMA form exactly where
// the processor has the instructions, and why not elsewhere.
TEST(CommandLine, VersionNamesTheArithmeticInUse) {
  clirun::Result r = Cli({"--version"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("^quorinell-cli [0-9.]+a beta\narithmetic: ")))
      << r.out;
  EXPECT_NE(r.out.find("transform ("), std::string::npos) << r.out;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  const char* portable = std::getenv("MPUG_PORTABLE");  // keeps the library away from IFMA
  const bool ifma = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma") &&
                    !(portable && *portable && *portable != '0');
#else
  const bool ifma = false;
#endif
  EXPECT_EQ(r.out.find("IFMA Montgomery from ") != std::string::npos, ifma) << r.out;
  EXPECT_EQ(r.out.find("switched off"), std::string::npos) << r.out;
  r = Cli({"--version", "verify"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "quorinell-cli: unexpected argument \"verify\"\n");
}

TEST(CommandLine, HelpAfterACommandAndStandardStreamsThatFail) {
  clirun::Result r = Cli({"verify", "x.txt", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("Usage: quorinell-cli COMMAND [OPTIONS]\n", 0), 0u) << r.out;
  // Standard input that cannot be read, or that never ends (a device of zero bytes): a message, not
  // all memory.
  const struct {
    std::string in, message;
  } inputs[] = {{clirun::Scratch().string(), "Standard input could not be read: Is a directory"},
                {"/dev/zero", "Standard input is too large to be read: at most 1,073,741,824 bytes can be read."}};
  for (const auto& c : inputs) {
    r = clirun::Finish(clirun::Start({"verify", "-"}, "", "", c.in));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "quorinell-cli: " + c.message + "\n");
  }
  // A full disk behind the redirection: the number (or the JSON line) is lost, so no success.
  // Only where /dev/full is the device that says so; on some machines it is a plain file.
  struct stat full {};
  if (stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode)) {
    std::printf("the full-disk rows are skipped: /dev/full is not a character device here\n");
    return;
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"generate", "--digits", "20"}, {"verify", "-", "--json"}}) {
    SCOPED_TRACE(args[0]);
    r = clirun::Finish(clirun::Start(args, "97", "/dev/full"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("quorinell-cli: cannot write standard output: No space left on device"), std::string::npos) << r.err;
  }
}

// True once the child has its SIGINT handler in place (bit 2 of SigCgt in /proc/<pid>/status).
bool CatchesInterrupt(pid_t pid) {
  // If the process entry is gone, the stream fails to open, the loop does not run and the answer
  // is false.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & 2u) != 0;
  return false;
}

TEST(CommandLine, CtrlCStopsALongRunCleanly) {
  // A 20,000-digit previous-prime search (or next prime) takes minutes: Ctrl-C ends it within
  // seconds, with code 130, the stop message and nothing written.
  std::string big(20000, '9');
  const fs::path out = clirun::Scratch() / "stopped.txt";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"generate", "--digits", "20000", "--large-start", "30000", "--out", out.string()}, "Generation was stopped..."},
      {{"prev-prime", "-", "--out", out.string()}, "quorinell-cli: prev-prime was interrupted"},
      // GMP's next prime has no point to stop at: the first Ctrl-C ends the program at once.
      {{"next-prime", "-", "--out", out.string()}, "quorinell-cli: next-prime was interrupted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const pid_t pid = clirun::Start(c.args, big);
    // This must stop the test: kill with process id -1 would send the signal to every process the
    // user may signal.
    ASSERT_GT(pid, 0);
    // Waits at most 500 * 10 ms = 5 s. A signal sent before the handler is in place would end the
    // child by the default action, and Finish would report -1 instead of 130.
    for (int i = 0; i < 500 && !CatchesInterrupt(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well inside the search
    kill(pid, SIGINT);
    const clirun::Result r = clirun::Finish(pid, 30);
    // 130 is 128 plus the signal number 2. The child has to exit by itself with this code, since
    // death by the signal gives -1.
    EXPECT_EQ(r.code, 130);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // All three cases share this path, so a file left by one would also fail those after it.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
