// Run with QT_FONT_DPI=120: the screen is at 120 dpi, and the panel says so and closes.

#include "QtFixture.h"

#include <string>
#include <vector>

class QtDpiTest : public QtFixture {};

TEST_F(QtDpiTest, GetDeviceCapsGivesTheScreensEffectiveDpi)
{
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 120);
}

TEST_F(QtDpiTest, PanelTellsTheUserAndCloses)
{
    std::vector<std::string> messages;
    const framework::MessageBoxHandler previous = framework::SetMessageBoxHandler([&messages](LPCTSTR text, UINT) {
        messages.emplace_back(text);
        return IDOK;
    });
    TestPanelDialog dialog;
    dialog.script = [](ScriptedDialog& d) { d.EndDialog(IDOK); };  // reached only if the window stayed
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    framework::SetMessageBoxHandler(previous);
    EXPECT_EQ(messages, std::vector<std::string>{TestPanelDialog::DPI_MESSAGE});
}
