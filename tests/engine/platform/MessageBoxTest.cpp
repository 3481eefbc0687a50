/*
 * Checks the scripted message box, which stands in for a real one and records what it was asked to
 * show. Answers come from script() beforehand or from press() afterwards, and in both cases the
 * callback waits for poll(), never running inside show().
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::MessageBoxService;
using engine::ScriptedMessageBox;

TEST(ScriptedMessageBox, RecordsTheBoxAndAnswersFromTheScriptOnlyInPoll) {
    ScriptedMessageBox boxes;
    boxes.script(0);
    // -99 marks a callback that has not run yet.
    int chosen = -99;
    boxes.show("Update App!", "A new version is available!", {"Update"}, [&](int b) { chosen = b; });
    EXPECT_EQ(chosen, -99) << "the choice came inside show()";
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].title, "Update App!");
    EXPECT_EQ(boxes.asked()[0].message, "A new version is available!");
    EXPECT_EQ(boxes.asked()[0].buttons, (std::vector<std::string>{"Update"}));
    // The script has already answered the box, so it counts as closed although its callback is
    // still due.
    EXPECT_FALSE(boxes.isOpen());
    boxes.poll();
    EXPECT_EQ(chosen, 0);
}

TEST(ScriptedMessageBox, UnscriptedBoxWaitsForAPress) {
    ScriptedMessageBox boxes;
    std::vector<int> choices;
    boxes.show("A", "first", {"Yes", "No"}, [&](int b) { choices.push_back(b); });
    // Adding 10 tells this box's answers apart from those of the first.
    boxes.show("B", "second", {}, [&](int b) { choices.push_back(10 + b); });
    EXPECT_EQ(boxes.asked()[1].buttons, (std::vector<std::string>{"OK"}));
    boxes.poll();
    EXPECT_TRUE(choices.empty());
    EXPECT_TRUE(boxes.isOpen());
    // Presses go to the oldest open box first: 1 answers "A", the next one answers "B".
    boxes.press(1);
    boxes.press(MessageBoxService::kNoButton);
    EXPECT_FALSE(boxes.isOpen());
    boxes.poll();
    EXPECT_EQ(choices, (std::vector<int>{1, 10 + MessageBoxService::kNoButton}));
}

TEST(ScriptedMessageBox, AnswerThatIsNotAButtonBecomesNoButton) {
    engine::log::Capture capture;
    ScriptedMessageBox boxes;
    // With one button the only valid index is 0.
    boxes.script(3);
    int chosen = -99;
    boxes.show("T", "M", {"Only"}, [&](int b) { chosen = b; });
    boxes.poll();
    EXPECT_EQ(chosen, MessageBoxService::kNoButton);
    EXPECT_TRUE(capture.contains("not a button"));
}

TEST(ScriptedMessageBox, BoxShownFromAChoiceIsAnsweredOnTheNextPoll) {
    ScriptedMessageBox boxes;
    boxes.script(0);
    boxes.script(0);
    int second = -99;
    boxes.show("first", "", {"Go"}, [&](int) { boxes.show("second", "", {"Go"}, [&](int b) { second = b; }); });
    // The first callback opens the second box during this poll; its scripted answer is ready but
    // must wait for the next one.
    boxes.poll();
    EXPECT_EQ(second, -99);
    boxes.poll();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(boxes.asked().size(), 2u);
}

}  // namespace
