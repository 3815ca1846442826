#pragma once
// The one exception type of the system. Errors that cannot be handled where they happen throw it
// with a message; the top-level handler catches std::exception and shows the text.

#include <stdexcept>
#include <string>

namespace velmor {

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

// Throws instead of dereferencing a null object: `CheckNotNull(mesh, "mesh")->Render()`.
template <class Ptr>
decltype(auto) CheckNotNull(Ptr&& p, const char* what) {
  if (!p) throw RuntimeError(std::string("Null object: ") + what);
  return std::forward<Ptr>(p);
}

}  // namespace velmor
