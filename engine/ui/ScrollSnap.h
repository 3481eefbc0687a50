#pragma once
// A horizontally paged scroll view that snaps to whole pages.
//
//   ScrollView (Widget, ScrollSnap)      the area that takes the swipes
//     Viewport (Widget, RectMask)        child 0: clips the pages
//       Content (Widget)                 child 0 of child 0: the pages go here
//         Page - 1, Page - 2, ...        each laid out over the whole viewport, side by side
//
// A swipe moves the pages with the finger; on release the view glides (in real time) to the
// nearest page, or on to the neighbouring page when the swipe went further than swipeFraction of a
// page. A swipe that starts on a button inside a page scrolls once it moves beyond a tap's reach,
// and that button is then not clicked.

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class ScrollSnap : public PointerTarget {
public:
    float snapSeconds = 0.25f;
    float swipeFraction = 0.15f;
    Event<int> onPageChanged;  // the page the view settles on, when it changes

    SceneObject* viewport() const;
    SceneObject* content() const;
    int pageCount() const;
    int currentPage() const { return page_; }
    // Glides (or jumps) to a page; out-of-range pages are clamped.
    void goToPage(int page, bool animate = true);
    float scrollOffset() const { return scroll_; }  // canvas units from the first page
    bool dragging() const { return dragging_; }

    bool wantsDrag() const override { return true; }
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;
    void pointerUp(const PointerData& p, bool over) override;
    void pointerCancel() override;

    void onUpdate() override;
    void onDisable() override;

private:
    float pageWidth() const;
    // Canvas units per unit of the content: the scales on the view and above it.
    float contentScale() const;
    void layout();
    void settle(int page);
    void setPage(int page);

    float scroll_ = 0.0f;
    bool dragging_ = false;
    float dragStartScroll_ = 0.0f;
    float dragStartX_ = 0.0f;
    int page_ = 0;
    // The glide towards a page.
    bool gliding_ = false;
    float glideFrom_ = 0.0f, glideTo_ = 0.0f, glideTime_ = 0.0f;
};

}  // namespace engine::ui
