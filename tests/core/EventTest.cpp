// Events, their subscribe-only views and connections: order, lifetimes on either side, and
// changes to the subscribers while an invoke runs.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace engine;

namespace {

template <class E>
concept CanInvoke = requires(E& e) {
    e.Invoke(1);
};
template <class E>
concept CanClear = requires(E& e) {
    e.Clear();
};

static_assert(CanInvoke<Event<int>> && CanClear<Event<int>>);
static_assert(!CanInvoke<EventView<int>> && !CanClear<EventView<int>>, "a view only subscribes");
static_assert(!CanInvoke<const EventView<int>>);
static_assert(!std::is_copy_constructible_v<Connection> && !std::is_copy_assignable_v<Connection>);
static_assert(std::is_nothrow_move_constructible_v<Connection> &&
              std::is_nothrow_move_assignable_v<Connection>);
static_assert(!std::is_copy_constructible_v<Event<int>>, "views and connections refer to it");

struct EventTest : ::testing::Test {
    Event<int> event;
    std::string log;

    /// A handler that logs `name` and the value; it owns a heap string, so a handler
    /// destroyed while it runs shows up under ASan.
    Connection Logging(const std::string& name) {
        auto label = std::make_shared<std::string>(name);
        return event.View().Subscribe([this, label](int v) { log += *label + std::to_string(v); });
    }
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndAnEmptyEventDoesNothing) {
    event.Invoke(0);
    EXPECT_EQ(log, "");
    Connection a = Logging("a"), b = Logging("b"), c = Logging("c");
    event.Invoke(1);
    b.Disconnect();
    Connection d = Logging("d");
    event.Invoke(2);
    EXPECT_EQ(log, "a1b1c1a2c2d2");
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, DestroyedConnectionLeavesTheEvent) {
    {
        Connection a = Logging("a");
        EXPECT_TRUE(a.Connected());
        EXPECT_TRUE(event.HasSubscribers());
    }
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke(1);
    EXPECT_EQ(log, "");
}

TEST(EventLifetime, ConnectionThatOutlivesItsEventIsInert) {
    int calls = 0;
    Connection kept;
    Connection moved;
    {
        Event<> event;
        kept = event.Subscribe([&] { ++calls; });
        Connection other = event.Subscribe([&] { ++calls; });
        moved = std::move(other);
        event.Invoke();
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();
    moved = Connection{};  // assigning over it disconnects from the gone event
    EXPECT_FALSE(moved.Connected());
}

TEST(EventLifetime, ViewThatOutlivesItsEventSubscribesNothing) {
    auto event = std::make_unique<Event<>>();
    const EventView<> view = event->View();
    event.reset();
    Connection c = view.Subscribe([] { FAIL(); });
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(view.HasSubscribers());
}

TEST_F(EventTest, MovedFromConnectionIsInert) {
    Connection a = Logging("a");
    Connection b = std::move(a);
    a.Disconnect();  // NOLINT(bugprone-use-after-move): inert by design
    EXPECT_FALSE(a.Connected());
    event.Invoke(1);
    EXPECT_EQ(log, "a1") << "the subscription went with the move";

    Connection c = Logging("c");
    b = std::move(c);  // ends a's subscription, takes over c's
    c = Connection{};
    event.Invoke(2);
    EXPECT_EQ(log, "a1c2");
    EXPECT_EQ(event.Count(), 1u);
}

// Changes made by a handler while the event runs: what this invoke and the next call.
TEST_F(EventTest, ChangesDuringAnInvoke) {
    struct Case {
        const char* name;
        void (*change)(EventTest&, Connection& self, Connection& later, Connection& added);
        const char* expected;  // two invokes; the first changes the subscribers
    };
    const Case cases[] = {
        {"a handler leaves",
         [](EventTest&, Connection& self, Connection&, Connection&) { self.Disconnect(); },
         "x1a1b1a2b2"},
        {"a later handler is removed",
         [](EventTest&, Connection&, Connection& later, Connection&) { later.Disconnect(); },
         "x1a1x2a2"},
        {"a handler is added",
         [](EventTest& t, Connection&, Connection&, Connection& added) { added = t.Logging("n"); },
         "x1a1b1x2a2b2n2"},
        {"the event is cleared",
         [](EventTest& t, Connection&, Connection&, Connection&) { t.event.Clear(); }, "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Connection self, later, added;
        bool changed = false;
        self = event.View().Subscribe([&](int v) {
            log += "x" + std::to_string(v);
            if (!changed) {
                changed = true;
                c.change(*this, self, later, added);
            }
        });
        Connection a = Logging("a");
        later = Logging("b");
        event.Invoke(1);
        event.Invoke(2);
        EXPECT_EQ(log, c.expected);
        event.Clear();
    }
}

TEST_F(EventTest, NestedInvokeThatRemovesAHandlerStopsItInTheOuterInvokeToo) {
    Connection later;
    int depth = 0;
    Connection first = event.View().Subscribe([&](int v) {
        log += "f" + std::to_string(v);
        if (depth++ == 0) {
            event.Invoke(v + 1);
            later.Disconnect();
            event.Invoke(v + 2);
        }
    });
    later = Logging("l");
    Connection last = Logging("z");
    event.Invoke(1);
    EXPECT_EQ(log, "f1f2l2z2f3z3z1");
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventLifetime, HandlerThatDestroysTheEventEndsTheInvoke) {
    auto event = std::make_unique<Event<>>();
    std::string log;
    Connection a = event->Subscribe([&] {
        log += "a";
        event.reset();
    });
    Connection b = event->Subscribe([&] { log += "b"; });
    event->Invoke();
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(a.Connected());
    EXPECT_FALSE(b.Connected());
}

TEST(EventLifetime, ClearedSubscriptionsStayEndedForLaterSubscribers) {
    Event<> event;
    int first = 0, second = 0;
    Connection a = event.Subscribe([&] { ++first; });
    event.Clear();
    EXPECT_FALSE(a.Connected());
    Connection b = event.Subscribe([&] { ++second; });
    a.Disconnect();  // its id is never reused: the new subscriber stays
    event.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(b.Connected());
}

// A handler may own a connection to its own event (a subscriber held only by its handler):
// destroying the handler then leaves the event while the event is removing handlers.
TEST(EventLifetime, HandlerThatOwnsAConnectionToItsOwnEventMayBeRemoved) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "disconnected");
        Event<> event;
        auto inner = std::make_shared<Connection>(event.Subscribe([] {}));
        Connection outer = event.Subscribe([inner] {});
        inner.reset();
        if (clear)
            event.Clear();
        else
            outer.Disconnect();
        EXPECT_EQ(event.Count(), 0u);
        event.Invoke();
    }
}

}  // namespace
