// The radix-2^52 Montgomery kernel as a table, so the same source serves the real IFMA build and
// an emulated one that tests run on processors without the instructions.
#pragma once

#include <atomic>
#include <cstdint>

namespace mpug {

// 2^61 - 1, the prime whose residues check every product (as the transform's do).
inline constexpr uint64_t kCheckPrime = (uint64_t(1) << 61) - 1;
// Every lane accumulates at most four 52-bit terms per digit step, so this many digits keep the
// accumulators below 2^64.
inline constexpr int kMont52MaxDigits = 960;

struct Mont52Kernel {
  const char* name;
  // For k < K (K = 1 or 3): acc[k] = (a[k] b[k] + q N) / 2^(52 digits) with q < 2^(52 digits)
  // chosen digit by digit so the division is exact; the lanes of acc are left unnormalised.
  // q_sum[k] receives the sum of q's digits times the weights pow52[i] = 2^(52 i) mod
  // kCheckPrime (below 2^123), which the caller reduces to q's residue for the product's check.
  void (*mul1)(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
               const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52,
               unsigned __int128* q_sum);
  void (*mul3)(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
               const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52,
               unsigned __int128* q_sum);
  // Null while the kernel is in use; otherwise why it was switched off for the process (a
  // product that failed its check, or the start-up comparison with GMP).
  std::atomic<const char*> switched_off{nullptr};
};

// The build with the processor's AVX-512 IFMA instructions: call it only where they exist.
Mont52Kernel& IfmaKernel();

}  // namespace mpug
