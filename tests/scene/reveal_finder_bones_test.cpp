// Staggered reveals, the transform finder and the bone and body-part tables, run by engine frames.

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/time.h"
#include "scene/bone_collector.h"
#include "scene/children_active.h"
#include "scene/find_transform_listener.h"
#include "scene/resource_container.h"
#include "scene_fixture.h"

namespace orn::scene {
namespace {

using engine::SceneObject;
using engine::Transform;

using RevealTest = SceneFixture;
using FinderTest = SceneFixture;
using BonesTest = SceneFixture;

// The children with a mesh renderer are hidden as soon as the component is added, before a frame
// runs. They then return in child order, at about 3, 6 and 9 seconds.
TEST_F(RevealTest, ChildMeshesReappearOneByOneIntervalSecondsApart) {
    auto root = objectAt("root", {});
    std::vector<std::shared_ptr<SceneObject>> meshes;
    for (const char* name : {"a", "b", "c"}) {
        meshes.push_back(objectAt(name, {}, &root->transform()));
        meshes.back()->addComponent<engine::MeshRenderer>();
    }
    objectAt("no mesh", {}, &root->transform());
    auto reveal = root->addComponent<ChildrenActive>();  // Interval 3 by default
    for (const auto& m : meshes) EXPECT_FALSE(m->activeSelf()) << m->name();

    // -1 marks a mesh not seen yet, so only the first frame in which it is active is recorded. The
    // 400 frames of 0.05 s cover 20 s, well past the last reveal at 9 s.
    std::vector<double> shownAt(meshes.size(), -1);
    for (int frame = 0; frame < 400; ++frame) {
        frames(1, 0.05f);
        for (size_t i = 0; i < meshes.size(); ++i)
            if (shownAt[i] < 0 && meshes[i]->activeSelf()) shownAt[i] = engine::Time::time();
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        SCOPED_TRACE(meshes[i]->name());
        const double due = 3.0 * static_cast<double>(i + 1);
        EXPECT_GT(shownAt[i], due);
        // The reveal can only be observed on a frame boundary, so it may come late by a few steps
        // of 0.05 s, but not early.
        EXPECT_LT(shownAt[i], due + 0.2);
    }
    EXPECT_TRUE(reveal->childrenList.empty());
}

TEST_F(RevealTest, DisablingShowsWhatIsLeftAndEnablingHidesAgain) {
    auto root = objectAt("root", {});
    std::vector<std::shared_ptr<SceneObject>> meshes;
    for (const char* name : {"a", "b"}) {
        meshes.push_back(objectAt(name, {}, &root->transform()));
        meshes.back()->addComponent<engine::MeshRenderer>();
    }
    auto reveal = root->addComponent<ChildrenActive>();
    // Set after the component has already hidden the children, yet it governs the first reveal:
    // with the default of 3 nothing would be back after 1.25 s.
    reveal->Interval = 1;
    frames(25, 0.05f);  // 1.25 s: the first is back
    EXPECT_TRUE(meshes[0]->activeSelf());
    EXPECT_FALSE(meshes[1]->activeSelf());
    // Disabling shows the remaining children within the call itself, with no frame needed, and
    // empties the waiting list.
    reveal->setEnabled(false);
    EXPECT_TRUE(meshes[1]->activeSelf());
    EXPECT_TRUE(reveal->childrenList.empty());
    // Enabling collects the children afresh, so the one that had already been revealed is hidden
    // again too and the list is back to two.
    reveal->setEnabled(true);
    EXPECT_FALSE(meshes[0]->activeSelf());
    EXPECT_FALSE(meshes[1]->activeSelf());
    EXPECT_EQ(reveal->childrenList.size(), 2u);
}

// One call of the update callback: whether the target is missing, then whether it is in the area.
// The defaulted comparison lets whole vectors of reports be checked at once, which fixes both
// their number and their order.
struct Report {
    bool missing;
    bool inArea;
    bool operator==(const Report&) const = default;
};

// Builds root/arm/hand, with the hand at (2, 3, 0), and a finder on a separate object. Update
// reports are collected from the start, while find results are collected only through the delegate
// that a test passes to InitFindParams.
class FinderFixture : public FinderTest {
protected:
    void SetUp() override {
        FinderTest::SetUp();
        root = objectAt("root", {});
        auto arm = objectAt("arm", {}, &root->transform());
        hand = objectAt("hand", {2, 3, 0}, &arm->transform());
        finder = objectAt("finder", {})->addComponent<FindTransformListener>();
        finder->SetUpdateListen(delegateOf([this](const Values& p) {
            updates.push_back({p.at(0).asBool(), p.at(1).asBool()});
        }));
    }
    std::shared_ptr<FindTransformListener> finder;
    std::shared_ptr<SceneObject> root, hand;
    std::vector<std::pair<std::shared_ptr<Transform>, bool>> finds;
    std::vector<Report> updates;
    // A missing target arrives as a null object, which the cast keeps as a null pointer, so failed
    // finds are recorded as entries too.
    std::shared_ptr<OrnDelegate> findCall() {
        return delegateOf([this](const Values& p) {
            finds.emplace_back(std::dynamic_pointer_cast<Transform>(p.at(0).object()), p.at(1).asBool());
        });
    }
};

// The hand's x and y are tested against the area, whose first two numbers are its lower corner: x
// 2 is below 2.5 and y 3 is below 3.5, so those two cases are outside. An all-zero area means no
// limit and counts as inside. A target that is not found is reported as null and outside, whatever
// the area.
TEST_F(FinderFixture, RunFindReportsTheTransformAtThePathAndWhetherItIsInTheArea) {
    struct Case {
        const char* path;
        glm::vec4 area;
        bool found;
        bool inArea;
    };
    for (const Case c : {Case{"arm/hand", glm::vec4(0), true, true}, Case{"arm/hand", {1, 2, 3, 4}, true, true},
                         Case{"arm/hand", {2.5f, 0, 9, 9}, true, false}, Case{"arm/hand", {0, 3.5f, 9, 9}, true, false},
                         Case{"arm/foot", glm::vec4(0), false, false}, Case{"", glm::vec4(0), false, false}}) {
        SCOPED_TRACE(std::string(c.path) + " area.x " + std::to_string(c.area.x));
        finds.clear();
        // Setting the parameters marks the finder dirty again, so one finder can serve all the
        // cases with one search for each.
        finder->InitFindParams(root, c.path, findCall(), c.area);
        finder->RunFind(nullptr);
        finder->RunFind(nullptr);  // not dirty any more: no second search
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0].first.get(), c.found ? &hand->transform() : nullptr);
        EXPECT_EQ(finds[0].second, c.inArea);
    }
}

TEST_F(FinderFixture, AGivenTargetIsReportedWithoutASearch) {
    finder->InitFindParams(nullptr, "", findCall(), {0, 0, 1, 1});
    // The given transform replaces the search, so a null root and an empty path do no harm. The
    // area still applies: (2, 3) lies outside {0, 0, 1, 1}.
    finder->RunFind(hand->transformPtr());
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].first.get(), &hand->transform());
    EXPECT_FALSE(finds[0].second);
    EXPECT_EQ(finder->m_targetObj.lock().get(), &hand->transform());
}

TEST_F(FinderFixture, TheUpdateCallbackHearsMovesAndEveryFrameOfAMissingTarget) {
    finder->InitFindParams(root, "arm/hand", findCall(), {0, 0, 5, 5});
    finder->RunFind(nullptr);
    frames(3);  // reported once: the first late update sees it moved off the origin
    EXPECT_EQ(updates, (std::vector<Report>{{false, true}}));
    // x 7 is beyond the area's edge at 5, so the move is reported as outside. The second frame
    // adds nothing because the hand has not moved since.
    hand->transform().setPosition({7, 3, 0});
    frames(2);
    EXPECT_EQ(updates, (std::vector<Report>{{false, true}, {false, false}}));
    engine::destroyImmediate(hand);
    updates.clear();
    // Unlike a resting target, a missing one is reported again on each frame: three frames, three
    // reports.
    frames(3);
    EXPECT_EQ(updates, (std::vector<Report>(3, Report{true, false})));

    // A search that found nothing leads to the same repeated missing reports as a target destroyed
    // after it was found.
    finder->InitFindParams(root, "nowhere", findCall(), glm::vec4(0));
    finder->RunFind(nullptr);
    EXPECT_EQ(finds.back().first, nullptr);
    updates.clear();
    frames(2);
    EXPECT_EQ(updates, (std::vector<Report>(2, Report{true, false})));
    finder->SetUpdateListen(finder->m_updateCall);
    // Reset ends the repeated reports: the target was missing on every frame before, and now the
    // frames stay silent.
    finder->Reset();
    updates.clear();
    frames(2);
    EXPECT_TRUE(updates.empty());
}

TEST_F(BonesTest, TheBoneIndexIsByNameAndRefusesATwiceUsedName) {
    auto skeleton = objectAt("skeleton", {});
    std::vector<std::shared_ptr<Transform>> bones;
    for (const char* name : {"hip", "spine", "head"})
        bones.push_back(objectAt(name, {}, &skeleton->transform())->transformPtr());
    auto collector = skeleton->addComponent<BoneCollector>();
    collector->setBoneList(bones);
    ASSERT_EQ(collector->boneDic().size(), 3u);
    EXPECT_EQ(collector->boneDic().at("spine"), bones[1]);

    auto twice = bones;
    // This second spine hangs outside the skeleton, which makes no difference: names must be
    // unique within the list handed over, wherever the bones sit.
    twice.push_back(objectAt("spine", {})->transformPtr());
    EXPECT_THROW(collector->setBoneList(twice), std::invalid_argument);
    // A refused list changes nothing. The earlier three bones stay, and the index still leads to
    // the first spine.
    EXPECT_EQ(collector->boneList().size(), 3u);
    EXPECT_EQ(collector->boneDic().at("spine"), bones[1]);
}

TEST_F(BonesTest, ApplyToRendererDressesTheRendererAndReallocatesForAnotherSkeletonLength) {
    auto skeleton = objectAt("skeleton", {});
    std::vector<std::shared_ptr<Transform>> bones;
    for (const char* name : {"hip", "spine", "head"})
        bones.push_back(objectAt(name, {}, &skeleton->transform())->transformPtr());
    auto collector = skeleton->addComponent<BoneCollector>();
    collector->setBoneList(bones);
    auto smr = objectAt("body", {})->addComponent<engine::SkinnedMeshRenderer>();
    auto shared = engine::Material::create("skin", nullptr);
    smr->setSharedMaterials({shared});

    auto part = objectAt("part", {})->addComponent<ResourceContainer>();
    part->mesh = engine::Mesh::create("torso");
    // The order of these names decides the order of the renderer's bones, whatever order the
    // collector holds them in: head, hip becomes bones 2 and 0.
    part->skeleton = {"head", "hip"};
    part->ambient = {0.1f, 0.2f, 0.3f, 1};
    part->sky = {0, 0, 1, 1};
    // A null renderer or collector is answered with false, not with an exception.
    EXPECT_FALSE(part->ApplyToRenderer(nullptr, collector));
    EXPECT_FALSE(part->ApplyToRenderer(smr, std::shared_ptr<BoneCollector>()));
    ASSERT_TRUE(part->ApplyToRenderer(smr, collector));
    EXPECT_EQ(smr->bones, (std::vector<std::shared_ptr<Transform>>{bones[2], bones[0]}));
    EXPECT_EQ(smr->sharedMesh, part->mesh);
    const auto& own = *smr->materials().front();
    EXPECT_NE(&own, shared.get()) << "the renderer's own copy, not the shared material";
    // The part's colours go into the renderer's own material copy, under the shader property
    // names.
    EXPECT_EQ(own.color("_Ambient"), part->ambient);
    EXPECT_EQ(own.color("_Sky"), part->sky);
    // Going from two names to one must shrink the bone array that the part keeps between calls;
    // reusing the old length would leave a stale second entry.
    part->skeleton = {"spine"};
    ASSERT_TRUE(part->ApplyToRenderer(smr, collector));
    ASSERT_EQ(part->bones->size(), 1u);
    EXPECT_EQ(smr->bones, (std::vector<std::shared_ptr<Transform>>{bones[1]}));

    part->skeleton = {"tail"};
    // A name the collector does not know throws, and the renderer keeps the single bone from the
    // previous call.
    EXPECT_THROW(part->ApplyToRenderer(smr, collector), std::invalid_argument);
    EXPECT_EQ(smr->bones.size(), 1u);
}

}  // namespace
}  // namespace orn::scene
