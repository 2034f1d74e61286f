#include <gtest/gtest.h>

#include <string>

#include "LogTestSupport.hpp"
#include "core/Handle.hpp"

namespace vxl {
namespace {

using namespace test;

// A resource kind of the tests' own, shaped like the engine's kinds.
HandleTable<std::string>* gTable = nullptr;

struct ThingTag {
  static void Release(std::uint32_t id) {
    if (gTable) gTable->release(id);
  }
};

class Thing : public Resource<ThingTag> {
 public:
  Thing() = default;
  explicit Thing(const std::string& name)
      : Resource(name.empty() ? 0 : gTable->add(std::make_shared<std::string>(name))) {}
  std::string name() const { return *gTable->get(id()); }
};

class Handles : public testing::Test {
 protected:
  Handles() {
    table.setNull(std::make_shared<std::string>("null"));
    gTable = &table;
  }
  ~Handles() override { gTable = nullptr; }

  HandleTable<std::string> table{u"Thing"};
};

TEST_F(Handles, IdsCountUpAndTheLastCopyReleasesTheEntry) {
  Thing a("a");
  Thing b("b");
  EXPECT_EQ(a.id(), 1u);
  EXPECT_EQ(b.id(), 2u);
  EXPECT_EQ(b.name(), "b");
  {
    Thing copy = a;
    Thing assigned;
    assigned = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(assigned.id(), 1u);
    EXPECT_NE(a, b);
    a = Thing();
    EXPECT_TRUE(table.entries.contains(1));  // two copies still hold it
  }
  EXPECT_FALSE(table.entries.contains(1));
  EXPECT_EQ(Thing("c").id(), 3u);  // ids are not reused before the counter wraps
  EXPECT_EQ(table.entries.size(), 2u);  // the null object and b
}

TEST_F(Handles, TheNullObjectStandsInAndIsNeverReleased) {
  Thing failed("");
  Thing plain;
  EXPECT_EQ(failed.id(), 0u);
  EXPECT_EQ(failed, plain);
  EXPECT_EQ(failed.name(), "null");
  table.release(0);
  { Thing gone(""); }
  EXPECT_EQ(table.get(0) ? *table.get(0) : "", "null");
  EXPECT_EQ(*table.get(12345), "null");  // an id the table does not hold
  table.release(12345);

  // The lookup without a reference falls back the same way.
  Thing held("held");
  ASSERT_NE(table.find(held.id()), nullptr);
  EXPECT_EQ(*table.find(held.id()), "held");
  EXPECT_EQ(table.find(12345), table.get(0).get());
}

TEST_F(Handles, AfterWrappingFreeIdsAreReusedInOrderAndZeroNever) {
  table.counter = 0xFFFFFFFE;
  Thing last("last");
  EXPECT_EQ(last.id(), 0xFFFFFFFFu);
  EXPECT_FALSE(table.wrapped);
  table.entries.emplace(1, std::make_shared<std::string>("one"));
  table.entries.emplace(2, std::make_shared<std::string>("two"));
  Thing wrapped("w");
  EXPECT_TRUE(table.wrapped);
  EXPECT_EQ(wrapped.id(), 3u);
  table.release(2);
  Thing next("n");
  EXPECT_EQ(next.id(), 4u);  // the counter goes on from 3; 2 comes round again later

  // Even without a null object in the table, 0 is skipped.
  table.clear();
  table.counter = 0xFFFFFFFF;
  EXPECT_EQ(table.add(std::make_shared<std::string>("x")), 1u);
}

TEST_F(Handles, AFullTableAfterWrappingGivesTheNullId) {
  table.limit = 3;
  table.counter = 0xFFFFFFFF;
  EXPECT_EQ(table.add(std::make_shared<std::string>("x")), 1u);
  EXPECT_EQ(table.add(std::make_shared<std::string>("y")), 2u);
  std::uint32_t id = 99;
  const std::string log = StderrOf([&] { id = table.add(std::make_shared<std::string>("z")); });
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(log, "[1] Thing これ以上のデータを確保できません。\n");
  table.release(1);  // room again: the counter goes on from where the failed add left it
  EXPECT_EQ(table.add(std::make_shared<std::string>("z")), 4u);
}

TEST_F(Handles, ClearEmptiesTheTableNullObjectIncluded) {
  Thing a("a");
  table.clear();
  EXPECT_TRUE(table.entries.empty());
  EXPECT_EQ(table.get(0), nullptr);
  EXPECT_EQ(table.find(a.id()), nullptr);
  gTable = nullptr;  // the component is gone: handles that outlive it release nothing
}

// Data whose destruction lets go of other resources of the same table (a GUI holding textures).
TEST(HandleTable, ReleasingFromADestructorIsSafe) {
  struct Holder {
    HandleTable<Holder>* table = nullptr;
    std::uint32_t inner = 0;
    ~Holder() {
      if (table && inner) table->release(inner);
    }
  };
  HandleTable<Holder> holders(u"Holder");
  const std::uint32_t inner = holders.add(std::make_shared<Holder>());
  auto outer = std::make_shared<Holder>();
  outer->table = &holders;
  outer->inner = inner;
  const std::uint32_t outerId = holders.add(std::move(outer));
  holders.release(outerId);
  EXPECT_TRUE(holders.entries.empty());
}

}  // namespace
}  // namespace vxl
