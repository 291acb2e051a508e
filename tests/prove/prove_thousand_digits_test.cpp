// A 1,000-digit prime proved on every processor the test may use, its certificate accepted by
// PARI/GP and by check-certificate: the largest entry of the prover's table, in a ctest entry of
// its own with a timeout that fits two cores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/cli_run.h"
#include "prove/prove_support.h"

namespace fs = std::filesystem;

TEST(Prove, AThousandDigitPrime) {
  const fs::path number = clirun::Scratch() / "n1000.txt";
  std::ofstream(number) << provetest::PrimeOfDigits(1000);
  const fs::path cert = clirun::Scratch() / "c1000.txt";
  const clirun::Result r = clirun::Finish(clirun::Start({"prove", number.string(), "--certificate", cert.string()}), 420);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("elliptic-curve proof"), std::string::npos) << r.out;
  const clirun::Result check = clirun::Finish(clirun::Start({"check-certificate", cert.string(), "--number", number.string()}), 60);
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  if (provetest::GpInstalled()) EXPECT_EQ(provetest::GpVerdict(cert), "1");
}
