#pragma once
// Pressing the UI by name, for tests and the autopilot. Every helper only queues pointer events
// at the control's on-screen position, exactly as a finger would; the next world.step() delivers
// them through the hit test. A control that is covered, inert or switched off is therefore not
// pressed, just as it would not be for the player.
//
//   engine::ui::tap(world, "Button_Play");
//   world.step(1.0f / 60.0f);

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

// The switched-on object of that name that carries a control (a button, a slider), or failing
// that any switched-on object of that name; null when there is none.
SceneObject* findActiveControl(World& world, const std::string& name);

// The window position of the centre of that object, or of the point at fractions across it.
std::optional<glm::vec2> screenPointOf(World& world, const std::string& name, glm::vec2 fraction = {0.5f, 0.5f});

// Whether a tap at the centre of that control would reach it now (it is the topmost thing there
// and accepts input).
bool wouldReach(World& world, const std::string& name);
// The same for one object, where several of the same name may be switched on.
bool wouldReach(World& world, SceneObject& control);

// Queue a tap (down and up), a press, a release or a drag at the named object. False (with a log
// line) when no switched-on object of that name exists; nothing is queued then.
bool tap(World& world, const std::string& name, int pointerId = 0);
void tap(World& world, SceneObject& control, int pointerId = 0);
bool press(World& world, const std::string& name, int pointerId = 0);
bool release(World& world, const std::string& name, int pointerId = 0);
// From and to are fractions across the object's rectangle; `moves` intermediate positions.
bool drag(World& world, const std::string& name, glm::vec2 from, glm::vec2 to, int moves = 4, int pointerId = 0);

// The same at window positions.
void tapAt(World& world, glm::vec2 position, int pointerId = 0);
void pressAt(World& world, glm::vec2 position, int pointerId = 0);
void moveTo(World& world, glm::vec2 position, int pointerId = 0);
void releaseAt(World& world, glm::vec2 position, int pointerId = 0);

}  // namespace engine::ui
