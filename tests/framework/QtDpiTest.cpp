// Run with QT_FONT_DPI=120: the screen is at 120 dpi.

#include "QtFixture.h"

class QtDpiTest : public QtFixture {};

TEST_F(QtDpiTest, GetDeviceCapsGivesTheScreensEffectiveDpi)
{
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 120);
}
