#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/RecordingGui.h"
#include "support/WorldTest.h"

namespace {

using platform::RecordingGui;

class Drawer : public platform::Component, public platform::GuiClient {
public:
    void OnGUI(platform::Gui& gui) override { gui.Label(name(), {}); }
};

// Interface first, so the client is not at the start of the component.
class Banner : public platform::GuiClient, public platform::Component {
public:
    void OnGUI(platform::Gui& gui) override { gui.Label(name(), {}); }
};

class GuiPass : public brelka::test::WorldTest {
protected:
    GuiPass() : system(world().AddSystem<platform::GuiSystem>(world())) { system.SetBackend(&gui); }

    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const auto& c : gui.CallsOf(RecordingGui::Kind::Label)) {
            out.push_back(c.text);
        }
        return out;
    }

    platform::GuiSystem& system;
    RecordingGui gui;
};

TEST_F(GuiPass, EveryActiveEnabledClientDrawsOncePerFrameInCreationOrder) {
    Make("a")->AddComponent<Drawer>();
    Make("b")->AddComponent<Banner>();
    Make("c")->AddComponent<Drawer>();
    Make("disabled")->AddComponent<Drawer>()->SetEnabled(false);
    auto* hidden = Make("inactive");
    hidden->AddComponent<Banner>();
    hidden->SetActive(false);
    Frames(1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(gui.passes(), 1);
}

TEST_F(GuiPass, WithoutABackendNothingIsDrawn) {
    Make("a")->AddComponent<Drawer>();
    system.SetBackend(nullptr);
    Frames(2);
    EXPECT_EQ(gui.passes(), 0);
}

TEST(RecordingGui, ScriptedInputIsPlayedOnce) {
    RecordingGui gui;
    gui.Click("ok");
    gui.SetToggle("flag", true);
    gui.ScrollTo({3, 4});
    gui.BeginPass();
    EXPECT_FALSE(gui.Button("other"));
    EXPECT_TRUE(gui.Button("ok"));
    EXPECT_FALSE(gui.Button("ok"));
    EXPECT_TRUE(gui.Toggle(false, "flag"));
    EXPECT_FALSE(gui.Toggle(false, "flag"));
    EXPECT_EQ(gui.BeginScrollView({0, 0}, 10, false), platform::Vector2(3, 4));
    EXPECT_EQ(gui.BeginScrollView({1, 1}, 10, false), platform::Vector2(1, 1));
}

}  // namespace
