#pragma once
// The main menu, the hub of the menu scene: play (into the garage), quit, and the store pages of
// the publisher's other titles. The top bar shows no back button while it is open: Back here
// would quit the game.
//
// The add-coins button is a developer aid: the scene shows it only when the game runs with the
// developer option, and the handler refuses to pay otherwise.

#include "game/ui/menu/MenuScreen.h"

namespace game {

class Screen_Main : public MenuScreen {
public:
    static constexpr int kDummyCoins = 100000;

    void Show() override;

    void Button_PlayClicked();
    void ExitButtonClick();
    void Button_CrossPromo1Clicked();
    void Button_CrossPromo2Clicked();
    void Button_CrossPromoClicked();
    void Button_DummyAddCoins();

    void onEnable() override;
    void onDisable() override;
};

// A promotion button for one other title: opens the store page of its package.
class Screen_CrossPromo : public engine::Component {
public:
    std::string android_PackageName;

    void Button_CrossPromoClicked();
};

}  // namespace game
