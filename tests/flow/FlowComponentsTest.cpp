#include "flow/FlowComponents.h"

#include <gtest/gtest.h>

#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "flow/FlowSceneTest.h"

namespace brelka::test {
namespace {

/// Counts the messages it receives.
class Bell : public platform::Component {
public:
    void Awake() override {
        RegisterMessage("Ring", [this](const std::string& arg) { rings.push_back(arg); });
    }
    std::vector<std::string> rings;
};

TEST_F(FlowSceneTest, PlacedEventRegisterSendsItsWiredMessagesOnItsEvent) {
    platform::ComponentRegistry::Of(world()).Register<Bell>();
    WriteScene("Wired", R"([
        {"name": "Events", "components": [{"type": "EventManager",
                                          "fields": {"limitQueueProcesing": true, "queueProcessTime": 0.05}}]},
        {"name": "Bell", "id": "bell", "components": [{"type": "Bell"}]},
        {"name": "Listener", "components": [{"type": "EventRegister", "fields": {
            "registerType": "Game_Win",
            "gameEvent": [{"target": "bell", "message": "Ring", "argument": "one"},
                          {"target": "bell", "message": "Ring", "argument": "two"}]}}]}])");
    ASSERT_NE(scenes().LoadScene("Wired"), nullptr);
    EventManager* events = EventManager::Instance();
    EXPECT_EQ(events->gameObject()->name(), "Events") << "the placed manager is the one";
    EXPECT_TRUE(events->m_limitQueueProcesing);
    EXPECT_FLOAT_EQ(events->m_queueProcessTime, 0.05f);

    events->TriggerEvent(GameEvent(EEventType::Game_Lose));
    events->TriggerEvent(GameEvent(EEventType::Game_Win));
    Bell* bell = world().FindObjectOfType<Bell>();
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->rings, (std::vector<std::string>{"one", "two"}));

    world().DestroyImmediate(bell->gameObject());
    EXPECT_TRUE(events->TriggerEvent(GameEvent(EEventType::Game_Win))) << "a destroyed target is skipped";
}

}  // namespace
}  // namespace brelka::test
