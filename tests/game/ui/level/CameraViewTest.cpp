// The three driving views in the real gameplay scene: switched by the HUD button, C and the pad's
// Y, remembered for the next level, and each where it belongs (behind, in the cab, high above).

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/gameplay/CameraFollow.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

using namespace game;
using leveltest::LevelRun;

namespace {

// The rig component sits on the parent of the driving camera, not on the camera itself. The lookup
// runs again on each call, so the first test can use this helper both before and after it loads
// the scene a second time; a kept reference would still point at the old scene's rig.
CameraRig& Rig(LevelRun& r) { return *r.run().drivingCamera->parent()->getComponent<CameraRig>(); }
// Reads what the player sees on the button rather than the rig's state. Button_Camera has to be
// active, so call this only once toHud has brought the HUD up.
std::string Label(LevelRun& r) {
    return engine::ui::findActiveControl(r.world(), "Button_Camera")->getComponentInChildren<engine::ui::Text>()->text;
}
// Holds the key for one frame and lets go, so that a later call is a fresh press and not a key
// still held. The two frames after it let the change settle before the caller reads the view.
void Press(LevelRun& r, engine::Key k) {
    r.world().input().setKey(k, true);
    r.frames(1);
    r.world().input().setKey(k, false);
    r.frames(2);
}
// Where the camera is in the truck's own frame (x right, y up, -z ahead).
glm::vec3 InTruck(LevelRun& r) {
    engine::SceneObject& truck = *r.run().vehicle;
    // Taking off the truck's position and then undoing its rotation makes the result independent
    // of heading: a camera ten units behind reads z = +10 whichever way the truck faces.
    return glm::inverse(truck.worldRotation()) * (r.run().drivingCamera->worldPosition() - truck.worldPosition());
}
bool CabDrawn(LevelRun& r) {
    // One enabled renderer is enough for true, so false means that none of the renderers found
    // under Cab is drawn.
    for (auto* m : r.run().vehicle->findChild("Cab")->getComponentsInChildren<engine::MeshRenderer>(true))
        if (m->enabled()) return true;
    return false;
}

}  // namespace

// The steps walk Chase, Cab, High, Chase, Cab. The third proves that the cycle wraps round, and
// the fourth leaves a view stored that differs from the starting one; without it the reload could
// not tell a remembered choice from the default.
TEST(CameraView, TheButtonCKeyAndPadYCycleTheViewsAndTheChoiceIsStored) {
    LevelRun r;
    r.toHud();
    EXPECT_EQ(Rig(r).view(), CameraView::Chase);
    EXPECT_EQ(Label(r), "Chase view");
    const struct {
        std::function<void()> press;
        CameraView then;
        const char* label;
    } steps[] = {
        {[&] { r.tap("Button_Camera"); }, CameraView::Cab, "Cab view"},
        {[&] { Press(r, engine::Key::C); }, CameraView::High, "High view"},
        {[&] { Press(r, engine::Key::PadY); }, CameraView::Chase, "Chase view"},
        {[&] { r.tap("Button_Camera"); }, CameraView::Cab, "Cab view"},
    };
    for (const auto& s : steps) {
        s.press();
        SCOPED_TRACE(s.label);
        EXPECT_EQ(Rig(r).view(), s.then);
        EXPECT_EQ(Label(r), s.label);
        // The fallback -1 is what a key that was never written would read.
        EXPECT_EQ(r.prefs().getInt(kCameraViewKey, -1), static_cast<int>(s.then));
    }

    // The next level starts in the stored view.
    r.world().loadScene("GamePlay");
    r.frames(2);
    r.toHud();
    EXPECT_EQ(Rig(r).view(), CameraView::Cab);
    // The reload brings a new truck, and no switch of view happens on it, so its cab must be
    // hidden from the stored choice alone.
    EXPECT_FALSE(CabDrawn(r)) << "the new truck's cab is drawn round the driver's eye";
}

TEST(CameraView, EachViewSitsWhereItBelongsAndLooksTheRightWay) {
    LevelRun r;
    r.toHud();
    // Up stays held until the end of the test, so all three views are measured on a truck under
    // throttle.
    r.world().input().setKey(engine::Key::Up, true);
    r.seconds(2.0f);
    engine::SceneObject& truck = *r.run().vehicle;
    engine::SceneObject& cam = *r.run().drivingCamera;
    const glm::vec3 chase = InTruck(r);
    EXPECT_GT(chase.z, 10.0f) << "the chase view is behind the truck";
    EXPECT_TRUE(CabDrawn(r));

    Rig(r).setView(CameraView::Cab);
    r.frames(2);
    const glm::vec3 seat = InTruck(r);
    EXPECT_LT(seat.z, 0.0f) << "the cab view is in the front half, in the cab";
    EXPECT_LT(std::fabs(seat.x), 1.2f);
    EXPECT_GT(seat.y, 1.5f);
    // A dot product of 0.97 allows about 14 degrees between the two directions; the 0.95 used for
    // the high view allows about 18.
    EXPECT_GT(glm::dot(cam.forward(), truck.forward()), 0.97f) << "the driver looks where the truck points";
    EXPECT_FALSE(CabDrawn(r));
    EXPECT_TRUE(Rig(r).dashboard->activeInHierarchy());
    // Only what is drawn changes: the cab's colliders still work.
    for (auto* c : truck.findChild("Cab")->getComponentsInChildren<engine::Collider>(true)) EXPECT_TRUE(c->enabled());

    Rig(r).setView(CameraView::High);
    // Thirty frames, against two for the cab, leave the camera time to reach its height before it
    // is measured.
    r.frames(30);
    const glm::vec3 high = InTruck(r);
    EXPECT_GT(high.y, 15.0f) << "the high view is high above the truck";
    // Only x and z count here, the distance sideways. Less than 12 beside and more than 15 above
    // puts the camera over 51 degrees up from the truck.
    EXPECT_LT(glm::length(glm::vec2(high.x, high.z)), 12.0f);
    const glm::vec3 toTruck = glm::normalize(truck.worldPosition() - cam.worldPosition());
    EXPECT_GT(glm::dot(cam.forward(), toTruck), 0.95f) << "it looks down at the truck";
    EXPECT_TRUE(CabDrawn(r));
    EXPECT_FALSE(Rig(r).dashboard->activeInHierarchy());
    r.world().input().setKey(engine::Key::Up, false);
}

namespace {

// How far a part is turned about its own z axis (anticlockwise seen from +z), in degrees, from
// the pose `rest`.
float TurnAboutZ(const engine::SceneObject& part, glm::quat rest = glm::quat(1, 0, 0, 0)) {
    // Removing the rest pose leaves only the turn since then. For a turn about z, q.z is the sine
    // and q.w the cosine of half the angle, hence the doubling: at 90 degrees both are 0.707,
    // atan2 gives 45, and the result is 90.
    const glm::quat q = glm::inverse(rest) * part.transform().rotation;
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

}  // namespace

TEST(CameraView, TheCabsSteeringWheelTurnsWithTheSteeringAndTheNeedleWithTheSpeed) {
    LevelRun r;
    r.toHud();
    r.tap("Button_Camera");
    ASSERT_EQ(Rig(r).view(), CameraView::Cab);
    engine::SceneObject* wheel = r.world().find("SteeringWheel");
    engine::SceneObject* needle = r.world().find("SpeedNeedle");
    ASSERT_TRUE(wheel && needle);
    ASSERT_TRUE(wheel->activeInHierarchy());
    // The modelled wheel, not the stand-in box of a missing model.
    const auto parts = wheel->getComponents<engine::MeshRenderer>();
    ASSERT_FALSE(parts.empty());
    for (const auto* m : parts) EXPECT_NE(m->color, engine::kStandInColor);
    // The wheel's rest pose is tilted, so its turn is measured from wheelTilt; the needle is
    // measured from the identity default.
    const glm::quat rest = wheel->parent()->getComponent<CabInstruments>()->wheelTilt;
    EXPECT_NEAR(TurnAboutZ(*wheel, rest), 0.0f, 1.0f) << "straight ahead, the wheel stands straight";
    EXPECT_NEAR(TurnAboutZ(*needle), 135.0f, 2.0f) << "standing, the needle rests at the scale's start";

    auto& in = r.world().input();
    in.setKey(engine::Key::Right, true);
    r.seconds(0.5f);
    in.setKey(engine::Key::Right, false);
    EXPECT_LT(TurnAboutZ(*wheel, rest), -60.0f) << "steering right turns the wheel clockwise to the driver";
    // Left is held twice as long as right was, because the wheel must first come back through the
    // middle before it can pass 60 degrees on the other side.
    in.setKey(engine::Key::Left, true);
    r.seconds(1.0f);
    in.setKey(engine::Key::Left, false);
    EXPECT_GT(TurnAboutZ(*wheel, rest), 60.0f) << "and steering left anticlockwise";

    in.setKey(engine::Key::Up, true);
    r.seconds(3.0f);
    in.setKey(engine::Key::Up, false);
    // Read with no frame run since the last step, so the speed and the needle belong to the same
    // moment.
    const float kmh = r.run().vehicle->getComponent<engine::VehiclePhysics>()->speedKmh();
    ASSERT_GT(kmh, 10.0f);
    EXPECT_NEAR(TurnAboutZ(*needle), CabInstruments::NeedleAngle(kmh), 3.0f);
    // The needle's angle falls as the speed rises. The limit is the start angle less the share of
    // a 270 degree sweep that 10 km/h takes up, worked out here without NeedleAngle, and it relies
    // on the speed having been asserted above 10.
    EXPECT_LT(TurnAboutZ(*needle), 135.0f - 270.0f * 10.0f / CabInstruments::kScaleTopKmh)
        << "driving, the needle has moved up the scale";
}
