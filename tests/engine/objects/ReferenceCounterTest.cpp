#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "engine/render/resources/VelmorTexture.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using Counter = VelmorReferenceCounter;

class ReferenceCounterTest : public LoggedFolderTest {
 protected:
  // The report's lines as written to the log, without the log's time stamps.
  std::vector<std::string> ReportLines() const {
    std::vector<std::string> report;
    bool inside = false;
    for (const std::string& line : LogLines()) {
      if (line.find("VelmorReferenceCounter Report Start") != std::string::npos) inside = true;
      if (!inside) continue;
      const std::size_t key = line.find("Key:");
      if (key != std::string::npos) report.push_back(line.substr(key));
      if (line.find("VelmorReferenceCounter Report End") != std::string::npos) inside = false;
    }
    return report;
  }
};

TEST_F(ReferenceCounterTest, CountsOnlyWhileEnabled) {
  Counter::_New("A");
  Counter::_Delete("B");
  Counter::Enable();
  Counter::_New("A");
  Counter::_New("A");
  Counter::_Delete("A");
  Counter::_Delete("B");
  Counter::Disable();
  Counter::_New("A");
  EXPECT_EQ(Counter::NetCount("A"), 1);
  EXPECT_EQ(Counter::NetCount("B"), -1);
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Key:A::1 net objects.", "Key:B::-1 net objects."}));
  const std::string log = Log();
  EXPECT_LT(log.find("VelmorReferenceCounter Report Start"),
            log.find("VelmorReferenceCounter Report End"));
}

TEST_F(ReferenceCounterTest, CountsCarryOverToTheNextPeriod) {
  Counter::Enable();
  Counter::_New("A");
  Counter::Disable();
  Counter::Enable();
  Counter::_New("A");
  Counter::Disable();
  EXPECT_EQ(Counter::NetCount("A"), 2);
}

TEST_F(ReferenceCounterTest, WiredClassesShowNetZeroAfterMakingAndDestroyingThem) {
  Counter::Enable();
  {
    auto mesh = std::make_shared<Velmor3DMesh>();
    auto actor = std::make_shared<Velmor3DActor>();
    auto texture = std::make_shared<VelmorTexture>();
    auto brush = std::make_shared<VelmorBrush>();
    auto rigid = std::make_shared<VelmorRigidBody>(0);
    auto fixed = std::make_shared<VelmorStaticBody>(0);
    auto material = std::make_shared<VelmorPhysicsMaterial>();
    for (const char* type : {"Velmor3DMesh", "Velmor3DActor", "VelmorTexture", "VelmorBrush",
                             "VelmorRigidBody", "VelmorStaticBody", "VelmorPhysicsMaterial"}) {
      EXPECT_EQ(Counter::NetCount(type), 1) << type;
    }
  }
  Counter::Disable();
  const std::vector<std::string> report = ReportLines();
  EXPECT_GE(report.size(), 7u);
  for (const std::string& line : report)
    EXPECT_NE(line.find("::0 net objects."), std::string::npos) << line;
}

}  // namespace
}  // namespace velmor::test
