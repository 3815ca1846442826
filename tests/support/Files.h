#pragma once
// Whole files read and written by tests, and the shared fixture files.

#include <string>

namespace velmor::test {

// Whole file as bytes ("" when missing).
std::string ReadFile(const std::string& path);
// Writes the bytes over the file, making its folders first.
void WriteFile(const std::string& path, const std::string& bytes);

// tests/fixtures/<name>
std::string Fixture(const std::string& name);

}  // namespace velmor::test
