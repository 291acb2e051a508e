// The command line and the window give the same number, counters, report lines and seed for the
// same parameters (both procedures), and a rebuild through the command line gives the listed number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "cli/cli_run.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "support/app_harness.h"
#include "support/window_suite.h"

namespace {

// One parameter set as the window's fields and as the command line's options.
struct Params {
  std::string what;
  int64_t n;
  std::string final = "1379";
  std::string start = "123456789";
  std::string blockSize, segment;
  int chaos = 4;
  bool allowReturn = false, onSegment = false, phi = false;
  int64_t largeStart = 10000;
};

std::vector<std::string> CliArgs(const Params& p, const std::string& out) {
  std::vector<std::string> args = {"generate", "--digits", std::to_string(p.n), "--final", p.final, "--start",
                                   p.start, "--chaos", std::to_string(p.chaos), "--large-start",
                                   std::to_string(p.largeStart), "--out", out, "--seed-from-fields"};
  if (!p.blockSize.empty()) args.insert(args.end(), {"--block-size", p.blockSize});
  if (!p.segment.empty()) args.insert(args.end(), {"--segment", p.segment});
  if (p.allowReturn) args.push_back("--allow-return");
  if (p.onSegment) args.push_back("--on-segment");
  if (p.phi) args.push_back("--phi");
  return args;
}

void SetWindow(const Params& p) {
  const int finalBoxes[4] = {ctl::kFinal1, ctl::kFinal3, ctl::kFinal7, ctl::kFinal9};
  for (int i = 0; i < 4; ++i) ctl::SetChecked(finalBoxes[i], p.final.find("1379"[i]) != std::string::npos);
  for (int d = 1; d <= 9; ++d) ctl::SetChecked(ctl::kFirst1 + d - 1, p.start.find(char('0' + d)) != std::string::npos);
  ctl::SetChecked(ctl::kFirst0, p.start.find('0') != std::string::npos);
  ctl::SetText(ctl::kBlockSize, p.blockSize);
  ctl::SetText(ctl::kSegment, p.segment);
  ctl::SetSelection(ctl::kChaos, p.chaos);
  ctl::SetChecked(ctl::kAllowReturn, p.allowReturn);
  ctl::SetChecked(ctl::kOnSegment, p.onSegment);
  ctl::SetChecked(ctl::kPhi, p.phi);
  ctl::SetText(ctl::kTotalDigits, std::to_string(p.n));
  core::SetDefaultLimits();
  core::SetLimit(core::kLargeNumbersStart, p.largeStart);
}

constexpr char kFolderPrefix[] = "qz_cli_window_";

class CommandLineAndWindow : public harness::WindowSuite<kFolderPrefix> {};

TEST_F(CommandLineAndWindow, SameNumberCountersLinesAndSeed) {
  const Params sets[] = {
      {"start-up values", 20, "1379", "123456789", "", ""},
      {"only final digit 1", 20, "1", "123456789", "", ""},
      {"every parameter of the sum", 31, "37", "170", "7", "3", 6, true, true, true},
      {"a prime shorter than N", 2, "17", "17", "4", ""},
      {"large procedure", 10009, "1379", "123456789", "", ""},
      {"large procedure with a lowered start and a leading zero", 400, "39", "0", "", "12", 0, false, true, false, 300},
  };
  for (const Params& p : sets) {
    SCOPED_TRACE(p.what);
    SetWindow(p);
    results::Clear();
    results::Append("start of test");
    harness::Click(ctl::kStartGeneration);
    const std::string number = engine::NumberInMemory;
    ASSERT_FALSE(number.empty());
    const auto lines = harness::Lines();
    ASSERT_EQ(lines.size(), 5u);  // the line above, the number, the report, "Done in", the separator
    const int64_t seed = results::Data(1);
    ASSERT_GT(seed, 0);

    const std::string out = (folder_ / "cli.txt").string();
    const clirun::Result r = clirun::Cli(CliArgs(p, out));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(clirun::Slurp(out), number);
    const auto cliLines = clirun::LinesOf(r.out);
    ASSERT_EQ(cliLines.size(), 5u) << r.out;
    EXPECT_EQ(cliLines[0], lines[1]);  // "Number >>> ..."
    EXPECT_EQ(cliLines[1], lines[2]);  // "A candidate with N digits was created in a / b / c ..."
    EXPECT_EQ(cliLines[3].substr(0, cliLines[3].find(' ', 6)), "Seed: " + std::to_string(seed));
    EXPECT_EQ(cliLines[4], lines[4]);

    // The seed and length of the listed line rebuild the same number on the command line.
    std::vector<std::string> rebuild = {"rebuild", "--seed", std::to_string(seed), "--digits", std::to_string(p.n),
                                        "--final", p.final, "--start", p.start, "--json"};
    if (p.n >= p.largeStart) rebuild.push_back("--large");
    const clirun::Result again = clirun::Cli(rebuild);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("\"number\":\"" + number + "\""), std::string::npos) << again.out;
    // The command line's own suggestion says the same.
    EXPECT_NE(cliLines[3].find("--seed " + std::to_string(seed) + " --digits " + std::to_string(p.n)), std::string::npos);
  }
}

}  // namespace
