#pragma once
// The top-level reporter: one system notice naming the kind of failure and its text.

#include <exception>
#include <string>

class VelmorExceptionHandler {
 public:
  VelmorExceptionHandler() = delete;
  // The notice text for an exception (see the .cpp for the kinds).
  static std::string NoticeText(const std::exception& e);
  static std::string NoticeTextForUnknown();
  // Shows the notice (standard error, captioned with the application title) and writes it to the
  // serious-error log. Returns 0.
  static int HandleException(const std::exception& e);
};
