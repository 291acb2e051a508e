// AVX-512 F through SIMDe, and the intrinsics this kernel uses that SIMDe lacks (the two IFMA
// instructions and the quadword align) written as the instruction set manual defines them, so the IFMA kernel's own source runs on any x86-64 processor.
#pragma once

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstring>

namespace mpug {
namespace {

// Each 64-bit lane: src1 + the low (or the high) 52 bits of the 104-bit product of the low
// 52 bits of src2 and src3, the sum taken modulo 2^64.
inline simde__m512i EmulatedMadd52(simde__m512i src1, simde__m512i src2, simde__m512i src3,
                                   bool high) {
  constexpr uint64_t low52 = (uint64_t(1) << 52) - 1;
  uint64_t a[8], b[8], c[8];
  std::memcpy(a, &src1, sizeof a);
  std::memcpy(b, &src2, sizeof b);
  std::memcpy(c, &src3, sizeof c);
  for (int lane = 0; lane < 8; ++lane) {
    const unsigned __int128 product = (unsigned __int128)(b[lane] & low52) * (c[lane] & low52);
    a[lane] += high ? uint64_t(product >> 52) & low52 : uint64_t(product) & low52;
  }
  std::memcpy(&src1, a, sizeof a);
  return src1;
}

// The low eight quadwords of hi:lo (hi the upper half) shifted right by count quadwords.
inline simde__m512i EmulatedAlignrEpi64(simde__m512i hi, simde__m512i lo, int count) {
  uint64_t both[16], out[8];
  std::memcpy(both, &lo, 64);
  std::memcpy(both + 8, &hi, 64);
  for (int lane = 0; lane < 8; ++lane) out[lane] = both[lane + (count & 7)];
  simde__m512i r;
  std::memcpy(&r, out, 64);
  return r;
}

}  // namespace
}  // namespace mpug

#define _mm512_madd52lo_epu64(a, b, c) ::mpug::EmulatedMadd52((a), (b), (c), false)
#define _mm512_madd52hi_epu64(a, b, c) ::mpug::EmulatedMadd52((a), (b), (c), true)
#define _mm512_alignr_epi64(a, b, count) ::mpug::EmulatedAlignrEpi64((a), (b), (count))
