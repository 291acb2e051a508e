// quorinell-cli prove and check-certificate on real numbers: every certificate is accepted by
// PARI/GP and by our checker, bad input and composites get their message and code, a certificate
// that was cut, changed or is for another number is refused with the failing step, and the
// certificate does not depend on the thread count.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/cli_run.h"
#include "prove/prove_support.h"

namespace fs = std::filesystem;

namespace {

fs::path Write(const std::string& name, const std::string& text) {
  const fs::path path = clirun::Scratch() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(Prove, PrimesOfEachSizeGetCertificatesThatPariAndTheCheckerAccept) {
  if (!provetest::GpInstalled()) GTEST_SKIP() << "gp (Debian's pari-gp) is not installed";
  const struct {
    std::string number;
    std::string proof;
  } cases[] = {
      {"18446744073709551557", "below 2^64"},                       // the largest prime below 2^64
      {"209162349037657851246956028887041", "N - 1 proof"},  // 165 * 2^100 + 1
      {provetest::PrimeOfDigits(30), "proof"},
      {provetest::PrimeOfDigits(100), "elliptic-curve proof"},
      {provetest::PrimeOfDigits(300), "elliptic-curve proof"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.substr(0, 20) + "... (" + std::to_string(c.number.size()) + " digits)");
    const fs::path number = Write("n.txt", c.number + "\n");
    const fs::path cert = clirun::Scratch() / ("cert" + std::to_string(c.number.size()) + ".gp.txt");
    const clirun::Result r = clirun::Cli({"prove", number.string(), "--certificate", cert.string(), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"verdict\":\"prime\""), std::string::npos) << r.out;
    const std::string text = clirun::Slurp(cert);
    EXPECT_NE(text.find(c.proof), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(provetest::GpVerdict(cert), "1");
    const clirun::Result check = clirun::Cli({"check-certificate", cert.string(), "--number", number.string()});
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("Certificate valid"), std::string::npos) << check.out;
  }
}

// A Carmichael number above 2^64: (6k+1)(12k+1)(18k+1) with all three prime.
std::string ChernickCarmichael() {
  mpz_t k, a, b, c, n;
  mpz_inits(k, a, b, c, n, nullptr);
  for (mpz_set_ui(k, 10000000);; mpz_add_ui(k, k, 1)) {
    mpz_mul_ui(a, k, 6);
    mpz_add_ui(a, a, 1);
    mpz_mul_ui(b, k, 12);
    mpz_add_ui(b, b, 1);
    mpz_mul_ui(c, k, 18);
    mpz_add_ui(c, c, 1);
    if (mpz_probab_prime_p(a, 20) && mpz_probab_prime_p(b, 20) && mpz_probab_prime_p(c, 20)) break;
  }
  mpz_mul(n, a, b);
  mpz_mul(n, n, c);
  std::string s(mpz_sizeinbase(n, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, n);
  s.resize(std::char_traits<char>::length(s.c_str()));
  mpz_clears(k, a, b, c, n, nullptr);
  return s;
}

std::string Product(const std::string& a, const std::string& b) {
  mpz_t x, y;
  mpz_init_set_str(x, a.c_str(), 10);
  mpz_init_set_str(y, b.c_str(), 10);
  mpz_mul(x, x, y);
  std::string s(mpz_sizeinbase(x, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, x);
  s.resize(std::char_traits<char>::length(s.c_str()));
  mpz_clears(x, y, nullptr);
  return s;
}

TEST(Prove, CompositesAndBadInputGetTheirMessageAndCode) {
  const struct {
    std::string input;
    int code;
    std::string message;
  } cases[] = {
      {"100000000000000000039 * 0", 2, "not a number"},
      {"3825123056546413051", 1, "composite"},              // a strong pseudoprime to bases 2 ... 23
      {"2047", 1, "composite"},                             // the smallest strong pseudoprime to base 2
      {"561", 1, "composite"},                              // the smallest Carmichael number
      {ChernickCarmichael(), 1, "composite"},               // a Carmichael number above 2^64
      {Product(provetest::PrimeOfDigits(60), provetest::PrimeOfDigits(61)), 1, "composite"},
      {"0", 1, "not a prime"},
      {"1", 1, "not a prime"},
      {"-7", 2, "negative"},
      {"12a3", 2, "not a number"},
      {"", 2, "no number"},
      {"   \n", 2, "no number"},
      {"1" + std::string(5000, '0'), 2, "at most 5,000 digits"},
  };
  // The usage text names both commands.
  const clirun::Result help = clirun::Cli({"--help"});
  EXPECT_NE(help.out.find("  prove FILE|- [--certificate OUT]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  check-certificate FILE|- [--number NUMFILE|-]"), std::string::npos) << help.out;
  for (const auto& c : cases) {
    SCOPED_TRACE("input \"" + c.input.substr(0, 30) + "\"");
    const clirun::Result r = clirun::Cli({"prove", "-"}, c.input);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
  }
}

TEST(Prove, TheCertificateIsTheSameForAnyThreadCount) {
  const fs::path number = Write("n300.txt", provetest::PrimeOfDigits(300));
  std::string first;
  for (const char* threads : {"1", "3", "15"}) {
    SCOPED_TRACE(std::string("threads ") + threads);
    const fs::path cert = clirun::Scratch() / (std::string("t") + threads + ".txt");
    const clirun::Result r = clirun::Cli({"prove", number.string(), "--threads", threads, "--certificate", cert.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = clirun::Slurp(cert);
    if (first.empty()) first = text;
    EXPECT_EQ(text, first);
  }
}

TEST(Prove, TheCheckerRefusesACutChangedOrForeignCertificateNamingTheStep) {
  const fs::path number = Write("n100.txt", provetest::PrimeOfDigits(100));
  const fs::path cert = clirun::Scratch() / "good.txt";
  ASSERT_EQ(clirun::Cli({"prove", number.string(), "--certificate", cert.string()}).code, 0);
  const std::string text = clirun::Slurp(cert);
  // One digit of the third step's trace t changed (the point is no good for it: a changed point
  // may still be a valid one, on another curve with a point of order q).
  std::string changed = text;
  size_t at = 0;
  for (int step = 1; step < 3; ++step) at = changed.find(",\n [", at) + 4;
  at = changed.find(", ", at) + 3;  // the second digit of t
  changed[at] = changed[at] == '1' ? '2' : '1';
  // The same certificate with the prime's last step cut off, brackets closed again.
  const size_t lastStep = text.rfind(",\n [");
  const std::string shortened = text.substr(0, lastStep) + "]}\n";
  const struct {
    std::string name, text, number, message;
  } cases[] = {
      {"cut in the middle", text.substr(0, text.size() / 2), number.string(), "is the file cut short?"},
      {"one digit changed", changed, number.string(), "step 3 of"},
      {"last step removed", shortened, number.string(), "the last q is not below 2^64"},
      {"another number", text, Write("other.txt", provetest::PrimeOfDigits(101)).string(), "another number"},
      {"not a certificate", "hello\n", number.string(), "not a certificate"},
      // 3 * 2^70 + 1 = 7 * 505967837450319130039: no Pocklington witness exists for a composite
      // (PARI/GP 2.15's primecertisvalid takes this one).
      {"N - 1 certificate of a composite", "[3541774862152233910273, [2, 3]]\n",
       Write("composite.txt", "3541774862152233910273").string(), "no witness"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = Write("bad.txt", c.text);
    const clirun::Result r = clirun::Cli({"check-certificate", bad.string(), "--number", c.number});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("Certificate refused"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  // PARI/GP's own certificate of another prime is read and accepted as well.
  if (provetest::GpInstalled()) {
    const fs::path pari = clirun::Scratch() / "pari.txt";
    const std::string script = "write(\"" + pari.string() + "\", primecert(nextprime(10^80)));\nquit\n";
    std::ofstream(clirun::Scratch() / "make.gp") << script;
    ASSERT_EQ(std::system(("gp -q -f < '" + (clirun::Scratch() / "make.gp").string() + "' > /dev/null 2>&1").c_str()), 0);
    const clirun::Result r = clirun::Cli({"check-certificate", pari.string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
  }
}

TEST(Prove, CtrlCStopsAProofSoon) {
  const pid_t pid = clirun::Start({"prove", "-", "--threads", "2"}, provetest::PrimeOfDigits(1500));
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // well inside the down-run
  kill(pid, SIGINT);
  const clirun::Result r = clirun::Finish(pid, 20);
  EXPECT_EQ(r.code, 130);
  EXPECT_NE(r.err.find("prove was interrupted"), std::string::npos) << r.err;
}

}  // namespace
