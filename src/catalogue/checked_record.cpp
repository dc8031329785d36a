/*
 * Keeps small text records whose damage can be detected. SealRecord writes a header line, each
 * line's words joined by single spaces, and an end line with the line count and an FNV-1a hash of
 * every byte before it. OpenRecord finds that last end line, recomputes the hash over the same
 * bytes, checks the count and splits the lines back into words. Hex and Unhex turn any bytes into
 * words that contain no spaces or newlines, and DecimalNumber reads counts that have exactly one
 * accepted spelling.
 */
#include "catalogue/checked_record.h"

#include <cstdio>

namespace velkor {
namespace {

uint32_t Fnv1a(const std::string& bytes) {
  uint32_t hash = 2166136261u;
  // Standard FNV-1a: xor in each byte, then multiply by the 32-bit prime, wrapping modulo 2^32.
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string EightHex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof(text), "%08x", value);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

RecordLine Words(const std::string& line) {
  RecordLine words;
  size_t start = 0;
  // Consecutive spaces give empty words, and an empty line gives one empty word.
  for (size_t space; (space = line.find(' ', start)) != std::string::npos; start = space + 1)
    words.push_back(line.substr(start, space - start));
  words.push_back(line.substr(start));
  return words;
}

}  // namespace

std::string Hex(const std::string& bytes) {
  // Empty input is written as "-" so every field is a non-empty word; Unhex turns "-" back into
  // empty.
  if (bytes.empty()) return "-";
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::optional<std::string> Unhex(const std::string& text) {
  if (text == "-") return std::string();
  if (text.empty() || text.size() % 2) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::optional<uint32_t> DecimalNumber(const std::string& text) {
  // Leading zeros are refused so that "7" and "07" are not both accepted; ten digits can still
  // exceed 32 bits, hence the 64-bit sum and the final check.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string SealRecord(const std::string& header, const std::vector<RecordLine>& lines) {
  std::string body = header + "\n";
  for (const RecordLine& line : lines) {
    for (size_t i = 0; i < line.size(); ++i) body += (i ? " " : "") + line[i];
    body += "\n";
  }
  return body + "end " + std::to_string(lines.size()) + " " + EightHex(Fnv1a(body)) + "\n";
}

std::optional<Record> OpenRecord(const std::string& bytes) {
  const size_t headerEnd = bytes.find('\n');
  if (headerEnd == std::string::npos || bytes.back() != '\n') return std::nullopt;
  // The last "\nend " in the file; for "h\nend 0 <hash>\n" it sits right after the header, giving
  // zero lines.
  const size_t endLine = bytes.rfind("\nend ", bytes.size() - 1);
  if (endLine == std::string::npos || endLine < headerEnd) return std::nullopt;
  const std::string body = bytes.substr(0, endLine + 1);
  const RecordLine end = Words(bytes.substr(endLine + 1, bytes.size() - endLine - 2));
  if (end.size() != 3 || end[0] != "end" || end[2] != EightHex(Fnv1a(body))) return std::nullopt;
  const std::optional<uint32_t> count = DecimalNumber(end[1]);
  if (!count) return std::nullopt;
  Record record{bytes.substr(0, headerEnd), {}};
  for (size_t at = headerEnd + 1; at < body.size();) {
    const size_t newline = body.find('\n', at);
    record.lines.push_back(Words(body.substr(at, newline - at)));
    at = newline + 1;
  }
  if (record.lines.size() != *count) return std::nullopt;
  return record;
}

}  // namespace velkor
