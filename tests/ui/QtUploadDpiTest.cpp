// Run with QT_FONT_DPI=120: the main window refuses the screen and closes.

#include "QtFixture.h"
#include "RunWorld.h"

class QtUploadDpiTest : public QtFixture {};

TEST_F(QtUploadDpiTest, OtherThan96DpiIsRefusedAndTheWindowCloses)
{
    RunWorld world(FLASHING_DEVICE);
    ScriptedUploadDlg dialog;
    dialog.script = [](ScriptedUploadDlg& d) { d.EndDialog(IDOK); };  // reached only if the window stayed
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(world.Boxes(), std::vector<std::string>{DPI_REFUSAL_TEXT});
}
