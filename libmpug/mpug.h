/* Public C interface of libmpug, our primality library for GMP integers. */
#ifndef MPUG_H
#define MPUG_H

#include <gmp.h>

/* A flag another thread raises to stop a computation: std::atomic<bool> in C++, atomic_bool in C
 * (the same object in either language). */
#ifdef __cplusplus
#include <atomic>
typedef std::atomic<bool> mpug_stop_flag;
#else
#include <stdatomic.h>
typedef atomic_bool mpug_stop_flag;
#endif

#if defined(MPUG_BUILDING)
#define MPUG_EXPORT __attribute__((visibility("default")))
#else
#define MPUG_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Prepares the sieve primes and compares each fast arithmetic path this processor would use with
 * GMP on a few moduli (a few milliseconds), switching off for the process a path that disagrees.
 * Call once before the other routines; later calls do nothing. */
MPUG_EXPORT void _GMP_init(void);

/* The arithmetic in use, as text: one line naming each path and the sizes it serves, then one
 * line per path switched off or unused, with why. Writes at most size - 1 characters and a NUL
 * to out (when size > 0); returns the whole text's length. */
MPUG_EXPORT size_t mpug_describe_arithmetic(char* out, size_t size);

/* x becomes the largest probable prime (Baillie-PSW) smaller than x.
 * For x <= 2 there is none and x becomes 0. Below 2^64 the answer is exact.
 * Uses one thread per processor the process started with (see mpug_set_threads); the result
 * never depends on the thread count. */
MPUG_EXPORT void _GMP_prev_prime(mpz_ptr x);

/* Baillie-PSW: perfect-square check, strong base-2 Miller-Rabin, strong Lucas test with
 * Selfridge's parameters. 1 = probable prime, 0 = composite (also for n < 2). */
MPUG_EXPORT int _GMP_BPSW(mpz_srcptr n);

/* 0 = composite, 1 = probable prime, 2 = prime (n < 2^64, where Baillie-PSW is exact). */
MPUG_EXPORT int _GMP_is_prob_prime(mpz_srcptr n);

/* The verdicts of GMP 6.2's mpz_probab_prime_p(n, reps): 0 composite, 1 probable prime, 2 prime.
 * Up to 2^64 (where GMP proves small primes) and for reps > 24 (extra random bases) GMP itself
 * answers; above, the library's Baillie-PSW, the same test GMP runs there, on the fast engine. */
MPUG_EXPORT int mpug_probable_prime(mpz_srcptr n, int reps);

/* Number of threads _GMP_prev_prime may use: 0 = one per processor the process started with
 * (its affinity mask; the default). */
MPUG_EXPORT void mpug_set_threads(int n);

/* stop != 0: every _GMP_prev_prime in progress, on any thread, ends soon (between two candidates,
 * and inside the test of a candidate of about 1,800 digits or more) and leaves x as it was; so does every later call until the request is cleared with stop = 0.
 * A call that ends while a stop is requested may also have found the answer: the caller that
 * asked for the stop treats its result as unknown. Safe to call from any thread. */
MPUG_EXPORT void mpug_request_stop(int stop);

/* r = 2^e mod m for odd m >= 3 and e >= 0 (m and e are only read; r is neither of them), by the
 * method that suits m's size; from about 51,000 digits up every processor the process started
 * with shares each squaring. *stop (stop may be null) is looked at before every squaring, each of
 * which takes well under 50 ms at every size: 0, with r untouched, when it was raised before the
 * end, else 1. Safe to call from any thread. */
MPUG_EXPORT int mpug_power_of_two(mpz_ptr r, mpz_srcptr e, mpz_srcptr m, const mpug_stop_flag* stop);

/* Gives the calling thread every processor the process started with (as the library read them
 * when it was loaded), so a thread created by one held to a single processor still spreads over
 * the whole set. On refusal the thread keeps what it inherited. */
MPUG_EXPORT void mpug_use_startup_processors(void);

#ifdef __cplusplus
}
#endif

#endif /* MPUG_H */
