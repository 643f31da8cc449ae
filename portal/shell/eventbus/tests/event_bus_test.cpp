// The event bus and the program's export "EventBus", found by name in the
// running program as modules find it: empty before the core is loaded,
// cached after the first fetch, let go when the core's context ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winsys/module.h"
#include "portal/shell/eventbus/core_host.h"
#include "portal/shell/eventbus/event_bus.h"
#include "portal/shell/eventbus/event_bus_accessor.h"

namespace {

// Drives the event bus through the function pointer the program exports, so the tests take the
// same way in as a module does. The fixture unloads the core and finalizes the unit on both sides
// of a test, because both are process-wide state that would otherwise carry over into the next
// test. The tests then load the core, fetch a bus and read the core's counts of service lookups
// and context-end handlers to tell a cached answer from a fresh one. The later tests cover
// delivery by name, unsubscribing during delivery, and the accessor that keeps a bus of its own.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        harrowport::UnloadCore();
        harrowport::FinalizeEventBusUnit();
        eventBus_ = winsys::GetExportAs<portal::EventBusFn>(winsys::ProgramModule(), "EventBus");
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null pointer.
        ASSERT_NE(eventBus_, nullptr);
    }
    void TearDown() override {
        harrowport::UnloadCore();
        harrowport::FinalizeEventBusUnit();
    }
    svc::Ref<portal::IEventBus> Fetch() {
        // The pointer starts at a non-null junk address. An export that left its out parameter
        // untouched would then show up as a bus where an empty one is expected.
        portal::IEventBus* bus = reinterpret_cast<portal::IEventBus*>(uintptr_t{0x10});
        eventBus_(&bus);
        return svc::Ref<portal::IEventBus>::Attach(bus);
    }
    portal::EventBusFn eventBus_ = nullptr;
};

}  // namespace

TEST_F(EventBusTest, BeforeTheCoreIsLoadedTheBusIsEmptyAndNothingIsCreated) {
    EXPECT_FALSE(Fetch());
    harrowport::LoadCore();
    // Nothing was registered with the core by the earlier call.
    EXPECT_EQ(harrowport::CoreApplication()->ContextEndHandlerCount(), 0);
    EXPECT_EQ(harrowport::CoreApplication()->FindServiceCalls(), 0);
    EXPECT_TRUE(Fetch());
}

TEST_F(EventBusTest, ConsecutiveCallsAnswerTheCachedBusWithoutAskingTheCoreAgain) {
    harrowport::LoadCore();
    auto a = Fetch();
    auto b = Fetch();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(harrowport::CoreApplication()->FindServiceCalls(), 1);
    EXPECT_EQ(harrowport::CoreApplication()->ContextEndHandlerCount(), 1);
}

TEST_F(EventBusTest, AfterTheContextEndsTheBusIsFetchedAgainWithoutASecondHandler) {
    harrowport::LoadCore();
    auto* core = harrowport::CoreApplication();
    ASSERT_TRUE(Fetch());
    core->EndContext();  // the core lets its users know; the handler is spent
    EXPECT_EQ(core->ContextEndHandlerCount(), 0);
    // The bus cached before EndContext must be gone by now, so this fetch raises the lookups from
    // 1 to 2.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(core->FindServiceCalls(), 2);
    EXPECT_EQ(core->ContextEndHandlerCount(), 0);
}

TEST_F(EventBusTest, PublishedEventsReachTheirSubscribersByName) {
    harrowport::LoadCore();
    auto bus = Fetch();
    ASSERT_TRUE(bus);
    std::vector<std::string> seen;
    int32_t first = bus->Subscribe("OnHYChanged", [&](const std::string& e, const std::string& p) { seen.push_back("1:" + e + ":" + p); });
    bus->Subscribe("onhychanged", [&](const std::string&, const std::string& p) { seen.push_back("2:" + p); });
    bus->Subscribe("Other", [&](const std::string&, const std::string&) { seen.push_back("other"); });
    // A null handler is refused, and id 0 stands for no subscription.
    EXPECT_EQ(bus->Subscribe("x", nullptr), 0);
    bus->Publish("HYMC=制造业;HYDM=C", "OnHYChanged", 0);
    // Comparing the whole vector also fixes the delivery order: first subscriber, then second,
    // with "Other" left out.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:OnHYChanged:HYMC=制造业;HYDM=C", "2:HYMC=制造业;HYDM=C"}));
    seen.clear();
    bus->Unsubscribe(first);
    bus->Publish("p", "ONHYCHANGED", 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"2:p"}));
}

TEST_F(EventBusTest, AHandlerMayUnsubscribeItselfWhileAnEventIsDelivered) {
    harrowport::LoadCore();
    auto bus = Fetch();
    int calls = 0;
    int32_t id = 0;
    // id is captured by reference because Subscribe returns it only after the lambda exists. By
    // the time Publish runs the handler, it holds the real id.
    id = bus->Subscribe("E", [&](const std::string&, const std::string&) {
        ++calls;
        bus->Unsubscribe(id);
    });
    bus->Publish("", "E", 0);
    bus->Publish("", "E", 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, TheAccessorAsksTheProgramAgainUntilThereIsABusAndThenKeepsIt) {
    // The accessor's kept bus is released by the test itself, here so that the empty answer is a
    // true first call, and at the end so that nothing is held into the next test.
    harrowport::ReleaseEventBusAccessor();
    EXPECT_FALSE(harrowport::GetEventBus()) << "no core yet";
    harrowport::LoadCore();
    auto bus = harrowport::GetEventBus();
    ASSERT_TRUE(bus) << "the next call asks again";
    EXPECT_EQ(harrowport::GetEventBus().get(), bus.get());
    // Two accessor calls since the core was loaded have cost one lookup.
    EXPECT_EQ(harrowport::CoreApplication()->FindServiceCalls(), 1);
    std::vector<std::string> seen;
    bus->Subscribe("OnHYChanged", [&](const std::string&, const std::string& p) { seen.push_back(p); });
    harrowport::GetEventBus()->Publish("HYMC=批发业;HYDM=F51", "OnHYChanged", 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"HYMC=批发业;HYDM=F51"}));
    harrowport::ReleaseEventBusAccessor();
}
