// What the prover's command-line tests share: primes of a given size, and PARI/GP's verdict on a
// certificate file.
#pragma once

#include <gmp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace provetest {

// The first probable prime above 10^(digits - 1): a prime of exactly `digits` digits.
inline std::string PrimeOfDigits(int digits) {
  mpz_t x;
  mpz_init(x);
  mpz_ui_pow_ui(x, 10, static_cast<unsigned long>(digits - 1));
  mpz_nextprime(x, x);
  std::string s(mpz_sizeinbase(x, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, x);
  s.resize(std::char_traits<char>::length(s.c_str()));
  mpz_clear(x);
  return s;
}

inline bool GpInstalled() { return std::system("command -v gp > /dev/null 2>&1") == 0; }

// What gp prints for primecertisvalid(read(file)): "1" for a certificate it accepts.
inline std::string GpVerdict(const std::filesystem::path& certificate) {
  const std::filesystem::path script = certificate.string() + ".gp";
  std::ofstream(script) << "print(primecertisvalid(read(\"" << certificate.string() << "\")));\nquit\n";
  const std::string command = "gp -q -f -s 200000000 < '" + script.string() + "' 2>&1";
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace provetest
