// Event<Args...>: ordered callbacks, duplicates, removal, and changes while an event is raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/event.hpp"

using namespace engine;

namespace {

// Handlers append here as they run, so comparing the whole vector checks both which handlers ran
// and in what order. It outlives each test, which is why the EventTest constructor clears it.
std::vector<std::string> calls;

struct Listener {
  std::string name;
  Event<int>* event = nullptr;
  void onHit(int damage) { calls.push_back(name + ".hit " + std::to_string(damage)); }
  // Unsubscribes itself while the event is still being raised. The event pointer is null by
  // default, so a test must set it before raising.
  void onHitAndLeave(int damage) {
    calls.push_back(name + ".leaving " + std::to_string(damage));
    event->remove(this, &Listener::onHitAndLeave);
  }
};

void freeHandler(int damage) { calls.push_back("free " + std::to_string(damage)); }

class EventTest : public ::testing::Test {
 protected:
  EventTest() { calls.clear(); }
  Event<int> hit;
  Listener a{"a"}, b{"b"};
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
  hit.add(&b, &Listener::onHit);
  hit.add(freeHandler);
  hit.add(&a, &Listener::onHit);
  hit.add(&a, [](int d) { calls.push_back("lambda " + std::to_string(d)); });
  hit.raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.hit 3", "free 3", "a.hit 3", "lambda 3"}));
}

TEST_F(EventTest, TheSameHandlerAddedTwiceRunsTwiceAndRemovingOnceLeavesOne) {
  hit.add(&a, &Listener::onHit);
  hit.add(&b, &Listener::onHit);
  hit.add(&a, &Listener::onHit);
  hit.raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.hit 1", "b.hit 1", "a.hit 1"}));
  calls.clear();
  // The list is a, b, a. Removing the first match would leave b, a; the expected a, b shows that
  // the last match goes.
  hit.remove(&a, &Listener::onHit);
  hit.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.hit 2", "b.hit 2"}));  // the most recent one went
  EXPECT_EQ(hit.size(), 2u);
}

TEST_F(EventTest, RemovalMatchesObjectAndHandlerOnly) {
  hit.add(&a, &Listener::onHit);
  hit.add(&b, &Listener::onHit);
  hit.add(freeHandler);
  // The object matches a subscription but the method doesn't, and both are needed for a removal.
  hit.remove(&b, &Listener::onHitAndLeave);  // not subscribed: nothing happens
  hit.remove(freeHandler);
  hit.remove(&b, &Listener::onHit);
  hit.raise(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.hit 4"}));
}

TEST_F(EventTest, OwnerTokensRemoveByTagOrAllAtOnce) {
  int owner = 0;
  // The address of a plain int serves as the owner. Both lambdas share it, so the tags 1 and 2 are
  // what tell them apart in remove.
  hit.add(
      &owner, [](int) { calls.push_back("first"); }, 1);
  hit.add(
      &owner, [](int) { calls.push_back("second"); }, 2);
  hit.add(&a, &Listener::onHit);
  hit.remove(&owner, 1);
  hit.raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "a.hit 0"}));
  calls.clear();
  hit.removeAllOf(&owner);
  hit.raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.hit 0"}));
}

TEST_F(EventTest, UnsubscribingDuringARaiseTakesEffectFromTheNextRaise) {
  a.event = &hit;
  hit.add(&a, &Listener::onHitAndLeave);
  hit.add(&b, &Listener::onHit);
  hit.raise(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.leaving 5", "b.hit 5"}));
  calls.clear();
  hit.raise(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.hit 6"}));
}

TEST_F(EventTest, HandlerRemovingALaterOneStillLetsItRunThisTime) {
  // The first argument only names the owner. The lambda reaches the event and b through the
  // captured fixture. It stays subscribed, so in the second raise it runs again and its removal
  // finds nothing to remove.
  hit.add(&a, [this](int) {
    calls.push_back("remover");
    hit.remove(&b, &Listener::onHit);
  });
  hit.add(&b, &Listener::onHit);
  hit.raise(7);
  hit.raise(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "b.hit 7", "remover"}));
}

TEST_F(EventTest, AnExceptionFromAHandlerStopsTheRestAndReachesTheCaller) {
  hit.add(&a, [](int) { throw std::runtime_error("bad handler"); });
  // Added after the throwing handler, so an empty list at the end shows that raise stopped there.
  hit.add(&b, &Listener::onHit);
  EXPECT_THROW(hit.raise(9), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
