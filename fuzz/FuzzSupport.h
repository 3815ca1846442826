#pragma once
// What the fuzz targets share: readers that only take a path get the input through a private
// temporary folder made once per process and reused for every input.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmor::fuzz {

// The process's scratch folder, with a trailing '/'; removed when the process exits.
const std::string& ScratchFolder();

// Writes the input to `name` inside the scratch folder and answers the full path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace velmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
