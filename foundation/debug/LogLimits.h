#pragma once
// The debug log's limits and crash safety (the log itself is TDebugger.h).
//
// The normal channel is buffered (it takes a line per frame); the buffer is written out by Flush,
// before every serious line, and when the process takes a crash signal (segmentation fault, bus
// error, abort, illegal instruction, arithmetic fault), so the lines before a crash are not lost.
// The serious channel is written at once, line by line.
//
// Both files have a size limit, so that a script or a mod that logs without end cannot fill the
// disk. The normal log rotates: past its limit it is renamed to its ".1" name ("VDebug.1.txt")
// and a new one is started. The serious log keeps its first lines (half the limit) and its latest
// ones: past the limit the middle gives way to one marker line (kLeftOutLine), and the oldest of
// the latest lines drop off as new ones come. A single line longer than a quarter of its
// channel's limit is cut to that length.
//
// Each file is put in place by a rename of a new file (platform/os/FileReplace.h), never opened
// through a link that stands under its name.

#include <cstdint>
#include <string>

namespace velmor::debuglog {

constexpr std::uint64_t kDefaultLogLimit = 32u << 20;
constexpr std::uint64_t kDefaultSeriousLimit = 2u << 20;
// Limits below this are raised to it.
constexpr std::uint64_t kLeastLimit = 4u << 10;
// The line that stands for the serious lines left out between the first and the latest ones.
constexpr const char* kLeftOutLine =
    "[... serious errors left out here: the log keeps its first and its latest lines ...]";

// The size limits in bytes of the normal and the serious file; they apply from the next line.
// TDebugger::Shutdown puts the defaults back.
void SetLimits(std::uint64_t logBytes, std::uint64_t seriousBytes);

// The name the normal log is rotated to: "VDebug.txt" gives "VDebug.1.txt".
std::string RotatedName(const std::string& logFile);

}  // namespace velmor::debuglog
