// The extension helpers that the game or its widgets rely on, and the ones whose rules are easy to get wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "../core/spine_fixture.hpp"
#include "engine/math/random.hpp"
#include "engine/scene/reflect.hpp"
#include "game/vorlan/utilities/ComponentExtensions.hpp"
#include "game/vorlan/utilities/LayerMaskExtensions.hpp"
#include "game/vorlan/utilities/SceneObjectExtensions.hpp"
#include "game/vorlan/utilities/SequenceExtensions.hpp"
#include "game/vorlan/utilities/ShuffleListExtensions.hpp"
#include "game/vorlan/utilities/TransformDeepChildExtension.hpp"
#include "game/vorlan/utilities/TransformExtensions.hpp"
#include "game/vorlan/utilities/VectorExtensions.hpp"

namespace {

// Checks helpers for transforms, components, sequences, shuffling, layer masks and random vectors
// by calling them on small inputs whose results can be worked out by hand. Tests that need scene
// objects, captured logs or passing frames use the Helpers fixture, whose constructor registers
// Tuned and Spot before a test body can add them; the others are plain tests without a world.
// Where a result is random, the tests check what must hold for every outcome, such as the same
// elements or a range.
class Tuned : public engine::Component {
 public:
  float speed = 1.0f;       // authored
  std::string label = "a";  // authored
  int runtimeOnly = 0;      // not registered: never copied
};

// Has no fields of its own: it gives the tests a component to place at a position or to host a
// callback.
class Spot : public engine::Component {};

// Runs again for every Helpers test, because the fixture is built anew each time, so registering
// the same names in the global registry has to be repeatable.
void registerTestTypes() {
  engine::registerType<Tuned>(engine::TypeRegistry::global(), "Tuned", [](auto& t) {
    t.field("speed", &Tuned::speed);
    t.field("label", &Tuned::label);
  });
  engine::registerType<Spot>(engine::TypeRegistry::global(), "Spot");
}

using engine::Transform;
using engine::Vec3;

class Helpers : public spinetest::SpineTest {
 protected:
  Helpers() { registerTestTypes(); }
  Transform& node(const std::string& name, Transform* parent = nullptr) {
    Transform& t = world.createObject(name).transform();
    if (parent) t.setParent(parent);
    return t;
  }
};

// The breadth-first search tests the starting node too, so it returns root while root is named
// "Target". The depth-first one passes over the start and finishes First's subtree before looking
// at later siblings, so it finds the grandchild ahead of the direct child.
TEST_F(Helpers, BreadthFirstPrefersTheShallowMatchAndDepthFirstTheFirstSubtree) {
  Transform& root = node("Target");
  Transform& first = node("First", &root);
  Transform& grandchild = node("Target", &first);
  node("Other", &root);
  Transform& direct = node("Target", &root);
  (void)grandchild;

  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildBreadth(root, "Target"), &root);
  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildDepth(root, "Target"), &grandchild);
  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildBreadth(first, "Target"), &first.child(0)->transform());
  // With root no longer a match, the breadth-first search has to go down, and it meets the direct
  // child on level one before the grandchild on level two.
  root.sceneObject().setName("Root");
  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildBreadth(root, "Target"), &direct);
  // Names are compared with case, and a search without a match gives null.
  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildBreadth(root, "target"), nullptr);
  EXPECT_EQ(TransformDeepChildExtension::FindDeepChildDepth(root, "Missing"), nullptr);
}

TEST_F(Helpers, OneCoordinateSettersKeepTheOtherTwoAndChildPathsWalkDown) {
  Transform& parent = node("Parent");
  parent.setPosition({0, 10, 0});
  Transform& child = node("Child", &parent);
  child.setPosition({1, 12, 3});
  // setPosY works in world space: world y 0 under a parent at y 10 becomes local y -10, while x
  // and z stay. setPosLocZ below writes the local value directly.
  TransformExtensions::setPosY(child, 0.0f);
  EXPECT_EQ(child.position(), Vec3(1, 0, 3));
  EXPECT_EQ(child.localPosition(), Vec3(1, -10, 3));
  TransformExtensions::setPosLocZ(child, 7.0f);
  EXPECT_EQ(child.localPosition(), Vec3(1, -10, 7));
  TransformExtensions::setScaleX(child, 2.0f);
  EXPECT_EQ(child.localScale(), Vec3(2, 1, 1));

  Transform& leaf = node("Leaf", &child);
  // Each index picks a child one level further down: child 0 of parent is child, and child 0 of
  // that is leaf. An empty path stays at the starting transform.
  EXPECT_EQ(&TransformExtensions::GetChild(parent, {0, 0}), &leaf);
  EXPECT_EQ(&TransformExtensions::GetChild(parent, {}), &parent);
  EXPECT_EQ(&SceneObjectExtensions::GetChild(parent.sceneObject(), 0), &child);
}

TEST_F(Helpers, CopyComponentCopiesOnlyRegisteredFields) {
  Tuned& original = world.createObject("A").addComponent<Tuned>();
  original.speed = 4.5f;
  original.label = "fast";
  // Differs from the default 0, so the copy's 0 at the end shows that the field was left out.
  original.runtimeOnly = 9;
  auto& destination = world.createObject("B");
  Tuned& copy = SceneObjectExtensions::CopyComponent(destination, original);
  EXPECT_EQ(&copy.sceneObject(), &destination);
  EXPECT_EQ(copy.speed, 4.5f);
  EXPECT_EQ(copy.label, "fast");
  EXPECT_EQ(copy.runtimeOnly, 0);
}

// The optional arguments are the smallest and then the largest accepted distance. With 0 to 5 no
// spot qualifies and the result is null; with only a minimum of 150 the spot at 100 drops out and
// the one at 200 wins, with no upper limit.
TEST_F(Helpers, NearestHonoursItsDistanceBoundsOnlyWhenGiven) {
  std::vector<Spot*> spots;
  for (float x : {300.0f, 100.0f, 200.0f}) {
    Spot& spot = world.createObject("Spot").addComponent<Spot>();
    spot.transform().setPosition({x, 0, 0});
    spots.push_back(&spot);
  }
  EXPECT_EQ(SequenceExtensions::Nearest(spots, Vec3(0.0f)), spots[1]);
  EXPECT_EQ(SequenceExtensions::Nearest(spots, Vec3(0.0f), 0.0f, 5.0f), nullptr);
  EXPECT_EQ(SequenceExtensions::Nearest(spots, Vec3(0.0f), 150.0f), spots[2]);
}

// The element with the smallest generated value wins. The lengths are 3, 2, 2 and 1, so "d" is
// chosen; the filter sees the length, not the word, and with at least 2 required "aa" and "bb" tie
// and the earlier one is kept. Rejecting every value gives null.
TEST(SequenceHelpers, FirstByGeneratedValueKeepsTheEarlierOfEqualValuesAndHonoursTheFilter) {
  const std::vector<std::string> words{"ccc", "aa", "bb", "d"};
  auto length = [](const std::string& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(*SequenceExtensions::FirstByGeneratedValue(words, length), "d");
  std::function<bool(const int&)> atLeastTwo = [](const int& n) { return n >= 2; };
  EXPECT_EQ(*SequenceExtensions::FirstByGeneratedValue(words, length, atLeastTwo), "aa");
  std::function<bool(const int&)> none = [](const int&) { return false; };
  EXPECT_EQ(SequenceExtensions::FirstByGeneratedValue(words, length, none), nullptr);
}

// A separator goes in only once the result holds some text. An empty first item without quotes
// adds none, so "b" follows with no leading comma; with quotes it adds '' and the separator
// appears.
TEST(SequenceHelpers, ToOneLineStringEncapsulatesAndSeparatesOnlyAfterText) {
  struct Case {
    std::vector<std::string> items;
    std::string separator;
    std::string encapsulate;
    std::string expected;
  };
  const Case cases[] = {
      {{"a", "b"}, ", ", "\"", "\"a\", \"b\""}, {{"a", "b"}, ", ", "", "a, b"}, {{"", "b"}, ", ", "", "b"},
      {{"", "b"}, ", ", "'", "'', 'b'"},        {{}, ", ", "\"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SequenceExtensions::ToOneLineString(c.items, c.separator, c.encapsulate), c.expected);
  }
  EXPECT_EQ(SequenceExtensions::ToOneLineString(std::vector<float>{1.5f, 2.0f}, "; ", ""), "1.5; 2");
}

TEST(ShuffleHelpers, ShufflesKeepTheElementsAndPicksOnEmptyInputThrowTheirMessage) {
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  ShuffleListExtensions::Shuffle(list);
  std::array<int, 8> array{1, 2, 3, 4, 5, 6, 7, 8};
  ShuffleListExtensions::Shuffle(std::span<int>(array));
  SequenceExtensions::Shuffle(list);
  // The order after shuffling is random, so both are sorted to show that no element was lost or
  // doubled. The array was shuffled through its span, in place.
  std::sort(list.begin(), list.end());
  std::sort(array.begin(), array.end());
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(std::vector<int>(array.begin(), array.end()), list);

  std::vector<int> empty;
  try {
    ShuffleListExtensions::RandomItem(empty);
    // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
  }
  try {
    ShuffleListExtensions::RemoveRandom(empty);
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
  }
}

TEST(ShuffleHelpers, RemovingFromAnArrayReturnsAShorterCopyAndLeavesTheInputAlone) {
  const std::array<int, 4> source{10, 20, 30, 40};
  const auto [rest, item] = ShuffleListExtensions::RemoveRandom(std::span<const int>(source));
  EXPECT_EQ(source, (std::array<int, 4>{10, 20, 30, 40}));
  ASSERT_EQ(rest.size(), 3u);
  // Putting the removed item back must give the source again, which proves that the returned item
  // is the one missing from rest.
  std::vector<int> rebuilt = rest;
  rebuilt.push_back(item);
  std::sort(rebuilt.begin(), rebuilt.end());
  EXPECT_EQ(rebuilt, (std::vector<int>{10, 20, 30, 40}));
  EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));  // order kept
  EXPECT_EQ(ShuffleListExtensions::RemoveAt(std::span<const int>(source), 1), (std::vector<int>{10, 30, 40}));

  // The list overload shortens its argument itself. The values are distinct, so a count of 0
  // proves that the returned one was removed.
  std::vector<int> list{1, 2, 3};
  const int removed = ShuffleListExtensions::RemoveRandom(list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(std::count(list.begin(), list.end(), removed), 0);
}

TEST_F(Helpers, PrintWritesOneBracketedInformationLine) {
  ShuffleListExtensions::Print(std::vector<std::string>{"x", "y", "z"});
  EXPECT_EQ(logs.count("[x, y, z]"), 1);
}

TEST(LayerMasks, ContainsIsTrueExactlyForTheSetBits) {
  // Includes the lowest and highest bits, 0 and 31; the unsigned literal keeps the shift into bit
  // 31 well defined.
  const std::uint32_t mask = (1u << 3) | (1u << 0) | (1u << 31);
  for (int layer = 0; layer < 32; ++layer) {
    EXPECT_EQ(LayerMaskExtensions::Contains(mask, layer), layer == 0 || layer == 3 || layer == 31) << layer;
  }
}

// One number per axis means a range around zero, here -1 to 1 and -2 to 2, whatever the first
// vector holds. The longer form takes a minimum and maximum per axis, and equal bounds such as 10
// and 10 give exactly that value.
TEST(RandomVectors, EachCoordinateStaysInItsRange) {
  engine::random::seed(7);
  for (int i = 0; i < 200; ++i) {
    const Vec3 v = VectorExtensions::RandomVector3(Vec3(100.0f), 1.0f, 2.0f, 0.0f);
    EXPECT_LE(std::abs(v.x), 1.0f);
    EXPECT_LE(std::abs(v.y), 2.0f);
    EXPECT_EQ(v.z, 0.0f);
    const Vec3 w = VectorExtensions::RandomVector3(Vec3(0.0f), 5.0f, 6.0f, -1.0f, 1.0f, 10.0f, 10.0f);
    EXPECT_GE(w.x, 5.0f);
    EXPECT_LE(w.x, 6.0f);
    EXPECT_EQ(w.z, 10.0f);
  }
}

TEST_F(Helpers, InvokeCallsBackOnTheNextFrameNotAtOnceAndAfterTheDelayOtherwise) {
  Spot& host = world.createObject("Host").addComponent<Spot>();
  int immediate = 0;
  int delayed = 0;
  runFrames(1);
  ComponentExtensions::Invoke(host, [&immediate] { ++immediate; });
  ComponentExtensions::Invoke(
      host, [&delayed] { ++delayed; }, 0.5f);
  EXPECT_EQ(immediate, 0);
  runFrames(1);
  EXPECT_EQ(immediate, 1);
  runFrames(25);  // 0.43 s in total
  EXPECT_EQ(delayed, 0);
  // Now 36 frames have passed since the calls, 0.6 s, which is beyond the 0.5 s delay. The first
  // callback must still stand at 1, as each runs once.
  runFrames(10);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(immediate, 1);
}

TEST_F(Helpers, AnInvokedCallbackDiesWithItsHost) {
  Spot& host = world.createObject("Host").addComponent<Spot>();
  int calls = 0;
  ComponentExtensions::Invoke(
      host, [&calls] { ++calls; }, 0.1f);
  world.destroy(&host.sceneObject());
  // About 0.33 s, well past the 0.1 s delay, so a count of 0 means the callback was dropped and is
  // not merely still waiting.
  runFrames(20);
  EXPECT_EQ(calls, 0);
}

}  // namespace
