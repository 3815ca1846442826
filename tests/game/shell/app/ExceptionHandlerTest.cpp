// The top-level reporter's notice texts.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/core/Error.h"
#include "game/shell/app/VelmorExceptionHandler.h"

namespace velmor::test {

namespace {

TEST(ExceptionHandlerTest, TheNoticeNamesTheKindOfFailure) {
  using H = VelmorExceptionHandler;
  EXPECT_EQ(H::NoticeText(velmor::RuntimeError("bad level")), "RunTimeException:bad level");
  // The type is the same as above, so the message decides the kind: one that starts with "Null
  // object" gets its own prefix and is still kept whole.
  EXPECT_EQ(H::NoticeText(velmor::RuntimeError("Null object: mesh")),
            "NullObjectException:Null object: mesh");
  EXPECT_EQ(H::NoticeText(std::out_of_range("index 9")), "ArrayBoundsException:index 9");
  // Only the prefix is compared, because the standard library chooses this exception's own text.
  EXPECT_EQ(H::NoticeText(std::bad_function_call()).rfind("NullFunctionException:", 0), 0u);
  // out_of_range derives from logic_error, yet the base type gets the fallback.
  EXPECT_EQ(H::NoticeText(std::logic_error("other")), "Unknown Exception!");
}

}  // namespace
}  // namespace velmor::test
