// The run control behind the Start switch, on the headless backend: one run at a time, each
// outcome's one box, a worker that cannot start, and a close during a run that waits for the run
// and its box.

#include "RunWorld.h"

#include "FirmwareImage.h"
#include "HeadlessFixture.h"
#include "HidHost.h"
#include "Resources.h"
#include "RunControl.h"

#include <algorithm>
#include <memory>
#include <span>

namespace {

using framework::headless::Click;
using framework::headless::ClickCloseBox;
using framework::headless::PressKey;

void ClickStart(CWnd& dialog) { Click(dialog.m_hWnd, CentreOf(START_SWITCH_RECT)); }

// One click on Start, its box answered, then Esc.
void OneRunThenEsc(RunWorld& world, ScriptedUploadDlg& dialog)
{
    world.boxHold.Arm();
    ClickStart(dialog);
    ASSERT_TRUE(world.boxHold.WaitUntilHeld());
    world.boxHold.Release();
    PressKey(dialog.m_hWnd, VK_ESCAPE);
}

RunTallies Now(const CUploadDlg& dialog) { return dialog.RunControl().Tallies(); }

std::span<const std::uint8_t> Image() { return {g_FirmwareImage, FIRMWARE_IMAGE_SIZE}; }

class RunControlTest : public ::testing::Test {
protected:
    // Declared before the backend, so the resources are in place when it is built and are
    // withdrawn only after it is gone.
    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::headless::HeadlessBackend m_backend;
};

TEST_F(RunControlTest, EachOutcomeShowsExactlyItsTextOnce)
{
    const struct {
        const char* script;
        const char* text;
        RunTallies tallies;
    } outcomes[] = {
        {FLASHING_DEVICE, RUN_SUCCEEDED_TEXT, {1, 1, 1, 0, 0}},
        {"wrong-status", RUN_TIMED_OUT_TEXT, {1, 1, 0, 0, 1}},
        {"absent", RUN_NOT_FOUND_TEXT, {1, 1, 0, 1, 0}},
    };
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.script);
        RunWorld world(outcome.script);
        ScriptedUploadDlg dialog;
        dialog.script = [&world](ScriptedUploadDlg& d) { OneRunThenEsc(world, d); };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(world.Boxes(), std::vector<std::string>{outcome.text});
        EXPECT_EQ(Now(dialog), outcome.tallies) << "kept after the box";
        EXPECT_FALSE(dialog.RunControl().IsBusy());
    }
}

// A Pelmark that is there but cannot be used: the box says so under its first line.
TEST_F(RunControlTest, NotFoundBoxTellsWhyAPelmarkThatIsThereCouldNotBeUsed)
{
    const struct {
        const char* name;
        const char* script;
        bool heldByAnotherUpload;
        const char* reason;
    } cases[] = {
        {"held", FLASHING_DEVICE, true, "is in use by another upload: let it end, then press Boost again"},
        {"short reports", "report-bytes=8", false, "has reports too short for an upload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world(c.script);
        std::unique_ptr<win32::HidConnection> other;
        if (c.heldByAnotherUpload) {
            other = win32::CurrentHidHost()->Open(world.Device(0).Path());
            ASSERT_TRUE(other && other->Claim());
        }
        ScriptedUploadDlg dialog;
        dialog.script = [&world](ScriptedUploadDlg& d) { OneRunThenEsc(world, d); };
        dialog.DoModal();
        const std::string expected = std::string(RUN_NOT_FOUND_TEXT) + "\nThe Pelmark at " + world.Device(0).Path() + " ";
        ASSERT_EQ(world.Boxes().size(), 1u);
        const std::string box = world.Boxes()[0];
        EXPECT_TRUE(box.starts_with(expected)) << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 1) << "one line of the reason";
        EXPECT_EQ(world.Device(0).Model().Log().size(), 0u) << "nothing sent";
    }
}

TEST_F(RunControlTest, SuccessTextIsEightLinesTheSecondAndSixthEmpty)
{
    const std::string text = RUN_SUCCEEDED_TEXT;
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty pieces: "a\n\nb" gives "a" (start 0, end 1), ""
    // (start 2, end 2) and "b" (start 3, end npos). For the last piece end - start is huge, and
    // substr cuts it to what is left of the text.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::vector<std::string> expected = {"Main update complete.... ", "", "Please wait for the device to",
                                               "restart by it self or display", "the message:", "", "Firmware updated",
                                               "Turn power off"};
    EXPECT_EQ(lines, expected);
}

TEST_F(RunControlTest, StartDuringARunOrWhileItsBoxIsOpenStartsNothing)
{
    RunWorld world(FLASHING_DEVICE);
    ScriptedUploadDlg dialog;
    dialog.script = [&world](ScriptedUploadDlg& d) {
        world.Clock().HoldAt(DuringMainSection(), world.clockHold);
        world.boxHold.Arm();
        ClickStart(d);
        ASSERT_TRUE(world.clockHold.WaitUntilHeld());
        const RunTallies running = Now(d);
        ClickStart(d);
        EXPECT_EQ(Now(d), running) << "during the run";
        world.clockHold.Release();

        ASSERT_TRUE(world.boxHold.WaitUntilHeld());
        const RunTallies reporting = Now(d);
        ClickStart(d);
        EXPECT_EQ(Now(d), reporting) << "while the box is open";
        EXPECT_EQ(world.WorkersStarted(), 1);
        world.boxHold.Release();
        PressKey(d.m_hWnd, VK_ESCAPE);
    };
    dialog.DoModal();
    EXPECT_EQ(world.Boxes(), std::vector<std::string>{RUN_SUCCEEDED_TEXT});
    EXPECT_TRUE(world.Host().Device(0).Model().Matches(Image())) << "the one run went on undisturbed";
}

TEST_F(RunControlTest, AfterTheBoxTheNextClickStartsANewRun)
{
    RunWorld world(FLASHING_DEVICE);
    ScriptedUploadDlg dialog;
    dialog.script = [&world](ScriptedUploadDlg& d) {
        for (int run = 1; run <= 2; ++run) {
            world.boxHold.Arm();
            ClickStart(d);
            ASSERT_TRUE(world.boxHold.WaitUntilHeld()) << "run " << run;
            world.boxHold.Release();
            // The worker is done once its box is answered; until then a click is ignored.
            while (d.RunControl().IsBusy())
                std::this_thread::yield();
        }
        PressKey(d.m_hWnd, VK_ESCAPE);
    };
    dialog.DoModal();
    EXPECT_EQ(world.WorkersStarted(), 2);
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{RUN_SUCCEEDED_TEXT, RUN_SUCCEEDED_TEXT}));
    EXPECT_EQ(Now(dialog), (RunTallies{1, 1, 1, 0, 0})) << "reset by the second run";
}

TEST_F(RunControlTest, WorkerThatCannotStartIsToldAndLaterStartsWork)
{
    RunWorld world("absent");
    ScriptedUploadDlg dialog;
    dialog.script = [&world](ScriptedUploadDlg& d) {
        world.refuseWorkers = true;
        ClickStart(d);
        EXPECT_FALSE(d.RunControl().IsBusy());
        EXPECT_EQ(world.Boxes(), std::vector<std::string>{RUN_NO_WORKER_TEXT});
        world.refuseWorkers = false;
        world.boxHold.Arm();
        ClickStart(d);
        ASSERT_TRUE(world.boxHold.WaitUntilHeld());
        world.boxHold.Release();
        PressKey(d.m_hWnd, VK_ESCAPE);
    };
    dialog.DoModal();
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{RUN_NO_WORKER_TEXT, RUN_NOT_FOUND_TEXT}));
}

// A close asked for while a run is at `point` (or its box is open, for no point), by each of the
// three ways: the window stays up until the run has shown its box, then closes by itself.
TEST_F(RunControlTest, CloseDuringARunWaitsForTheRunAndItsBox)
{
    const struct {
        const char* name;
        HoldingClock::Point point;
    } moments[] = {
        {"boot pause", DuringBootPause()},
        {"main section", DuringMainSection()},
        {"polling", DuringPolling()},
        {"box open", nullptr},
    };
    const struct {
        const char* name;
        std::function<void(CWnd&)> close;
        INT_PTR result;
    } closes[] = {
        {"Esc", [](CWnd& d) { PressKey(d.m_hWnd, VK_ESCAPE); }, IDCANCEL},
        {"close box", [](CWnd& d) { ClickCloseBox(d.m_hWnd); }, IDCANCEL},
        {"Exit switch", [](CWnd& d) { Click(d.m_hWnd, CentreOf(EXIT_SWITCH_RECT)); }, IDOK},
    };
    for (const auto& moment : moments) {
        for (const auto& close : closes) {
            SCOPED_TRACE(std::string(moment.name) + ", " + close.name);
            RunWorld world(FLASHING_DEVICE);
            ScriptedUploadDlg dialog;
            dialog.script = [&](ScriptedUploadDlg& d) {
                Hold& hold = moment.point ? world.clockHold : world.boxHold;
                if (moment.point)
                    world.Clock().HoldAt(moment.point, hold);
                else
                    hold.Arm();
                ClickStart(d);
                ASSERT_TRUE(hold.WaitUntilHeld());
                close.close(d);
                EXPECT_TRUE(d.IsWindowVisible()) << "still up while the run goes on";
                hold.Release();
            };
            EXPECT_EQ(dialog.DoModal(), close.result);
            EXPECT_FALSE(dialog.RunControl().IsBusy()) << "ended only after the box";
            EXPECT_EQ(world.Boxes(), std::vector<std::string>{RUN_SUCCEEDED_TEXT});
            EXPECT_TRUE(world.Host().Device(0).Model().Matches(Image()));
            EXPECT_TRUE(world.Host().Device(0).Model().Finished());
        }
    }
}

}  // namespace
