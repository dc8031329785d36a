// The matcher of the content search: on every scan path it finds a pattern exactly
// where a plain search does. Inputs are built from repeated units, so that short
// inputs make the large, self-similar pieces (candidates everywhere) that send the
// matcher to its second choice of bytes and to its linear method.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "tools/search_pattern.h"

namespace {

using velkor::PatternFinder;
using velkor::ScanPath;

std::string Repeated(const std::string& unit, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider in(bytes, size);
  std::vector<std::string> patterns(in.ConsumeIntegralInRange<size_t>(1, 3));
  for (std::string& p : patterns) {
    const std::string unit = in.ConsumeRandomLengthString(4);
    p = Repeated(unit, in.ConsumeIntegralInRange<size_t>(0, 600)) + in.ConsumeRandomLengthString(4);
  }
  const size_t times = in.ConsumeIntegralInRange<size_t>(1, 60000);
  std::string data = in.ConsumeRandomLengthString(64);
  data = Repeated(data, std::min(times, (size_t{1} << 20) / std::max<size_t>(data.size(), 1)));
  // A pattern, or whatever the rest makes, somewhere in the data.
  if (!data.empty() && in.ConsumeBool()) {
    const std::string inserted = in.ConsumeBool() ? patterns[0] : in.ConsumeRemainingBytesAsString();
    data.replace(in.ConsumeIntegralInRange<size_t>(0, data.size() - 1), inserted.size(), inserted);
  }

  bool expected = false;
  for (const std::string& p : patterns)
    expected = expected || (!p.empty() && std::search(data.begin(), data.end(),
                                                      std::boyer_moore_searcher(p.begin(), p.end())) != data.end());
  for (ScanPath path : {ScanPath::Plain, ScanPath::Sse2, ScanPath::Avx2})
    if (PatternFinder(patterns, path).FoundIn(data.data(), data.size()) != expected) std::abort();
  return 0;
}
