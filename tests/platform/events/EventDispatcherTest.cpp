/*
 * Drives EventDispatcher through small Node objects and checks listener order, class filters,
 * bubbling, and changes made while a dispatch is running. Listeners write to locals captured by
 * reference, and the test reads these as soon as dispatchEvent returns, so dispatch has to be
 * synchronous. Nodes are linked by the parent pointer given at construction, and a bubbling event
 * climbs along parentDispatcher().
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::ListenerId;

namespace {

class Node : public EventDispatcher {
public:
    // The parent is borrowed, not owned, so it must outlive its children's dispatches. The tests
    // declare parents first, which destroys them last.
    explicit Node(Node* parent = nullptr) : parent_(parent) {}
    EventDispatcher* parentDispatcher() const override { return parent_; }

private:
    Node* parent_;
};

class PayloadEvent : public Event {
public:
    PayloadEvent(std::string type, int payload) : Event(std::move(type)), payload(payload) {}
    // Copies as PayloadEvent, so a copy made through an Event reference keeps the payload; the
    // test that sends one event twice depends on this.
    std::unique_ptr<Event> clone() const override { return std::make_unique<PayloadEvent>(*this); }
    PayloadEvent(const PayloadEvent&) = default;
    int payload;
};

class DerivedPayloadEvent : public PayloadEvent {
public:
    using PayloadEvent::PayloadEvent;
};

} // namespace

TEST(EventDispatcher, RunsListenersOfTheTypeInRegistrationOrder) {
    Node node;
    std::vector<int> calls;
    node.addEventListener("a", [&](Event&) { calls.push_back(1); });
    node.addEventListener("b", [&](Event&) { calls.push_back(99); });
    node.addEventListener("a", [&](Event&) { calls.push_back(2); });
    node.dispatchEvent(Event("a"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(EventDispatcher, ClassFilterAcceptsDerivedClassesOnly) {
    Node node;
    std::vector<std::string> heard;
    node.addEventListener<PayloadEvent>("x", [&](PayloadEvent&) { heard.push_back("payload"); });
    // The plain Event fails the class filter although its type string matches. The two sends after
    // it pass, which gives two entries.
    node.dispatchEvent(Event("x"));
    node.dispatchEvent(PayloadEvent("x", 1));
    node.dispatchEvent(DerivedPayloadEvent("x", 2));
    EXPECT_EQ(heard, (std::vector<std::string>{"payload", "payload"}));
}

TEST(EventDispatcher, BubblingReachesAncestorsNearestFirstAndStopEndsIt) {
    Node root, middle(&root), leaf(&middle);
    std::vector<std::string> order;
    // Listeners are added from the root down, the reverse of the expected order, so registration
    // order cannot make this test pass by accident.
    root.addEventListener("e", [&](Event& e) { order.push_back(e.currentTarget() == &root ? "root" : "?"); });
    middle.addEventListener("e", [&](Event&) { order.push_back("middle"); });
    leaf.addEventListener("e", [&](Event& e) {
        EXPECT_EQ(e.target(), &leaf);
        order.push_back("leaf");
    });

    leaf.dispatchEvent(Event("e", true));
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "middle", "root"}));

    order.clear();
    leaf.dispatchEvent(Event("e", false));
    EXPECT_EQ(order, (std::vector<std::string>{"leaf"}));

    order.clear();
    // Stopping ends the climb, not the current node: the listener registered after this one still
    // runs, and just the root is left out.
    middle.addEventListener("e", [&](Event& e) { e.stopPropagation(); });
    middle.addEventListener("e", [&](Event&) { order.push_back("middle after stop"); });
    leaf.dispatchEvent(Event("e", true));
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "middle", "middle after stop"}));
}

TEST(EventDispatcher, UsesTheListenerListAsItStoodWhenTheDispatchBegan) {
    Node node;
    std::vector<std::string> order;
    // Captured by reference because the id is known only after the first listener, which uses it,
    // has been registered.
    ListenerId second = 0;
    node.addEventListener("e", [&](Event&) {
        order.push_back("first");
        node.addEventListener("e", [&](Event&) { order.push_back("added"); });
        node.removeEventListener(second);
    });
    second = node.addEventListener("e", [&](Event&) { order.push_back("second"); });
    node.dispatchEvent(Event("e"));
    // An addition waits for the next dispatch, but a removal counts at once: "added" is not heard
    // yet, and "second" is skipped although it was registered when the dispatch began.
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    node.dispatchEvent(Event("e"));
    // The first listener adds another "added" here and removes an id that is already gone. The new
    // one waits again, so the word appears once.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, NestedDispatchCompletesBeforeTheOuterGoesOn) {
    Node node;
    std::vector<std::string> order;
    node.addEventListener("outer", [&](Event&) {
        order.push_back("outer 1");
        node.dispatchEvent(Event("inner"));
    });
    node.addEventListener("outer", [&](Event&) { order.push_back("outer 2"); });
    node.addEventListener("inner", [&](Event&) { order.push_back("inner"); });
    node.dispatchEvent(Event("outer"));
    EXPECT_EQ(order, (std::vector<std::string>{"outer 1", "inner", "outer 2"}));
}

TEST(EventDispatcher, AnEventSentAgainArrivesAsACopyWithItsPayload) {
    Node first, second;
    const Event* seenFirst = nullptr;
    first.addEventListener("e", [&](Event& e) { seenFirst = &e; });
    int payload = 0;
    const Event* seenSecond = nullptr;
    second.addEventListener<PayloadEvent>("e", [&](PayloadEvent& e) {
        payload = e.payload;
        seenSecond = &e;
        EXPECT_EQ(e.target(), &second);
    });
    PayloadEvent event("e", 42);
    first.dispatchEvent(event);
    // The event already carries the first node as its target. The second node therefore hands its
    // listeners a copy, and the caller's event still names the first node afterwards.
    second.dispatchEvent(event);
    EXPECT_EQ(seenFirst, &event);
    EXPECT_NE(seenSecond, &event);
    EXPECT_EQ(payload, 42);
    EXPECT_EQ(event.target(), &first);
}

TEST(EventDispatcher, AListenerMayDestroyItsOwnDispatcher) {
    Node parent;
    auto child = std::make_unique<Node>(&parent);
    bool parentHeard = false;
    parent.addEventListener("e", [&](Event&) { parentHeard = true; });
    // Destroys the node while its own dispatchEvent is still on the stack. The remaining listener
    // of the child must not run, yet the event must still reach the parent, so the dispatch cannot
    // rely on the child to find the way up.
    child->addEventListener("e", [&](Event&) { child.reset(); });
    child->addEventListener("e", [&](Event&) { ADD_FAILURE() << "ran after its owner was gone"; });
    child->dispatchEvent(Event("e", true));
    EXPECT_TRUE(parentHeard);
}
