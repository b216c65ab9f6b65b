/*
 * Checks how text draw notifications reach a table of two hooks, one for a whole text and one for
 * a single line. Both hooks append to one shared global list, which the tests read back to see
 * which entry ran and with what. The fixture empties that list and installs its table before each
 * test, then puts the earlier table back.
 */
#include "foundation/TextDrawObserver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tdm::foundation {
namespace {

// entry tells which hook ran, 0 for the outer one and 1 for the line one. The text is an owned
// copy, because the view handed to a hook need not outlive the call.
struct Heard {
    int entry;
    std::int32_t x;
    std::int32_t y;
    std::u16string text;
};

std::vector<Heard> g_heard;

void HearOuter(const void*, std::int32_t x, std::int32_t y, std::u16string_view text) {
    g_heard.push_back({0, x, y, std::u16string(text)});
}

void HearLine(const void*, std::int32_t x, std::int32_t y, std::u16string_view text) {
    g_heard.push_back({1, x, y, std::u16string(text)});
}

// The way the GUI's text layout draws a wrapped text.
void DrawWrapped(std::u16string_view text, const std::vector<std::u16string>& lines) {
    NotifyTextDrawOuter(nullptr, 3, 4, text);
    // From here to the end of the function this thread's line draws count as part of the text
    // announced above, so they are not reported.
    NestedTextDrawScope nested;
    std::int32_t y = 4;
    for (const std::u16string& line : lines) {
        NotifyTextDraw(nullptr, 3, y, line);
        y += 10;
    }
}

class TextDrawObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetTextDrawHooks();
        g_heard.clear();
        SetTextDrawHooks(&hooks_);
    }
    void TearDown() override { SetTextDrawHooks(previous_); }

    TextDrawHooks hooks_{&HearOuter, &HearLine};
    const TextDrawHooks* previous_ = nullptr;
};

TEST_F(TextDrawObserverTest, WrappedDrawReportsOnceToOuterAndItsLinesNever) {
    DrawWrapped(u"one two three", {u"one", u"two", u"three"});
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].entry, 0);
    EXPECT_EQ(g_heard[0].text, u"one two three");

    // After the wrapped draw, single-line draws are heard again.
    NotifyTextDraw(nullptr, 7, 8, u"after");
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].entry, 1);
    EXPECT_EQ(g_heard[1].x, 7);
    EXPECT_EQ(g_heard[1].y, 8);
    EXPECT_EQ(g_heard[1].text, u"after");
}

TEST_F(TextDrawObserverTest, NestingEndsWhenTheDrawThrows) {
    EXPECT_THROW(
        {
            NestedTextDrawScope nested;
            throw std::runtime_error("glyph missing");
        },
        std::runtime_error);
    // Unwinding has destroyed the scope, so the depth is back at zero. Had it stayed raised, this
    // draw would be silent and the list empty.
    NotifyTextDraw(nullptr, 0, 0, u"x");
    EXPECT_EQ(g_heard.size(), 1u);
}

TEST_F(TextDrawObserverTest, NestingDepthBelongsToTheDrawingThread) {
    NestedTextDrawScope nested;
    // The join comes before the next draw because the list has no lock of its own.
    std::thread([] { NotifyTextDraw(nullptr, 1, 1, u"other thread"); }).join();
    NotifyTextDraw(nullptr, 1, 1, u"inside");
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].text, u"other thread");
}

TEST_F(TextDrawObserverTest, MissingTableOrEntryIsSilent) {
    const TextDrawHooks outer_only{&HearOuter, nullptr};
    SetTextDrawHooks(&outer_only);
    EXPECT_EQ(GetTextDrawHooks(), &outer_only);
    NotifyTextDraw(nullptr, 0, 0, u"line");
    NotifyTextDrawOuter(nullptr, 0, 0, u"outer");
    // Of the four notifications only the first outer one is heard: the line entry is null, and
    // later the whole table is.
    SetTextDrawHooks(nullptr);
    NotifyTextDraw(nullptr, 0, 0, u"line");
    NotifyTextDrawOuter(nullptr, 0, 0, u"outer");
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].text, u"outer");
}

}  // namespace
}  // namespace tdm::foundation
