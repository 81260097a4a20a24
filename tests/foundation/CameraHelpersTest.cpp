#include <gtest/gtest.h>

#include <vector>

#include "foundation/OverlayCameraSetter.h"
#include "foundation/TransformHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/WorldTest.h"

namespace {

using platform::Camera;
using platform::CameraRenderType;
using platform::Vector3;

class CameraHelpers : public brelka::test::WorldTest {
protected:
    Camera* MakeCamera(const char* name, Vector3 position, const char* tag = "Untagged") {
        platform::GameObject* go = Make(name);
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraHelpers, WorldToUIPointPutsTheUICameraPointOverTheWorldPoint) {
    world().screen().width = 1080;
    world().screen().height = 1920;
    Camera* worldCam = MakeCamera("world", {0, 0, 0});
    Camera* uiCam = MakeCamera("ui", {100, 0, 0});
    uiCam->orthographic = true;
    uiCam->orthographicSize = 5;  // 10 m over 1920 px

    const struct {
        Vector3 worldPos;
        platform::Vector2 offset;
        Vector3 expected;
    } cases[] = {
        {{0, 0, 10}, {0, 0}, {100, 0, 0}},          // straight ahead: the screen centre
        {{0, 0, 10}, {192, -96}, {101, -0.5f, 0}},  // 192 px = 1 m for the UI camera
    };
    for (const auto& c : cases) {
        const Vector3 p = BK::TransformHelper::WorldToUIPoint(worldCam, uiCam, c.worldPos, c.offset);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3);
    }
    EXPECT_EQ(BK::TransformHelper::WorldToUIPoint(nullptr, uiCam, {1, 2, 3}, {0, 0}), Vector3(0));
    EXPECT_EQ(BK::TransformHelper::WorldToUIPoint(worldCam, nullptr, {1, 2, 3}, {0, 0}), Vector3(0));
}

TEST_F(CameraHelpers, OverlaySetterStacksItsCameraOnTheMainCameraOnItsFirstFrame) {
    Camera* mainCam = MakeCamera("main", {0, 0, 0}, Camera::kMainCameraTag);
    Camera* uiCam = MakeCamera("ui", {0, 0, 0});
    uiCam->gameObject()->AddComponent<OverlayCameraSetter>();
    EXPECT_EQ(uiCam->renderType, CameraRenderType::Base) << "nothing before the first frame";
    Frames(1);
    EXPECT_EQ(uiCam->renderType, CameraRenderType::Overlay);
    EXPECT_EQ(mainCam->cameraStack(), std::vector<Camera*>{uiCam});
}

TEST_F(CameraHelpers, OverlaySetterWithoutACameraOrAMainCameraChangesNoStack) {
    Make("no camera")->AddComponent<OverlayCameraSetter>();
    Camera* uiCam = MakeCamera("ui", {0, 0, 0});
    uiCam->gameObject()->AddComponent<OverlayCameraSetter>();
    Frames(1);
    EXPECT_EQ(uiCam->renderType, CameraRenderType::Overlay);
    Camera* lateMain = MakeCamera("main", {0, 0, 0}, Camera::kMainCameraTag);
    EXPECT_TRUE(lateMain->cameraStack().empty());
}

TEST_F(CameraHelpers, FindUICameraTakesTheCameraOfTheNearestCanvasThatHasOne) {
    Camera* uiCam = MakeCamera("ui", {0, 0, 0});
    platform::GameObject* outer = Make("Outer");
    outer->AddComponent<platform::Canvas>()->worldCamera = uiCam;
    platform::GameObject* inner = Make("Inner");  // a nested canvas without a camera
    inner->transform()->SetParent(outer->transform());
    inner->AddComponent<platform::Canvas>();
    platform::GameObject* button = Make("Button");
    button->transform()->SetParent(inner->transform());

    EXPECT_EQ(BK::TransformHelper::FindUICamera(button->transform()), uiCam);
    EXPECT_EQ(BK::TransformHelper::FindUICamera(outer->transform()), uiCam);
    EXPECT_EQ(BK::TransformHelper::FindUICamera(Make("Loose")->transform()), nullptr);
    EXPECT_EQ(BK::TransformHelper::FindUICamera(nullptr), nullptr);
    world().DestroyImmediate(uiCam->gameObject());
    EXPECT_EQ(BK::TransformHelper::FindUICamera(button->transform()), nullptr)
        << "a destroyed camera is none";
}

}  // namespace
