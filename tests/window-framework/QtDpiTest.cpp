// Run with QT_FONT_DPI=120: Qt scales the display by 1.25, and windows keep 96-dpi units.

#include "QtFixture.h"

#include <QGuiApplication>
#include <QScreen>

class QtDpiTest : public QtFixture {};

TEST_F(QtDpiTest, GetDeviceCapsGivesTheWindowsUnitsOnAScaledDisplay)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.25);
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
}
