// Reading and filtering a number text file of 10,000,000 digits (with line ends every 100 digits,
// so the filter has bytes to drop) must take well under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/digit_file_reader.h"

namespace {

namespace fs = std::filesystem;

std::string MakeFile(int64_t digits, bool utf16) {
  const fs::path path = fs::temp_directory_path() /
                        (std::string("qz_bench_digits_") + (utf16 ? "utf16" : "ansi") + ".txt");
  std::string text;
  // Two line-end bytes per 100 digits make digits / 50: 10,000,000 digits reserve 10,200,002
  // bytes, doubled for UTF-16.
  text.reserve(static_cast<size_t>(digits + digits / 50 + 2) * (utf16 ? 2 : 1));
  // The little-endian byte order mark, which is why each digit's zero byte follows it.
  if (utf16) text += "\xFF\xFE";
  for (int64_t i = 0; i < digits; ++i) {
    text += static_cast<char>('0' + (i * 7 + 3) % 10);
    if (utf16) text += '\0';
    // The explicit length 4 is needed because a plain literal would end at its first zero byte,
    // leaving only the carriage return.
    if (i % 100 == 99) text += utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
  }
  // The temporary stream closes at the end of this statement, so the file is flushed before its
  // path is handed out.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

void ReadAndFilter(benchmark::State& state, bool utf16) {
  const int64_t digits = state.range(0);
  const std::string path = MakeFile(digits, utf16);
  DigitString number;
  for (auto _ : state) {
    const files::DigitFileRead read = files::ReadDigitBytes(number, path);
    // The count matches only if the line ends were dropped and no digit was lost.
    if (read.status != files::ReadStatus::kRead || static_cast<int64_t>(number.size()) != digits)
      state.SkipWithError("the file did not read back whole");
    benchmark::DoNotOptimize(number.data());
    state.SetBytesProcessed(state.bytes_processed() + read.fileBytes);
  }
  state.counters["digits"] = static_cast<double>(number.size());
  fs::remove(path);
}

void BM_ReadDigitFileAnsi(benchmark::State& state) { ReadAndFilter(state, false); }
void BM_ReadDigitFileUtf16(benchmark::State& state) { ReadAndFilter(state, true); }

BENCHMARK(BM_ReadDigitFileAnsi)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDigitFileUtf16)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
