// Multicast events, subscription handles and query slots.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Event.h"

using engine::Event;
using engine::QuerySlot;
using engine::Subscription;

// Handlers are attached to an Event, the event is raised, and the strings or counters they leave
// behind show who ran and in what order. Subscribe hands back a Subscription that owns the place
// in the event: resetting, overwriting or destroying the handle removes the handler, and the
// handle may outlive the event. QuerySlot uses the same handle type but holds one handler at a
// time, and Call returns that handler's answer.
TEST(Event, SubscribersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> seen;
    Subscription a =
        e.Subscribe([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    Subscription b =
        e.Subscribe([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    Subscription c =
        e.Subscribe([&](int n, const std::string& s) { seen.push_back("c" + std::to_string(n) + s); });
    e.Raise(7, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a7x", "b7x", "c7x"}));
    EXPECT_EQ(e.SubscriberCount(), 3u);
}

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    Event<> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
    {
        Subscription s = e.Subscribe([] {});
    }
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
}

// Joining or leaving during a raise takes effect from the next raise.
TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> seen;
    Subscription joined, second;
    Subscription first = e.Subscribe([&] {
        seen.push_back("first");
        // The guard makes the join happen once. In the first raise joined is empty and gets a
        // handler; in the second it is active, so no further handler is added.
        if (!joined.Active()) joined = e.Subscribe([&] { seen.push_back("joined"); });
        // second is dropped before its turn has come, yet it still runs in this raise. In the next
        // raise this resets an already empty handle.
        second.Reset();
    });
    second = e.Subscribe([&] { seen.push_back("second"); });

    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}))
        << "second left, joined came, both mid-raise";
    seen.clear();
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "joined"}));
}

TEST(Event, AHandlerMayDropItsOwnSubscriptionMidRaise) {
    Event<> e;
    int calls = 0;
    // The handle lives on the heap so that the handler can destroy it completely, not just reset
    // it. The handler's own callable must survive until that call returns.
    auto self = std::make_unique<Subscription>();
    *self = e.Subscribe([&] {
        ++calls;
        self.reset();  // destroys the handle, and with it this subscription
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, HandleMoveResetAndDrop) {
    Event<> e;
    int a = 0, b = 0;
    Subscription sa = e.Subscribe([&] { ++a; });
    Subscription moved(std::move(sa));
    EXPECT_FALSE(sa.Active());
    EXPECT_TRUE(moved.Active());
    sa.Reset();  // the moved-from handle no longer owns anything
    e.Raise();
    EXPECT_EQ(a, 1);

    // Assigning over a live handle leaves with the old subscription.
    moved = e.Subscribe([&] { ++b; });
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.SubscriberCount(), 1u);

    moved.Reset();
    moved.Reset();
    e.Raise();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.SubscriberCount(), 0u);

    {
        Subscription dropped = e.Subscribe([&] { ++b; });
    }
    e.Raise();
    EXPECT_EQ(b, 1);
}

TEST(Event, EventDyingBeforeItsHandlesLeavesThemHarmless) {
    Subscription s, moved;
    {
        Event<int> e;
        s = e.Subscribe([](int) {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    moved = std::move(s);
    moved.Reset();
}

TEST(QuerySlot, InstallReplaceUninstallAndEmptyCall) {
    QuerySlot<int(int)> slot;
    QuerySlot<std::string()> names;
    EXPECT_FALSE(slot.Installed());
    EXPECT_EQ(slot.Call(3), 0) << "an empty slot answers a default value";
    EXPECT_EQ(names.Call(), "");

    Subscription first = slot.Install([](int x) { return x * 2; });
    EXPECT_EQ(slot.Call(3), 6);
    Subscription second = slot.Install([](int x) { return x * 10; });
    EXPECT_EQ(slot.Call(3), 30);

    // A handle removes only the handler it installed. Since second replaced it, dropping first
    // must not empty the slot, and Call(3) stays 3 * 10 = 30.
    first.Reset();  // no longer the installed one: leaves the slot alone
    EXPECT_TRUE(slot.Installed());
    EXPECT_EQ(slot.Call(3), 30);

    second.Reset();
    EXPECT_FALSE(slot.Installed());
    EXPECT_EQ(slot.Call(3), 0);
}

TEST(QuerySlot, HandlerMayUninstallItselfWhileAnswering) {
    QuerySlot<int()> slot;
    std::optional<Subscription> sub;
    sub = slot.Install([&] {
        // The handle is gone before the answer is returned, so the slot has to keep the running
        // callable alive until the 5 is out.
        sub.reset();
        return 5;
    });
    EXPECT_EQ(slot.Call(), 5);
    EXPECT_FALSE(slot.Installed());
}
