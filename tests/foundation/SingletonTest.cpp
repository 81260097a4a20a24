#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Singleton.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

struct Plain : BK::Singleton<Plain> {
    static inline std::atomic<int> constructed{0};
    Plain() { ++constructed; }
};

class Manager : public BK::MonoSingleton<Manager> {};
class OtherManager : public BK::MonoSingleton<OtherManager> {};

/// A manager that clears its own state when destroyed instead of shutting down for good.
class Reborn : public BK::MonoSingleton<Reborn> {
public:
    void OnDestroy() override {}
};

class Overlay : public BK::SceneSingleton<Overlay> {};

using SingletonTest = brelka::test::WorldTest;

TEST_F(SingletonTest, PlainSingletonIsConstructedOnceEvenWhenThreadsRace) {
    Plain::constructed = 0;
    std::vector<std::thread> threads;
    std::vector<Plain*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Plain::Instance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Plain::constructed.load(), 1);
    for (Plain* p : seen)
        EXPECT_EQ(p, seen[0]);
}

TEST_F(SingletonTest, PlainSingletonBelongsToItsWorld) {
    Plain* first = &Plain::Instance();
    {
        World other;
        EXPECT_NE(&Plain::Instance(), first);
    }
    EXPECT_EQ(&Plain::Instance(), first);
}

TEST_F(SingletonTest, MonoSingletonIsCreatedOnAnObjectNamedAfterItsClassAndSurvivesSceneLoads) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Manager");
    EXPECT_TRUE(m->gameObject()->scene()->isPersistent());
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_NE(static_cast<Component*>(OtherManager::Instance()), static_cast<Component*>(m));
}

TEST_F(SingletonTest, MonoSingletonAdoptsTheFirstComponentFoundInTheLoadedScenes) {
    GameObject* a = Make("holder-a");
    Manager* first = a->AddComponent<Manager>();
    Manager* second = Make("holder-b")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(world().Find("Manager"), nullptr) << "no new object made";
    EXPECT_TRUE(a->scene()->isPersistent());
    EXPECT_FALSE(second->IsDestroyPending()) << "the other copy stays";
}

TEST_F(SingletonTest, DestroyedMonoSingletonAnswersNoneForTheRestOfTheRun) {
    Manager* m = Manager::Instance();
    world().Destroy(m->gameObject());
    Frames(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
    Make()->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, AMonoSingletonAskedForInTheFrameOfItsDestroyStaysGone) {
    Manager* m = Manager::Instance();
    world().Destroy(m->gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);  // no second instance made
    Frames(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(world().FindObjectsOfType<Manager>(true).empty());
}

TEST_F(SingletonTest, MonoSingletonWithItsOwnDestroyedHandlerIsMadeAnewOnTheNextRequest) {
    Reborn* r = Reborn::Instance();
    auto firstId = r->GetInstanceID();
    world().Destroy(r->gameObject());
    Frames(1);
    Reborn* again = Reborn::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId);
}

TEST_F(SingletonTest, AfterQuitEveryMonoSingletonAnswersNone) {
    ASSERT_NE(Manager::Instance(), nullptr);
    world().Quit();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(OtherManager::Instance(), nullptr) << "never made before quit, and not made after";
}

TEST_F(SingletonTest, SceneSingletonHangsUnderTheApplicationObject) {
    GameObject* app = Make("_AppObject");
    Overlay* o = Overlay::Instance();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform()->parent(), app->transform());
    EXPECT_EQ(o->gameObject()->name(), FullTypeName<Overlay>());
    EXPECT_EQ(Overlay::Instance(), o);
}

TEST_F(SingletonTest, SceneSingletonWithoutApplicationObjectStaysAtTheSceneRoot) {
    Overlay* o = Overlay::Instance();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform()->parent(), nullptr);
}

TEST_F(SingletonTest, SecondSceneSingletonCopyDestroysItsOwnObject) {
    Overlay* first = Make("one")->AddComponent<Overlay>();
    GameObject* two = Make("two");
    two->AddComponent<Overlay>();
    EXPECT_TRUE(two->IsDestroyPending());
    EXPECT_EQ(Overlay::Instance(), first);
}

}  // namespace
