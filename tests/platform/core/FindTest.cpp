// Finding components by type: creation order across derived types and interfaces, what is
// skipped, types that appear late, and the caller's-list form.
#include <gtest/gtest.h>

#include <vector>

#include "support/WorldTest.h"

using namespace platform;

namespace {

struct Marker : Component {};
struct Special : Marker {};
struct Drawable {
    virtual ~Drawable() = default;
};
// Interface first: the component part does not sit at the start of the object.
struct Sticker : Drawable, Marker {};
struct Unrelated : Component {};

using FindTest = brelka::test::WorldTest;

TEST_F(FindTest, FindsFollowCreationOrderAcrossDerivedTypesAndInterfaces) {
    Make("noise")->AddComponent<Unrelated>();
    Marker* m1 = Make("m1")->AddComponent<Marker>();
    Special* s1 = Make("s1")->AddComponent<Special>();
    Sticker* k1 = Make("k1")->AddComponent<Sticker>();
    Marker* m2 = Make("m2")->AddComponent<Marker>();
    Special* s2 = Make("s2")->AddComponent<Special>();
    Scene& loading = world().BeginSceneLoad("Loading");
    world().CreateGameObject("asleep", &loading)->AddComponent<Special>();

    EXPECT_EQ(world().FindObjectsOfType<Marker>(), (std::vector<Marker*>{m1, s1, k1, m2, s2}));
    EXPECT_EQ(world().FindObjectOfType<Marker>(), m1);
    EXPECT_EQ(world().FindObjectOfType<Special>(), s1);
    EXPECT_EQ(world().FindObjectsOfType<Drawable>(), (std::vector<Drawable*>{k1}));

    m1->gameObject()->SetActive(false);
    world().Destroy(s1->gameObject());  // pending until the frame's end: already not found
    EXPECT_EQ(world().FindObjectOfType<Marker>(), k1);
    EXPECT_EQ(world().FindObjectsOfType<Marker>(), (std::vector<Marker*>{k1, m2, s2}));
    EXPECT_EQ(world().FindObjectsOfType<Marker>(true), (std::vector<Marker*>{m1, k1, m2, s2}));
    Frames(1);
    EXPECT_EQ(world().FindObjectOfType<Special>(), s2);
    EXPECT_EQ(world().FindObjectsOfType<Marker>(true), (std::vector<Marker*>{m1, k1, m2, s2}));
    Marker* m3 = Make("m3")->AddComponent<Marker>();
    EXPECT_EQ(world().FindObjectsOfType<Marker>(), (std::vector<Marker*>{k1, m2, s2, m3}));
}

struct Late : Component {};
struct Base : Component {};
struct Gone : Base {};
struct Other : Component {};

TEST_F(FindTest, ATypeIsFoundWhenItAppearsAfterTheFirstAskAndAfterAllItsObjectsWentAway) {
    EXPECT_EQ(world().FindObjectOfType<Late>(), nullptr);
    Late* late = Make("late")->AddComponent<Late>();
    EXPECT_EQ(world().FindObjectOfType<Late>(), late);

    // Gone and Other have had objects, none of which is left when Base is first asked for.
    world().Destroy(Make("gone")->AddComponent<Gone>()->gameObject());
    world().Destroy(Make("other")->AddComponent<Other>()->gameObject());
    Frames(1);
    EXPECT_EQ(world().FindObjectOfType<Base>(), nullptr);
    Make("other again")->AddComponent<Other>();
    Gone* back = Make("gone again")->AddComponent<Gone>();
    EXPECT_EQ(world().FindObjectsOfType<Base>(), (std::vector<Base*>{back}));
}

TEST_F(FindTest, TheCallersListIsEmptiedRefilledAndKeptInPlace) {
    Marker* a = Make("a")->AddComponent<Marker>();
    Special* b = Make("b")->AddComponent<Special>();
    std::vector<Marker*> found{nullptr, nullptr, nullptr, nullptr};
    const Marker* const* storage = found.data();
    EXPECT_EQ(world().FindObjectsOfType(found), 2u);
    EXPECT_EQ(found, (std::vector<Marker*>{a, b}));
    a->SetEnabled(false);  // finds look at objects, not at the component's own switch
    b->gameObject()->SetActive(false);
    EXPECT_EQ(world().FindObjectsOfType(found), 1u);
    EXPECT_EQ(found, (std::vector<Marker*>{a}));
    EXPECT_EQ(found.data(), storage);
}

}  // namespace
