// Numbers and their factor lines that both the factoring and Fact through the window are held to.
#pragma once

namespace fact_cases {

struct Case {
  const char* number;
  const char* factors;
};

inline constexpr Case kCommon[] = {
    {"12", "2 2 3"},
    {"97", "97"},
    {"1", ""},
    {"0", ""},
    {"-12", ""},
    // 2^61 - 1 and twice it: beyond any trial division.
    {"2305843009213693951", "2305843009213693951"},
    {"4611686018427387902", "2 2305843009213693951"},
    // 30 digits, the longest the default limit accepts: two 15-digit primes.
    {"720000000000030500000000000323", "800000000000017 900000000000019"},
};

}  // namespace fact_cases
