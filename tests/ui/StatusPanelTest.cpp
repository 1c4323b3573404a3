/*
 * Drives StatusPanel::SetPanelState inside the dialog that UploadWorld runs, and judges it by
 * which child controls are visible and which events the world has seen. Passing PANEL_SENDING
 * while the panel is already sending is a tick of the running light, while a change of state swaps
 * the image and hides the LEDs. The tick count outlives a sending pass, so a test that counts
 * ticks first brings it to 0 with StartFreshSendingPass. Events are told apart by noting the
 * length of the world's log before a call and asking only for what came after it.
 */
#include "UploadWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The index is the LED's position along the light's path, which is what LitPositions returns, so
// the order here matters.
constexpr int kLedIds[PANEL_LED_COUNT] = {IDC_LED_0,  IDC_LED_1,  IDC_LED_2,  IDC_LED_3,  IDC_LED_4,
                                          IDC_LED_5,  IDC_LED_6,  IDC_LED_7,  IDC_LED_8,  IDC_LED_9,
                                          IDC_LED_10, IDC_LED_11, IDC_LED_12, IDC_LED_13, IDC_LED_14,
                                          IDC_LED_15, IDC_LED_16, IDC_LED_17, IDC_LED_18, IDC_LED_19};
constexpr int kImageIds[] = {IDC_LCD_IDLE, IDC_LCD_SENDING, IDC_LCD_BURNING, IDC_LCD_DONE};

// The positions of the LEDs that are visible now.
std::vector<int> LitPositions(CWnd& dialog)
{
    std::vector<int> lit;
    for (int position = 0; position < PANEL_LED_COUNT; ++position)
        if (dialog.GetDlgItem(kLedIds[position])->IsWindowVisible())
            lit.push_back(position);
    return lit;
}

std::vector<int> VisibleImages(CWnd& dialog)
{
    std::vector<int> visible;
    for (int id : kImageIds)
        if (dialog.GetDlgItem(id)->IsWindowVisible())
            visible.push_back(id);
    return visible;
}

// `since` is a log length taken earlier from SeenSince().size(), so repaints before that moment
// are not counted.
long Repaints(const UploadWorld& world, std::size_t since)
{
    const auto seen = world.SeenSince(since);
    return std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what == "repaint"; });
}

// Ticks until the LED moves on, so that the carried tick count is 0 again.
void TickUntilTheLedAdvances(PanelDialog& dialog)
{
    // The first call may only enter the state, which lights nothing; the second is then certainly
    // a tick, so `start` holds a lit LED. With a carried count of 3, the second call makes it 4
    // and three more ticks reach 7, where the LED moves and the count is 0.
    StatusPanel::SetPanelState(PANEL_SENDING);
    StatusPanel::SetPanelState(PANEL_SENDING);
    const std::vector<int> start = LitPositions(dialog);
    // One full step of ticks is enough from whatever count was carried in, and the bound keeps a
    // light that never moves from hanging the test.
    for (int tick = 0; tick < PANEL_TICKS_PER_STEP && LitPositions(dialog) == start; ++tick)
        StatusPanel::SetPanelState(PANEL_SENDING);
}

// A fresh pass of the sending state, with the tick count at 0.
void StartFreshSendingPass(PanelDialog& dialog)
{
    TickUntilTheLedAdvances(dialog);
    // Leaving the state and entering it again hides the LEDs and puts the light back before
    // position 0, while the count of 0 is kept.
    StatusPanel::SetPanelState(PANEL_BURNING);
    StatusPanel::SetPanelState(PANEL_SENDING);
}

}  // namespace

TEST(StatusPanel, IdleShowsOnlyItsImageAndARepeatedOrUnknownStateChangesNothing)
{
    UploadWorld world;
    world.Run([&](CFirmwareUploader&, PanelDialog& dialog) {
        EXPECT_THAT(VisibleImages(dialog), ElementsAre(IDC_LCD_IDLE));
        EXPECT_THAT(LitPositions(dialog), IsEmpty());

        const std::size_t before = world.SeenSince().size();
        StatusPanel::SetPanelState(PANEL_IDLE);
        StatusPanel::SetPanelState(PANEL_UNSET);
        StatusPanel::SetPanelState(4);
        EXPECT_THAT(world.SeenSince(before), IsEmpty()) << "no change and no repaint";

        StatusPanel::SetPanelState(PANEL_SENDING);
        // An unknown state must also leave a state other than idle alone, which the idle case
        // above cannot show.
        StatusPanel::SetPanelState(4);
        EXPECT_THAT(VisibleImages(dialog), ElementsAre(IDC_LCD_SENDING)) << "the state is kept";
    });
}

TEST(StatusPanel, EnteringSendingShowsItsImageWithEveryLedHiddenAndNoRepaint)
{
    UploadWorld world;
    world.Run([&](CFirmwareUploader&, PanelDialog& dialog) {
        const std::size_t before = world.SeenSince().size();
        StatusPanel::SetPanelState(PANEL_SENDING);
        EXPECT_THAT(VisibleImages(dialog), ElementsAre(IDC_LCD_SENDING));
        EXPECT_THAT(LitPositions(dialog), IsEmpty());
        EXPECT_EQ(Repaints(world, before), 0);
    });
}

TEST(StatusPanel, TheRunningLightMovesOnEverySeventhTickAndWrapsAfterTwenty)
{
    UploadWorld world;
    world.Run([&](CFirmwareUploader&, PanelDialog& dialog) {
        StartFreshSendingPass(dialog);
        std::vector<int> shown;  // the lit position after each tick, from tick 1
        // One whole lap: 20 LEDs of 7 ticks each. Position 19 is reached at tick 19 * 7 = 133 and
        // held up to tick 139, and tick 140 wraps to 0.
        for (int tick = 1; tick <= 140; ++tick) {
            const std::size_t before = world.SeenSince().size();
            StatusPanel::SetPanelState(PANEL_SENDING);
            const std::vector<int> lit = LitPositions(dialog);
            // An assertion that ends the script here, because lit[0] below needs an element.
            ASSERT_EQ(lit.size(), 1u) << "tick " << tick;
            ASSERT_EQ(Repaints(world, before), 1) << "tick " << tick;
            shown.push_back(lit[0]);
        }
        EXPECT_THAT(std::vector<int>(shown.begin(), shown.begin() + 6), ::testing::Each(0));
        EXPECT_EQ(shown[7 - 1], 1);
        EXPECT_EQ(shown[133 - 1], 19);
        EXPECT_EQ(shown[139 - 1], 19);
        EXPECT_EQ(shown[140 - 1], 0);
        EXPECT_THAT(VisibleImages(dialog), ElementsAre(IDC_LCD_SENDING)) << "ticks leave the state";
    });
}

TEST(StatusPanel, ANewSendingPassCarriesTheTickCountOfTheLastOne)
{
    UploadWorld world;
    world.Run([&](CFirmwareUploader&, PanelDialog& dialog) {
        StartFreshSendingPass(dialog);
        // Six ticks leave the count one short of a step, with the light still at position 0.
        for (int tick = 0; tick < 6; ++tick)
            StatusPanel::SetPanelState(PANEL_SENDING);
        StatusPanel::SetPanelState(PANEL_DONE);
        StatusPanel::SetPanelState(PANEL_SENDING);
        EXPECT_THAT(LitPositions(dialog), IsEmpty());
        // This is the seventh tick of the count, so the light goes from 0 straight to 1 without
        // showing position 0 first.
        StatusPanel::SetPanelState(PANEL_SENDING);
        EXPECT_THAT(LitPositions(dialog), ElementsAre(1)) << "the first tick of the pass already advances";
    });
}

TEST(StatusPanel, BurningAndDoneAreEnteredAgainEvenWhenAlreadyShown)
{
    UploadWorld world;
    world.Run([&](CFirmwareUploader&, PanelDialog& dialog) {
        for (const std::int32_t state : {PANEL_BURNING, PANEL_DONE}) {
            StatusPanel::SetPanelState(state);
            // Light an LED behind the panel's back, as a stale tick would have left it.
            dialog.GetDlgItem(IDC_LED_5)->ShowWindow(SW_SHOW);
            // Taken after the LED was lit by hand, so that only the events of the repeated state
            // are counted.
            const std::size_t before = world.SeenSince().size();
            StatusPanel::SetPanelState(state);
            EXPECT_THAT(LitPositions(dialog), IsEmpty()) << state;
            EXPECT_THAT(VisibleImages(dialog), ElementsAre(state == PANEL_BURNING ? IDC_LCD_BURNING : IDC_LCD_DONE));
            EXPECT_EQ(Repaints(world, before), 1) << state;

            // Leaves the panel sending, so the next state in the loop starts from a real change.
            StatusPanel::SetPanelState(PANEL_SENDING);
            EXPECT_THAT(VisibleImages(dialog), ElementsAre(IDC_LCD_SENDING)) << "sending is entered again";
        }
    });
}
