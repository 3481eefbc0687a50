/*
 * Builds the interface parts that screens share, from canvases and bars to the scene-transition
 * cover, and wires each to its component. MakeScreenFramework runs the makers together and returns
 * pointers to the results, while each maker can also be called alone. Positions are in canvas
 * units from the anchor given last, with y growing downwards. Two helpers turn object names into
 * button captions and find buttons by name.
 */
#include "game/ui/framework/ScreenKit.h"

#include <cctype>

#include "engine/core/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/framework/ClickWiring.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/Palette.h"
#include "game/ui/framework/SaveNotice.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/UiMetrics.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

#include <memory>

namespace game {

ScreenFramework MakeScreenFramework(engine::World& world) {
    ScreenFramework ui;
    // The canvases come first because the bars are built as children of one of them.
    ui.bars = &engine::ui::makeCanvas(world, "BarsCanvas", kBarsCanvasOrder);
    ui.screens = &engine::ui::makeCanvas(world, "ScreensCanvas", kScreensCanvasOrder);
    ui.manager = &MakeScreenManager(world);
    ui.topBar = &MakeTopBar(*ui.bars);
    ui.bottomBar = &MakeBottomBar(*ui.bars);
    ui.transitioner = &MakeSceneTransitioner(world);
    ui.saveNotice = &MakeSaveNotice(world);
    return ui;
}

// The manager lists the world's screens once, in its onCreate, so a screen made after that has run
// is missing from its list.
GUIManager& MakeScreenManager(engine::World& world) {
    return world.createObject("GUIManager").addComponent<GUIManager>();
}

ZQSceneTransitioner& MakeSceneTransitioner(engine::World& world) {
    engine::SceneObject& canvas = engine::ui::makeCanvas(world, "SceneTransition", kTransitionCanvasOrder);
    engine::ui::Image& cover = engine::ui::makeBlocker(canvas, "Cover", {0.05f, 0.05f, 0.08f, 0.0f});
    // Starts transparent and open to taps; the clips below change both together.
    cover.raycastTarget = false;
    // The clips' setters keep this Ref, so a cover that has been destroyed is skipped rather than
    // written to.
    engine::Ref<engine::ui::Image> ref(&cover);
    // While covering, the cover takes every tap, so nothing of the scene being left is pressed;
    // the reveal of a new scene lets taps through at once.
    auto setAlpha = [ref](bool blocks) {
        // Returns the setter a clip channel calls with each alpha value; blocks is fixed when the
        // clip is built, so tap blocking follows the clip that is playing.
        return [ref, blocks](float a) {
            if (engine::ui::Image* i = ref.get()) {
                i->color.a = a;
                i->raycastTarget = blocks;
            }
        };
    };
    auto reveal = std::make_shared<engine::AnimationClip>(0.5f);
    reveal->channel(setAlpha(false), {{0.0f, 1.0f}, {0.5f, 0.0f}});
    auto coverClip = std::make_shared<engine::AnimationClip>(ZQSceneTransitioner::kCoverSeconds);
    // The cover is opaque at 0.6 seconds, a time written apart from kCoverSeconds. Change the two
    // together: a shorter clip would end before the old scene is fully hidden.
    coverClip->channel(setAlpha(true), {{0.0f, 0.0f}, {0.6f, 1.0f}});
    auto& animator = canvas.addComponent<engine::Animator>();
    animator.addTrigger(ZQSceneTransitioner::kStartTrigger);
    animator.addState("Reveal", reveal);
    animator.addState("Cover", coverClip);
    // Leads from any state, so a scene can be left even while its reveal is playing.
    animator.addTransitionFromAny("Cover").when(ZQSceneTransitioner::kStartTrigger);
    // Added after the animator, so that outside a scene batch it still finds it when created.
    return canvas.addComponent<ZQSceneTransitioner>();
}

TopBar& MakeTopBar(engine::SceneObject& canvas) {
    using namespace engine::ui;
    Image& strip = makeImage(canvas, "TopBar", palette::kBarStrip, {0, 0}, {0, uimetrics::kTopBarHeight}, {0, 0});
    Widget& w = *strip.object().getComponent<Widget>();
    // Anchored from the left to the right edge, so the strip is as wide as the canvas and its own
    // width of 0 adds nothing. The pivot's y of 0 hangs it from the top edge.
    w.setAnchors({0, 0}, {1, 0});
    w.pivot = {0.5f, 0.0f};
    engine::SceneObject& o = strip.object();
    TopBar& bar = o.addComponent<TopBar>();

    bar.text_topBarTitle = &makeText(o, "Text_Title", "", {0, 0}, {700, 90}, 52.0f);
    Button& back = makeButton(o, "Button_Back", "<", {70, 0}, {100, 100}, {0, 0.5f});
    bar.buttonBack = &back.object();
    Button& avatar = makeButton(o, "Button_Avatar", "", {190, 0}, {100, 100}, {0, 0.5f});
    bar.Image_AvatarButton = avatar.object().getComponent<Image>();
    bar.Image_AvatarButton->color = {1, 1, 1, 1};  // the portrait shows in its own colours
    // From here the x values are centres measured back from the right edge: the coins text spans
    // -740 to -480, the coin -471 to -419, the free-coins button -400 to -200 and Settings -190 to
    // -30. Widening one means moving those to its left.
    bar.text_coins = &makeText(o, "Text_Coins", "", {-610, 0}, {260, 80}, 44.0f, {1, 0.5f});
    // Right-aligned, so a longer number grows away from the coin beside it.
    bar.text_coins->alignment = TextAlign::Right;
    Image& coin = makeImage(o, "Image_Coin", {1.0f, 0.8f, 0.22f, 1.0f}, {-445, 0}, {52, 52}, {1, 0.5f});
    coin.picture = "ui/coin";
    coin.raycastTarget = false;
    // The free-coins button: a coin and the amount it grants, on the rewards' green.
    Button& free = makeButton(o, "Button_AddFreeCoins", "", {-300, 0}, {200, 90}, {1, 0.5f});
    free.object().getComponent<Image>()->color = {0.2f, 0.66f, 0.34f, 1.0f};
    Image& freeCoin = makeImage(free.object(), "Image_Coin", {1.0f, 0.8f, 0.22f, 1.0f}, {-62, 0}, {44, 44});
    freeCoin.picture = "ui/coin";
    freeCoin.raycastTarget = false;
    // Measured from the button's centre, the coin spans -84 to -40 and this box -46 to 94, so both
    // stay inside the button's 200 units.
    Text& freeText = makeText(free.object(), "Text_FreeCoins", "", {24, 0}, {140, 90}, 40.0f);
    bar.text_freeCurrencyReward = &freeText;
    Button& settings = makeButton(o, "Button_Settings", "Settings", {-110, 0}, {160, 90}, {1, 0.5f});
    if (auto* label = settings.object().findChild("Label"))
        if (auto* text = label->getComponent<Text>()) text->fontSize = 30.0f;  // one line in the button

    OnClick(back, bar, &TopBar::Button_BackClicked);
    OnClick(avatar, bar, &TopBar::Button_AvatarClicked);
    OnClick(free, bar, &TopBar::Button_AddFreeCoinsClicked);
    OnClick(settings, bar, &TopBar::Button_SettingsClicked);
    return bar;
}

BottomBar& MakeBottomBar(engine::SceneObject& canvas) {
    using namespace engine::ui;
    Image& strip = makeImage(canvas, "BottomBar", palette::kBarStrip, {0, 0}, {0, uimetrics::kBottomBarHeight}, {0, 1});
    Widget& w = *strip.object().getComponent<Widget>();
    // The top bar's layout mirrored: anchor and pivot y of 1 stand the strip on the bottom edge.
    w.setAnchors({0, 1}, {1, 1});
    w.pivot = {0.5f, 1.0f};
    engine::SceneObject& o = strip.object();
    BottomBar& bar = o.addComponent<BottomBar>();
    Button& settings = makeButton(o, "Button_BottomSettings", "Settings", {110, 0}, {180, 90}, {0, 0.5f});
    Button& more = makeButton(o, "Button_MoreGame", "More Games", {-150, 0}, {260, 90}, {1, 0.5f});
    OnClick(settings, bar, &BottomBar::Button_SettingsClicked);
    OnClick(more, bar, &BottomBar::Button_MoreGameClicked);
    return bar;
}

std::string ButtonLabel(const std::string& objectName) {
    // "Button_PlayNextLevel" reads "Play Next Level" on screen.
    std::string name = objectName.rfind("Button_", 0) == 0 ? objectName.substr(7) : objectName;
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_') c = ' ';
        // A capital starts a word only after a character that is not a capital, so "FAQPage" stays
        // whole and "2Players" reads "2 Players". The casts matter because isupper is undefined
        // for negative char values.
        bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                         !std::isupper(static_cast<unsigned char>(name[i - 1]));
        // An underscore has already become a space, so "Level_Two" gets one space, not two.
        if (wordStart && !label.empty() && label.back() != ' ') label += ' ';
        label += c;
    }
    return label;
}

engine::ui::Button* FindButton(engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* o = root.findInDescendants(name);
    // Null both when no object has the name and when the one found carries no Button, so callers
    // must check.
    return o ? o->getComponent<engine::ui::Button>() : nullptr;
}

}  // namespace game
