// Shared main of every test program: the user's folders point into a temporary folder of this
// process, so no test touches the real user's files.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/UserFolders.h"

namespace {

// Set when the program only lists its tests (the build does that for every test program as it
// links it). Nothing runs then, so there is nothing for the leak checker to find; its exit check
// would only add a ptrace-based helper process to every link of the build.
bool g_onlyListing = false;

}  // namespace

// Read by the leak checker at exit in the sanitizer builds; unused elsewhere.
extern "C" int __lsan_is_turned_off();   // NOLINT(bugprone-reserved-identifier)
extern "C" int __lsan_is_turned_off() {  // NOLINT(bugprone-reserved-identifier)
  return g_onlyListing ? 1 : 0;
}

// Every library opened at run time (Mesa's drivers and what they open in turn, the GL dispatch's
// vendor library, the sound stack's plugins) stays loaded until the process ends. Unloaded
// earlier, it takes with it the globals that held its lifetime blocks, which the leak checker then
// reports as leaks from "<unknown module>" that no suppression can name; kept, those blocks stay
// reachable, and a frame that is still reported names its library (VirtualDisplay.cpp's
// suppressions). The libraries' own lookups reach this definition before the C library's, as the
// program exports it (tests/CMakeLists.txt).
extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
  return next(file, mode | RTLD_NODELETE);
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) g_onlyListing = true;
  }
  ::testing::InitGoogleTest(&argc, argv);
  velmor::test::TempUserFolders userFolders;
  return RUN_ALL_TESTS();
}
