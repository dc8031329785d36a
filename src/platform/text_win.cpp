#include "platform/text_win.h"

#include <windows.h>

#include <algorithm>

#include "platform/later_windows_win.h"
#include "platform/text.h"

namespace velkor {

// Converted here rather than by the system, which turns a lone surrogate into U+FFFD:
// the catalogue holds bytes no code page reads as lone surrogates, and they must pass
// to the list and back unchanged (the generalised UTF-8 form, three bytes each).
std::wstring Widen(const std::string& utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && at + n <= utf8.size();
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t i = 1; ok && i < n; ++i) {
      const auto t = static_cast<unsigned char>(utf8[at + i]);
      ok = (t >> 6) == 2;
      c = (c << 6) | (t & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < least[n] || c > 0x10FFFF) {
      out.push_back(0xFFFD);  // a stray byte, as the system converts it
      ++at;
      continue;
    }
    at += n;
    if (c >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    AppendUtf8(out, c);
  }
  return out;
}

std::string Narrow(const wchar_t* utf16) { return Narrow(std::wstring(utf16 ? utf16 : L"")); }

bool ToCodePage(unsigned codePage, const std::string& utf8, std::string& out) {
  const std::wstring wide = Widen(utf8);
  if (wide.empty()) {
    out.clear();
    return true;
  }
  // UTF-8 and GB18030 hold every character; they take neither the best-fit flag nor
  // the lossy-default report, and fail on broken UTF-16 instead.
  const bool complete = codePage == CP_UTF8 || codePage == 54936;
  DWORD flags = complete ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* lossyReport = complete ? nullptr : &lossy;
  const int length = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, lossyReport);
  if (n <= 0 && complete && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;  // Windows XP knows no WC_ERR_INVALID_CHARS
    n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, lossyReport);
  }
  if (n <= 0 || lossy) return false;
  std::string bytes(static_cast<size_t>(n), '\0');
  if (WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), n, nullptr, lossyReport) != n || lossy)
    return false;
  out = std::move(bytes);
  return true;
}

std::string FromCodePage(unsigned codePage, const std::string& bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), n);
  return Narrow(wide);
}

}  // namespace velkor
