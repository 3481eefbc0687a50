/*
 * Ties the game's actions to keys, with a separate slot of keys for each action and device.
 * Reading an action asks Input about the keys in its slots, so the game code need not know the
 * layout. As a system in the world it can also wait for the player's next key press and bind it,
 * leaving the result for takeCaptured. A slot can be packed into an int and restored from it.
 */
#include "engine/core/InputBindings.h"

#include "engine/core/Translator.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Each list must fit in one slot, since reset copies the keys without checking the count.
struct Default {
    Action action;
    std::initializer_list<Key> keyboard;
    std::initializer_list<Key> gamepad;
};

// The game's own layout. The left stick always steers and the menus' focus is the D-pad's; the
// keyboard has the mouse for the menus, so its menu directions start unbound, and Escape already
// pauses a level (P would read as the HUD's handbrake), so its pause does too.
const Default kDefaults[] = {
    {Action::SteerLeft, {Key::Left, Key::A}, {}},
    {Action::SteerRight, {Key::Right, Key::D}, {}},
    {Action::Throttle, {Key::Up, Key::W}, {Key::PadTriggerRight}},
    {Action::Brake, {Key::Down, Key::S}, {Key::PadTriggerLeft}},
    {Action::Handbrake, {Key::Space}, {Key::PadX}},
    {Action::Gear, {Key::R}, {Key::PadRightShoulder}},
    {Action::Camera, {Key::C}, {Key::PadY}},
    {Action::Pause, {}, {Key::PadStart}},
    {Action::Horn, {Key::H}, {Key::PadLeftShoulder}},
    {Action::MenuUp, {}, {Key::PadUp}},
    {Action::MenuDown, {}, {Key::PadDown}},
    {Action::MenuLeft, {}, {Key::PadLeft}},
    {Action::MenuRight, {}, {Key::PadRight}},
    {Action::Select, {Key::Enter}, {Key::PadA}},
    {Action::Back, {Key::Escape}, {Key::PadB}},
};

struct Names {
    const char* id;
    const char* shown;
};

// Indexed by the action's value, so the rows must stand in the order of the enum. The check below
// catches a missing row, not two rows swapped. The defaults name their action in each row and may
// stand in any order.
const Names kActionNames[] = {
    {"SteerLeft", N_("STEER LEFT")},
    {"SteerRight", N_("STEER RIGHT")},
    {"Throttle", N_("THROTTLE")},
    {"Brake", N_("BRAKE")},
    {"Handbrake", N_("HANDBRAKE")},
    {"Gear", N_("GEAR")},
    {"Camera", N_("CAMERA VIEW")},
    {"Pause", N_("PAUSE")},
    {"Horn", N_("HORN")},
    {"MenuUp", N_("MENU UP")},
    {"MenuDown", N_("MENU DOWN")},
    {"MenuLeft", N_("MENU LEFT")},
    {"MenuRight", N_("MENU RIGHT")},
    {"Select", N_("SELECT")},
    {"Back", N_("BACK")},
};
static_assert(std::size(kActionNames) == kActionCount);
static_assert(std::size(kDefaults) == kActionCount);

}  // namespace

InputBindings::InputBindings() { reset(); }

void InputBindings::reset() {
    for (const Default& d : kDefaults) {
        // Both slots are emptied first because the loops below append at count; without this a
        // second reset would add the defaults after the player's keys.
        clear(d.action, Device::Keyboard);
        clear(d.action, Device::Gamepad);
        for (Key k : d.keyboard) {
            Slot& s = slot(d.action, Device::Keyboard);
            s.keys[s.count++] = k;
        }
        for (Key k : d.gamepad) {
            Slot& s = slot(d.action, Device::Gamepad);
            s.keys[s.count++] = k;
        }
    }
}

// May be called repeatedly: a world that already has the service gets the same object back, so it
// is never added as a system twice by this call.
InputBindings& InputBindings::install(World& world) {
    if (auto* b = world.service<InputBindings>()) return *b;
    auto b = std::make_shared<InputBindings>();
    world.setService<InputBindings>(b);
    world.addSystem(*b);
    return *b;
}

const InputBindings& InputBindings::of(const World& world) {
    if (const auto* b = world.service<InputBindings>()) return *b;
    return defaults();
}

// Built once, on the first call, and shared by the worlds that have no bindings installed.
const InputBindings& InputBindings::defaults() {
    static const InputBindings kLayout;
    return kLayout;
}

// The span looks straight into the slot, so a later bind or decode changes the keys under it while
// its length stays as it was. Fetch it again after a change.
std::span<const Key> InputBindings::keys(Action action, Device device) const {
    const Slot& s = slot(action, device);
    return {s.keys.data(), s.count};
}

// Replaces the whole slot rather than adding to it: binding J to SteerLeft drops both Left and A
// on the keyboard.
void InputBindings::bind(Action action, Device device, Key key) {
    Slot& s = slot(action, device);
    s.keys[0] = key;
    s.count = 1;
}

void InputBindings::clear(Action action, Device device) { slot(action, device).count = 0; }

// Compares within one device only. Binding Horn to Space, for example, clashes with Handbrake, and
// both actions then report it; nothing here prevents or resolves the clash.
bool InputBindings::conflicting(Action action, Device device) const {
    for (Key k : keys(action, device))
        for (std::size_t other = 0; other < kActionCount; ++other) {
            if (other == static_cast<std::size_t>(action)) continue;
            const std::span<const Key> theirs = keys(static_cast<Action>(other), device);
            if (std::find(theirs.begin(), theirs.end(), k) != theirs.end()) return true;
        }
    return false;
}

bool InputBindings::held(const Input& in, Action action) const {
    for (Device d : {Device::Keyboard, Device::Gamepad})
        for (Key k : keys(action, d))
            if (in.keyHeld(k)) return true;
    return false;
}

bool InputBindings::pressed(const Input& in, Action action) const {
    for (Device d : {Device::Keyboard, Device::Gamepad})
        for (Key k : keys(action, d))
            if (in.keyPressed(k)) return true;
    return false;
}

// Gives the analogue pull of whichever triggers are bound to the action, the larger if both are,
// and 0 if none is.
float InputBindings::triggerPull(const Input& in, Action action) const {
    float pull = 0.0f;
    for (Key k : keys(action, Device::Gamepad)) {
        if (k == Key::PadTriggerLeft) pull = std::max(pull, in.axis(Axis::TriggerLeft));
        if (k == Key::PadTriggerRight) pull = std::max(pull, in.axis(Axis::TriggerRight));
    }
    return pull;
}

// Triggers are left out because Input also reports them as held keys past half way. Counted here,
// they would make amount jump to 1 in the middle of a pull.
bool InputBindings::keyHeld(const Input& in, Action action) const {
    for (Device d : {Device::Keyboard, Device::Gamepad})
        for (Key k : keys(action, d))
            if (!isTrigger(k) && in.keyHeld(k)) return true;
    return false;
}

// By default a right trigger pulled to 0.6 gives Throttle 0.6, while holding W gives 1 whatever
// the trigger does.
float InputBindings::amount(const Input& in, Action action) const {
    return std::max(keyHeld(in, action) ? 1.0f : 0.0f, triggerPull(in, action));
}

void InputBindings::beginCapture(Action action, Device device) {
    capture_ = Capture{action, device};
    // Drops a key from an earlier capture that nobody took, so it cannot pass for the result of
    // this one.
    captured_.reset();
}

std::optional<Action> InputBindings::captureAction() const {
    if (!capture_) return std::nullopt;
    return capture_->action;
}

std::optional<Device> InputBindings::captureDevice() const {
    if (!capture_) return std::nullopt;
    return capture_->device;
}

// Hands the key over once; the next call gives nothing until another capture succeeds. A capture
// that was called off also gives nothing.
std::optional<Key> InputBindings::takeCaptured() {
    std::optional<Key> k = captured_;
    captured_.reset();
    return k;
}

// Must run after Input::beginFrame, as it reads that frame's events. A pointer going down ends the
// capture before any key is looked at, and the key presses are then left for others.
void InputBindings::input(World& world) {
    if (!capture_) return;
    Input& in = world.input();
    for (const PointerEvent& e : in.pointerEvents())
        if (e.phase == PointerPhase::Down) {
            capture_.reset();
            return;
        }
    std::optional<Key> got;
    bool anyPressed = false, backOnTheOther = false;
    const std::span<const Key> back =
        keys(Action::Back, capture_->device == Device::Keyboard ? Device::Gamepad : Device::Keyboard);
    // Runs through all keys even after finding one, as the back test needs every press. If several
    // keys of the right device go down in one frame, the first in enum order wins.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        if (!in.keyPressed(k)) continue;
        anyPressed = true;
        if (!got && deviceOf(k) == capture_->device) got = k;
        backOnTheOther = backOnTheOther || std::find(back.begin(), back.end(), k) != back.end();
    }
    if (!anyPressed) return;
    // Otherwise the key being bound would also act in this frame: Escape, say, would be captured
    // and go back as well. This happens for the wrong device's keys too, and the capture then goes
    // on waiting unless the press was its back.
    in.consumeKeyPresses();
    // Waiting for a key, a player with only a pad in hand calls it off with the pad's back (and
    // the other way round); the device waited for can bind any key, its own back included.
    if (!got && backOnTheOther) capture_.reset();
    if (!got) return;
    bind(capture_->action, capture_->device, *got);
    captured_ = got;
    capture_.reset();
}

// One byte per key, lowest first, holding the key's value plus one so that zero can mean no key.
// The default SteerLeft keys Left (2) and A (5) give 3 + 6 * 256 = 1539, and an empty slot gives
// 0.
int InputBindings::encode(Action action, Device device) const {
    const Slot& s = slot(action, device);
    int code = 0;
    for (std::size_t i = 0; i < s.count; ++i) code |= (static_cast<int>(s.keys[i]) + 1) << (8 * i);
    return code;
}

void InputBindings::decode(Action action, Device device, int code) {
    // Filled on the side and copied only at the end, so a rejected code leaves no half-changed
    // slot.
    Slot decoded;
    for (std::size_t i = 0; i < kMaxKeys; ++i) {
        const int v = (code >> (8 * i)) & 0xff;
        // A zero byte ends the list, so code 0 restores an action with no keys.
        if (v == 0) break;
        const int key = v - 1;
        // A stored key this build does not know, or one of the other device, leaves the binding
        // as it was rather than binding something the player never chose.
        if (key >= static_cast<int>(Key::Count) || deviceOf(static_cast<Key>(key)) != device) return;
        decoded.keys[decoded.count++] = static_cast<Key>(key);
    }
    // A negative code, or one with bits beyond the last key's byte, was not made by encode and is
    // refused as well.
    if (code < 0 || (code >> (8 * kMaxKeys)) != 0) return;
    slot(action, device) = decoded;
}

// Gamepad keys lie in two runs of the enum, PadA to PadRight and PadLeftShoulder to the end. A
// keyboard key added after the second run would count as a gamepad key here, and decode would then
// refuse it for the keyboard.
Device InputBindings::deviceOf(Key key) {
    const auto v = static_cast<int>(key);
    if (v >= static_cast<int>(Key::PadA) && v <= static_cast<int>(Key::PadRight)) return Device::Gamepad;
    if (v >= static_cast<int>(Key::PadLeftShoulder)) return Device::Gamepad;
    return Device::Keyboard;
}

// The names follow the order of Key exactly; the assertion checks their number only, so a new key
// needs its name at the same place.
const char* InputBindings::keyName(Key key) {
    static const char* const kNames[] = {
        N_("UP"),        N_("DOWN"),       N_("LEFT"),        N_("RIGHT"),      N_("W"),           N_("A"),
        N_("S"),         N_("D"),          N_("SPACE"),       N_("ESC"),        N_("ENTER"),       N_("BACKSPACE"),
        N_("H"),         N_("E"),          N_("Q"),           N_("R"),          N_("P"),           N_("F"),
        N_("C"),         N_("PAD A"),      N_("PAD B"),       N_("PAD X"),      N_("PAD Y"),       N_("PAD START"),
        N_("PAD BACK"),  N_("D-PAD UP"),   N_("D-PAD DOWN"),  N_("D-PAD LEFT"), N_("D-PAD RIGHT"), N_("B"),
        N_("G"),         N_("I"),          N_("J"),           N_("K"),          N_("L"),           N_("M"),
        N_("N"),         N_("O"),          N_("T"),           N_("U"),          N_("V"),           N_("X"),
        N_("Y"),         N_("Z"),          N_("0"),           N_("1"),          N_("2"),           N_("3"),
        N_("4"),         N_("5"),          N_("6"),           N_("7"),          N_("8"),           N_("9"),
        N_("TAB"),       N_("LEFT SHIFT"), N_("RIGHT SHIFT"), N_("LEFT CTRL"),  N_("RIGHT CTRL"),  N_("LEFT ALT"),
        N_("RIGHT ALT"), N_("PAD LB"),     N_("PAD RB"),      N_("PAD L3"),     N_("PAD R3"),      N_("PAD LT"),
        N_("PAD RT"),
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kNames) ? kNames[i] : "?";
}

const char* InputBindings::actionName(Action action) {
    const auto i = static_cast<std::size_t>(action);
    return i < kActionCount ? kActionNames[i].shown : "?";
}

const char* InputBindings::actionId(Action action) {
    const auto i = static_cast<std::size_t>(action);
    return i < kActionCount ? kActionNames[i].id : "?";
}

}  // namespace engine
