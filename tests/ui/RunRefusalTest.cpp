// A build that carries the test image, at a Pelmark on the system's own host: one box, nothing
// sent, no run counted, and the next click works.

#include "RunWorld.h"

#include "FirmwareImage.h"
#include "HeadlessFixture.h"
#include "Resources.h"
#include "RunControl.h"
#include "SystemPelmark.h"

#include <optional>

namespace {

void ClickStartAndAnswerTheBox(RunWorld& world, CUploadDlg& dialog)
{
    world.boxHold.Arm();
    framework::headless::Click(dialog.m_hWnd, CentreOf(START_SWITCH_RECT));
    ASSERT_TRUE(world.boxHold.WaitUntilHeld());
    world.boxHold.Release();
    while (dialog.RunControl().IsBusy())
        std::this_thread::yield();
}

}  // namespace

TEST(RunRefusal, TestImageBuildRefusesAPelmarkOnTheSystemHostThenRunsASimulatedOne)
{
    ASSERT_TRUE(g_FirmwareIsTestImage);
    framework::ScopedResourceModule resources{g_ProgramResources};
    framework::headless::HeadlessBackend backend;
    RunWorld world(FLASHING_DEVICE);
    std::optional<SystemPelmark> pelmark(std::in_place);
    ScriptedUploadDlg dialog;
    dialog.script = [&](ScriptedUploadDlg& d) {
        ClickStartAndAnswerTheBox(world, d);
        EXPECT_EQ(pelmark->BytesWritten(), 0u);
        EXPECT_EQ(d.RunControl().Tallies(), RunTallies{}) << "no run counted";

        pelmark.reset();
        ClickStartAndAnswerTheBox(world, d);
        framework::headless::PressKey(d.m_hWnd, VK_ESCAPE);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(world.Boxes(), (std::vector<std::string>{RUN_TEST_IMAGE_REFUSED_TEXT, RUN_SUCCEEDED_TEXT}));
    EXPECT_EQ(dialog.RunControl().Tallies().succeeded, 1);
    EXPECT_TRUE(world.Host().Device(0).Model().Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE}));
}
