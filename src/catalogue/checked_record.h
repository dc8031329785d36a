// Small text files the program keeps beside the catalogue whose damage must be noticed:
// a header line, lines of words, and a last line "end <lines> <FNV-1a 32-bit of every
// byte before it, 8 hex digits>", so a cut or damaged file is told from a whole one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// Lower-case hex of the bytes; "-" for none.
std::string Hex(const std::string& bytes);
// Nothing for text that is not what Hex writes.
std::optional<std::string> Unhex(const std::string& text);
// A decimal number without sign or leading zeros, up to 32 bits.
std::optional<uint32_t> DecimalNumber(const std::string& text);

using RecordLine = std::vector<std::string>;  // its words

// The header, each line's words joined by single spaces, then the end line.
std::string SealRecord(const std::string& header, const std::vector<RecordLine>& lines);

struct Record {
  std::string header;
  std::vector<RecordLine> lines;
};
// Nothing for bytes that are not one whole, intact record.
std::optional<Record> OpenRecord(const std::string& bytes);

}  // namespace velkor
