// Previous prime search: sieve a window of odd candidates below x, then test survivors top down,
// in parallel for large x. The answer is always the highest survivor that passes, whatever the
// number of threads: a survivor is accepted only after every survivor above it has failed.
#include "prev_prime.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include "bpsw.h"
#include "prime64.h"
#include "sieve_primes.h"
#include "search_workers.h"

namespace mpug {

namespace {

// Raised by mpug_request_stop: every search loop looks at it between two candidates, and the
// tests of a large candidate before each of their squarings.
std::atomic<bool> g_stop{false};

bool Stopping() { return g_stop.load(std::memory_order_relaxed); }

// Below this size a search takes about a millisecond and threads do not pay for themselves.
constexpr size_t kParallelBits = 800;

// From this size (about 1,800 digits) one test of a candidate takes tens of milliseconds and more,
// so a stop is looked at inside it too. Below, a test is short and the stoppable base-2 step would
// cost more than GMP's own exponentiation (up to 3.5 times at 30 digits).
constexpr size_t kStoppableTestBits = 6000;

struct Window {
  mpz_srcptr top;      // odd; candidate i is top - 2i
  size_t size;         // number of candidates, a multiple of 64
  const SieveTable* table;
  size_t primes;       // how many of the table's primes lie below the sieve depth
  const std::atomic<bool>* stop;  // what a candidate's test looks at (null: only between candidates)
};

using Bitmap = std::vector<uint64_t>;

// Marks the candidates divisible by one of the primes [begin, end) of the table. Consecutive
// primes go in packs whose product stays below 2^62, where GMP's remainder routine is fastest:
// one remainder of top per pack gives the residues of all its primes. A stop ends it early: the
// caller then tests nothing, and an unmarked composite would only cost a test.
void SievePrimes(const Window& w, size_t begin, size_t end, Bitmap& composite) {
  const mp_limb_t* limbs = mpz_limbs_read(w.top);
  const mp_size_t count = mp_size_t(mpz_size(w.top));
  const uint32_t* primes = w.table->primes.data();
  for (size_t k = begin; k < end && !Stopping();) {
    uint64_t product = primes[k];
    size_t last = k + 1;
    while (last < end && (unsigned __int128)product * primes[last] < (unsigned __int128)1 << 62)
      product *= primes[last++];
    const uint64_t r = mpn_mod_1(limbs, count, product);
    for (; k < last; ++k) {
      const uint64_t p = primes[k];
      const uint64_t rp = r % p;
      // top - 2i == 0 (mod p)  <=>  i == rp / 2 (mod p)
      for (uint64_t i = (rp & 1) ? (rp + p) / 2 : rp / 2; i < w.size; i += p)
        composite[i >> 6] |= uint64_t(1) << (i & 63);
    }
  }
}

std::vector<uint32_t> Survivors(const Bitmap& composite, size_t size) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < size; ++i)
    if (!(composite[i >> 6] >> (i & 63) & 1)) out.push_back(uint32_t(i));
  return out;
}

bool SearchSerial(const Window& w, mpz_ptr found) {
  Bitmap composite(w.size / 64, 0);
  SievePrimes(w, 0, w.primes, composite);
  for (uint32_t i : Survivors(composite, w.size)) {
    if (Stopping()) return false;
    mpz_sub_ui(found, w.top, 2ul * i);
    if (BpswWithoutSmallFactors(found, w.stop)) return true;
  }
  return false;
}

// The state the workers share while they search one window.
struct SharedSearch {
  const Window& w;
  explicit SharedSearch(const Window& win) : w(win) {}

  std::atomic<size_t> next_chunk{0};
  size_t chunks = 0;
  size_t chunk_primes = 0;
  std::vector<Bitmap> maps;

  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  bool sieved = false;
  std::vector<uint32_t> survivors;
  size_t next = 0;                                    // next survivor to hand out
  size_t best = std::numeric_limits<size_t>::max();  // lowest survivor index that passed
  std::multiset<size_t> pending;                      // passed base 2, Lucas test running

  std::atomic<bool> failed{false};  // a member ran out of memory: the others end without it

  void Work(int index, int size) {
    try {
      Search(index, size);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        failed = true;
      }
      changed.notify_all();
      throw;
    }
  }

  bool Ending() const { return failed.load(std::memory_order_relaxed) || Stopping(); }

  void Search(int index, int size) {
    Bitmap& mine = maps[size_t(index)];
    mine.assign(w.size / 64, 0);
    for (size_t c; !Ending() && (c = next_chunk.fetch_add(1)) < chunks;)
      SievePrimes(w, c * chunk_primes, std::min(w.primes, (c + 1) * chunk_primes), mine);
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (++arrived == size) {
        for (int t = 1; t < size; ++t)
          for (size_t k = 0; k < mine.size(); ++k) maps[0][k] |= maps[size_t(t)][k];
        survivors = Survivors(maps[0], w.size);
        sieved = true;
        changed.notify_all();
      } else {
        changed.wait(lock, [&] { return sieved || failed; });
      }
      if (failed) return;
    }
    mpz_t cand;
    mpz_init(cand);
    for (;;) {
      size_t j;
      {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
          if (next >= survivors.size() || next >= best || Ending()) break;
          // A higher survivor is almost surely prime: wait for its Lucas test before going on.
          if (!pending.empty() && *pending.begin() < next) {
            changed.wait(lock);
            continue;
          }
          break;
        }
        if (next >= survivors.size() || next >= best || Ending()) break;
        j = next++;
      }
      mpz_sub_ui(cand, w.top, 2ul * survivors[j]);
      if (!StrongProbablePrimeBase2(cand, w.stop)) continue;
      {
        std::lock_guard<std::mutex> lock(mutex);
        pending.insert(j);
      }
      const bool prime = !mpz_perfect_square_p(cand) && StrongLucasProbablePrime(cand, w.stop);
      {
        std::lock_guard<std::mutex> lock(mutex);
        pending.erase(pending.find(j));
        if (prime && j < best) best = j;
      }
      changed.notify_all();
    }
    mpz_clear(cand);
  }
};

bool SearchParallel(const Window& w, int threads, mpz_ptr found) {
  SharedSearch search(w);
  search.maps.resize(size_t(threads));
  search.chunks = std::min<size_t>(w.primes, size_t(threads) * 8);
  search.chunk_primes = search.chunks ? (w.primes + search.chunks - 1) / search.chunks : 0;
  RunWorkers(threads, [&](int index, int size) { search.Work(index, size); });
  if (search.best >= search.survivors.size()) return false;
  mpz_sub_ui(found, w.top, 2ul * search.survivors[search.best]);
  return true;
}

size_t PrimesBelow(const SieveTable& t, uint32_t depth) {
  return size_t(std::lower_bound(t.primes.begin(), t.primes.end(), depth) - t.primes.begin());
}

bool AtMost64Bits(mpz_srcptr v) { return mpz_sgn(v) <= 0 || mpz_sizeinbase(v, 2) <= 64; }

uint64_t ToU64(mpz_srcptr v) { return mpz_sgn(v) <= 0 ? 0 : uint64_t(mpz_getlimbn(v, 0)); }

}  // namespace

uint32_t SieveDepthForBits(size_t bits) {
  // A deeper sieve costs one remainder per prime and saves exponentiations, whose cost grows
  // much faster with the size than a remainder's.
  const double b = double(bits);
  const double depth = b * b * b / 3300.0;
  return uint32_t(std::clamp(depth, 4096.0, double(kMaxSieveBound)));
}

size_t WindowForBits(size_t bits) {
  // About 2.9 ln x odd candidates (5.8 ln x numbers): a window without a prime is rare.
  const size_t w = std::max<size_t>(256, 2 * bits);
  return (w + 63) / 64 * 64;
}

void RequestStop(bool stop) {
  g_stop.store(stop, std::memory_order_relaxed);
}

void PrevPrime(mpz_ptr x) {
  if (mpz_cmp_ui(x, 2) <= 0) {
    mpz_set_ui(x, 0);
    return;
  }
  mpz_t top;
  mpz_init(top);
  mpz_sub_ui(top, x, 1);
  if (AtMost64Bits(top)) {
    mpz_set_ui(x, PrimeAtOrBelow64(ToU64(top)));  // exact
    mpz_clear(top);
    return;
  }
  if (mpz_even_p(top)) mpz_sub_ui(top, top, 1);
  const size_t bits = mpz_sizeinbase(top, 2);
  const uint32_t depth = SieveDepthForBits(bits);
  const size_t window = WindowForBits(bits);
  const int threads = bits >= kParallelBits ? ThreadBudget() : 1;
  std::shared_ptr<const SieveTable> table;
  mpz_t given;  // x as it came, put back when the search is stopped
  mpz_init_set(given, x);
  for (;;) {
    if (Stopping()) {
      mpz_set(x, given);
      break;
    }
    if (AtMost64Bits(top)) {
      // A window slid below 2^64: exact from here down.
      mpz_set_ui(x, PrimeAtOrBelow64(ToU64(top)));
      break;
    }
    if (!table) table = SievePrimesBelow(depth);
    const Window w{top, window, table.get(), PrimesBelow(*table, depth), bits >= kStoppableTestBits ? &g_stop : nullptr};
    const bool found = threads > 1 ? SearchParallel(w, threads, x) : SearchSerial(w, x);
    // A stopped search may have skipped higher survivors: its answer is not the previous prime.
    if (Stopping()) continue;
    if (found) break;
    mpz_sub_ui(top, top, 2ul * window);  // no prime in this window: the next one down
  }
  mpz_clear(given);
  mpz_clear(top);
}

}  // namespace mpug
