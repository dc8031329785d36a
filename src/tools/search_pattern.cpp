#include "tools/search_pattern.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/text.h"

// GCC and clang build every vector path and choose one at run time; elsewhere SSE2
// is used where the build may assume it.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VELKOR_SEARCH_SSE2 1
#define VELKOR_SEARCH_AVX2 1
#define VELKOR_TARGET(name) __attribute__((target(name)))
#elif defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#include <intrin.h>
#define VELKOR_SEARCH_SSE2 1
#define VELKOR_SEARCH_AVX2 0
#define VELKOR_TARGET(name)
#else
#define VELKOR_SEARCH_SSE2 0
#define VELKOR_SEARCH_AVX2 0
#endif

namespace velkor {
namespace {

#if VELKOR_SEARCH_SSE2
int CountTrailingZeros(unsigned mask) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward(&index, mask);
  return static_cast<int>(index);
#else
  return __builtin_ctz(mask);
#endif
}
#endif

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int SymbolValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const char* at = std::strchr(kDigits, c);
  return c != '\0' && at ? static_cast<int>(at - kDigits) : -1;
}

bool IsHexDigit(char c) {
  const int v = SymbolValue(c);
  return v >= 0 && v < 16;
}

// How common a byte is in ordinary files, higher for more common: zero bytes and
// spaces first, then letters by their frequency in English, digits, punctuation,
// and the rest.
constexpr std::array<unsigned char, 256> MakeByteRanks() {
  std::array<unsigned char, 256> rank{};
  for (int c = 0; c < 256; ++c) rank[c] = c >= 0x80 ? 40 : 30;
  constexpr char byFrequency[] = "etaoinshrdlcumwfgypbvkjxqz";
  for (int i = 0; i < 26; ++i) {
    rank[static_cast<unsigned char>(byFrequency[i])] = static_cast<unsigned char>(240 - 2 * i);
    rank[static_cast<unsigned char>(byFrequency[i] - 'a' + 'A')] = static_cast<unsigned char>(150 - 2 * i);
  }
  for (int d = 0; d < 10; ++d) rank['0' + d] = static_cast<unsigned char>(140 - d);
  for (const char* p = ".,;:'\"-_()/=<>\\{}[]*#&+!?%$@|~`^"; *p; ++p) rank[static_cast<unsigned char>(*p)] = 90;
  rank[' '] = 250;
  rank['\n'] = rank['\r'] = rank['\t'] = 200;
  rank[0x00] = 255;
  rank[0xFF] = 160;
  return rank;
}

constexpr std::array<unsigned char, 256> kByteRanks = MakeByteRanks();

}  // namespace

std::string ConvertBase(const std::string& digits, int from, int to) {
  if (from < 2 || from > 36 || to < 2 || to > 36) return {};
  if (digits.size() > kLongestConvertible) return {};
  for (char c : digits)
    if (SymbolValue(c) < 0) return {};
  if (from == to) return digits;
  // Exact long arithmetic, least significant place first: a floating-point sum runs
  // out of range after a few hundred digits and turns into undefined conversions.
  std::vector<int> value;
  for (char c : digits) {
    int carry = SymbolValue(c);
    for (int& place : value) {
      const int v = place * from + carry;
      place = v % to;
      carry = v / to;
    }
    for (; carry > 0; carry /= to) value.push_back(carry % to);
  }
  if (value.empty()) return "0";
  std::string out;
  for (auto place = value.rbegin(); place != value.rend(); ++place) out.push_back(kDigits[*place]);
  return out;
}

std::optional<std::string> HexToBytes(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  for (char c : text)
    if (!IsHexDigit(c)) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(ConvertBase(text.substr(i, 2), 16, 10)) & 0xFF));
  return bytes;
}

bool MakePattern(PlatformOps& ops, bool textMode, const std::string& text, const std::string& hex, std::string& pattern,
                 std::string& message) {
  if (textMode) {
    if (ops.ToAnsi(text, pattern)) return true;
    message = kTextRefused;
    return false;
  }
  if (std::optional<std::string> bytes = HexToBytes(hex)) {
    pattern = std::move(*bytes);
    return true;
  }
  message = std::all_of(hex.begin(), hex.end(), IsHexDigit) ? kHexOddLength : kHexRefused;
  return false;
}

std::string Utf16Bytes(const std::string& utf8, bool bigEndian) {
  std::string out;
  for (char16_t unit : Utf16Units(utf8)) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
  return out;
}

bool MakeSearchPattern(PlatformOps& ops, bool textMode, bool multiEncoding, const std::string& text,
                       const std::string& hex, SearchPattern& pattern, std::string& message) {
  pattern = SearchPattern();
  std::string ansi;
  if (!textMode || !multiEncoding) {
    if (!MakePattern(ops, textMode, text, hex, ansi, message)) return false;
    pattern.forms = {ansi};
    return true;
  }
  if (text.empty()) return true;  // nothing to look for, as with one form
  if (ops.ToAnsi(text, ansi)) {
    pattern.forms.push_back(ansi);
  } else {
    pattern.ansiLeftOut = true;
  }
  for (std::string form : {text, Utf16Bytes(text, false)})
    if (std::find(pattern.forms.begin(), pattern.forms.end(), form) == pattern.forms.end())
      pattern.forms.push_back(std::move(form));
  pattern.bigEndian = Utf16Bytes(text, true);
  return true;
}

PatternFinder::PatternFinder(std::vector<std::string> patterns, ScanPath path) : path_(std::min(path, BestScanPath())) {
  auto rank = [](char c) { return kByteRanks[static_cast<unsigned char>(c)]; };
  for (std::string& bytes : patterns) {
    if (bytes.empty()) continue;
    if (std::any_of(patterns_.begin(), patterns_.end(), [&](const Needle& n) { return n.bytes == bytes; })) continue;
    Needle needle;
    needle.bytes = std::move(bytes);
    const std::string& b = needle.bytes;
    const size_t m = b.size();
    for (size_t i = 1; i < m; ++i)
      if (rank(b[i]) < rank(b[needle.rare1])) needle.rare1 = i;
    // The second byte at another offset, preferring one that differs from the first.
    needle.rare2 = needle.rare1 == 0 && m > 1 ? 1 : 0;
    for (size_t i = 0; i < m; ++i) {
      if (i == needle.rare1) continue;
      const bool differs = b[i] != b[needle.rare1], bestDiffers = b[needle.rare2] != b[needle.rare1];
      if ((differs && !bestDiffers) || (differs == bestDiffers && rank(b[i]) < rank(b[needle.rare2]))) needle.rare2 = i;
    }
    needle.fallback.assign(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
      while (k > 0 && b[i] != b[k]) k = needle.fallback[k - 1];
      if (b[i] == b[k]) ++k;
      needle.fallback[i] = k;
    }
    longest_ = std::max(longest_, m);
    patterns_.push_back(std::move(needle));
  }
  // A pattern made of a repeated unit ("abab...abba") recurs along itself, and so do
  // its chosen bytes: over data made of that unit nearly every place is a candidate.
  // Where its repetition breaks, two neighbouring bytes occur once in it; they are its
  // second choice.
  bool anyOther = false;
  for (const Needle& n : patterns_) {
    Needle second{n.bytes, n.rare1, n.rare2, {}};
    if (Recurrences(n.bytes, n.rare1, n.rare2) > 1) {
      const size_t at = RepetitionBreak(n);
      if (at > 0 && Recurrences(n.bytes, at - 1, at) == 1) {
        second.rare1 = at - 1;
        second.rare2 = at;
        anyOther = true;
      }
    }
    secondChoice_.push_back(std::move(second));
  }
  if (!anyOther) secondChoice_.clear();
}

size_t PatternFinder::Recurrences(const std::string& b, size_t i, size_t j) {
  const size_t low = std::min(i, j), distance = std::max(i, j) - low;
  size_t count = 0;
  for (size_t at = 0; at + distance < b.size(); ++at) count += b[at] == b[low] && b[at + distance] == b[low + distance];
  return count;
}

size_t PatternFinder::RepetitionBreak(const Needle& n) {
  for (size_t i = 1; i < n.bytes.size(); ++i) {
    const size_t border = n.fallback[i - 1];
    if (border > 0 && n.bytes[i] != n.bytes[border]) return i;
  }
  return 0;
}

namespace {

using Needle = PatternFinder::Needle;

// The most patterns the vector paths take together; more go one by one.
constexpr size_t kVectorPatterns = 8;

// The full comparisons of one search of a piece, shared by every path.
struct Candidates {
  const char* data;
  size_t from;
  size_t compared = 0;

  bool Match(const Needle& n, size_t at) {
    compared += n.bytes.size();
    return std::memcmp(data + at, n.bytes.data(), n.bytes.size()) == 0;
  }
  // Comparison work allowed before the linear method takes over: a few times the bytes
  // scanned, plus a little for the short pieces.
  bool TooCostly(size_t at) const { return compared > 4 * (at - from) + 65536; }
};

enum class ScanEnd { Found, TooCostly, Rest };

#if VELKOR_SEARCH_SSE2
// The places of [place, place + 16) that start with the needle's two chosen bytes.
VELKOR_TARGET("sse2")
inline __m128i BothSse2(const char* place, const Needle& n, __m128i first, __m128i second) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + n.rare1));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + n.rare2));
  return _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second));
}

// Starting places [at, at + 16) at once, for every pattern, while a whole block fits;
// `at` is left at the first place not scanned.
VELKOR_TARGET("sse2")
ScanEnd ScanSse2(const std::vector<Needle>& needles, size_t longest, Candidates& c, size_t size, size_t& at) {
  if (size < longest + 15) return ScanEnd::Rest;
  __m128i first[kVectorPatterns], second[kVectorPatterns];
  for (size_t i = 0; i < needles.size(); ++i) {
    first[i] = _mm_set1_epi8(needles[i].bytes[needles[i].rare1]);
    second[i] = _mm_set1_epi8(needles[i].bytes[needles[i].rare2]);
  }
  for (const size_t last = size - longest - 15; at <= last;) {
    // Two blocks a turn while no place holds both bytes of any pattern: one test for
    // 32 places.
    while (at + 16 <= last) {
      __m128i any = _mm_setzero_si128();
      for (size_t i = 0; i < needles.size(); ++i)
        any = _mm_or_si128(any, _mm_or_si128(BothSse2(c.data + at, needles[i], first[i], second[i]),
                                             BothSse2(c.data + at + 16, needles[i], first[i], second[i])));
      if (_mm_movemask_epi8(any) != 0) break;
      at += 32;
    }
    if (at > last) break;
    for (size_t i = 0; i < needles.size(); ++i)
      for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(BothSse2(c.data + at, needles[i], first[i], second[i])));
           mask; mask &= mask - 1)
        if (c.Match(needles[i], at + static_cast<size_t>(CountTrailingZeros(mask)))) return ScanEnd::Found;
    at += 16;
    if (c.TooCostly(at)) return ScanEnd::TooCostly;
  }
  return ScanEnd::Rest;
}
#endif

#if VELKOR_SEARCH_AVX2
// The places of [place, place + 32) that start with the needle's two chosen bytes.
VELKOR_TARGET("avx2")
inline __m256i BothAvx2(const char* place, const Needle& n, __m256i first, __m256i second) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(place + n.rare1));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(place + n.rare2));
  return _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, second));
}

// As ScanSse2, 32 places at once.
VELKOR_TARGET("avx2")
ScanEnd ScanAvx2(const std::vector<Needle>& needles, size_t longest, Candidates& c, size_t size, size_t& at) {
  if (size < longest + 31) return ScanEnd::Rest;
  __m256i first[kVectorPatterns], second[kVectorPatterns];
  for (size_t i = 0; i < needles.size(); ++i) {
    first[i] = _mm256_set1_epi8(needles[i].bytes[needles[i].rare1]);
    second[i] = _mm256_set1_epi8(needles[i].bytes[needles[i].rare2]);
  }
  for (const size_t last = size - longest - 31; at <= last;) {
    // Two blocks a turn while no place holds both bytes of any pattern: one test for
    // 64 places.
    while (at + 32 <= last) {
      __m256i any = _mm256_setzero_si256();
      for (size_t i = 0; i < needles.size(); ++i)
        any = _mm256_or_si256(any, _mm256_or_si256(BothAvx2(c.data + at, needles[i], first[i], second[i]),
                                                   BothAvx2(c.data + at + 32, needles[i], first[i], second[i])));
      if (!_mm256_testz_si256(any, any)) break;
      at += 64;
    }
    if (at > last) break;
    for (size_t i = 0; i < needles.size(); ++i)
      for (auto mask =
               static_cast<unsigned>(_mm256_movemask_epi8(BothAvx2(c.data + at, needles[i], first[i], second[i])));
           mask; mask &= mask - 1)
        if (c.Match(needles[i], at + static_cast<size_t>(CountTrailingZeros(mask)))) return ScanEnd::Found;
    at += 32;
    if (c.TooCostly(at)) return ScanEnd::TooCostly;
  }
  return ScanEnd::Rest;
}
#endif

}  // namespace

ScanPath BestScanPath() {
#if VELKOR_SEARCH_AVX2
  static const ScanPath best = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return ScanPath::Avx2;
    return __builtin_cpu_supports("sse2") ? ScanPath::Sse2 : ScanPath::Plain;
  }();
  return best;
#elif VELKOR_SEARCH_SSE2
  return ScanPath::Sse2;
#else
  return ScanPath::Plain;
#endif
}

bool PatternFinder::LinearFind(const Needle& needle, const char* data, size_t size, size_t from) {
  const std::string& b = needle.bytes;
  const size_t m = b.size();
  for (size_t i = from, k = 0; i < size; ++i) {
    while (k > 0 && data[i] != b[k]) k = needle.fallback[k - 1];
    if (data[i] == b[k] && ++k == m) return true;
  }
  return false;
}

namespace {

// Every place from `at` on, for every pattern by its chosen bytes.
ScanEnd Scan(ScanPath path, size_t longest, const std::vector<Needle>& needles, Candidates& c, size_t size,
             size_t& at) {
  ScanEnd end = ScanEnd::Rest;
  if (needles.size() <= kVectorPatterns) {
#if VELKOR_SEARCH_AVX2
    if (path == ScanPath::Avx2) end = ScanAvx2(needles, longest, c, size, at);
#endif
#if VELKOR_SEARCH_SSE2
    // Also the end of a piece the wider blocks left over.
    if (path != ScanPath::Plain && end == ScanEnd::Rest) end = ScanSse2(needles, longest, c, size, at);
#endif
  }
  if (end != ScanEnd::Rest) return end;
  // The rest one place at a time (and everything on the plain path).
  for (const Needle& n : needles) {
    const size_t m = n.bytes.size();
    if (size < m) continue;
    const char rare = n.bytes[n.rare1];
    for (const char* p = c.data + at + n.rare1; p < c.data + size - m + n.rare1 + 1; ++p) {
      p = static_cast<const char*>(std::memchr(p, rare, static_cast<size_t>(c.data + size - m + n.rare1 + 1 - p)));
      if (!p) break;
      const size_t start = static_cast<size_t>(p - c.data) - n.rare1;
      if (c.data[start + n.rare2] == n.bytes[n.rare2] && c.Match(n, start)) return ScanEnd::Found;
      if (c.TooCostly(start + 1)) return ScanEnd::TooCostly;
    }
  }
  return ScanEnd::Rest;
}

}  // namespace

bool PatternFinder::FoundIn(const char* data, size_t size) const {
  size_t at = 0;  // the next starting place to look at
  for (const std::vector<Needle>* needles : {&patterns_, &secondChoice_}) {
    if (needles->empty()) break;
    Candidates c{data, at};
    const ScanEnd end = Scan(path_, longest_, *needles, c, size, at);
    if (end != ScanEnd::TooCostly) return end == ScanEnd::Found;
  }
  for (const Needle& n : patterns_)
    if (LinearFind(n, data, size, at)) return true;
  return false;
}

}  // namespace velkor
