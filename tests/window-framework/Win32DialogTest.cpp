// The native backend's dialogs: the template built in memory from the framework's data, made by the
// real CreateDialogIndirectParam, comes out at the framework's pixel geometry, with each template
// item's control at its rectangle, and keeps that layout in the display's pixels when the system
// tells it of another scale.

#include "NativePixels.h"
#include "ResourceTables.h"
#include "ScriptedDialog.h"
#include "Win32Backend.h"
#include "WindowManager.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using framework::win32::NativeOf;
namespace native = framework::win32::native;

constexpr LONG MAIN_CLIENT_WIDTH = 800;
constexpr LONG MAIN_CLIENT_HEIGHT = 431;
// 150 %: the main window then still fits the screen of the prefix's desktop.
constexpr int SCALED_DPI = 144;

// The native dialog and each of its controls where the framework's records say, in their units.
void ExpectTheFrameworkGeometry(ScriptedDialog& self)
{
    const native::Window window = NativeOf(self.m_hWnd);
    ASSERT_NE(window, nullptr);
    const native::Rect client = native::ClientRect(window);
    EXPECT_EQ(client.right - client.left, MAIN_CLIENT_WIDTH);
    EXPECT_EQ(client.bottom - client.top, MAIN_CLIENT_HEIGHT);
    for (const framework::DialogItemTemplate& item : UPLOAD_DIALOG_TEMPLATE.items) {
        SCOPED_TRACE(item.id);
        const HWND control = ::GetDlgItem(self.m_hWnd, item.id);
        ASSERT_NE(control, nullptr);
        const native::Window nativeControl = NativeOf(control);
        ASSERT_NE(nativeControl, nullptr);
        EXPECT_EQ(native::ControlId(nativeControl), item.id);
        RECT expected{};
        {
            std::lock_guard lock(control->mutex);
            expected = control->rect;
        }
        const native::Rect actual = native::RectInParent(nativeControl);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.right, expected.right);
        EXPECT_EQ(actual.bottom, expected.bottom);
    }
}

class Win32DialogTest : public ::testing::Test {
protected:
    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::win32::Win32Backend m_backend;
};

TEST_F(Win32DialogTest, NativeDialogTakesTheFrameworkGeometry)
{
    ASSERT_TRUE(m_backend.Started());
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    dialog.script = [](ScriptedDialog& self) {
        ExpectTheFrameworkGeometry(self);
        EXPECT_EQ(ClientPixels(NativeOf(self.m_hWnd)), (PixelSize{MAIN_CLIENT_WIDTH, MAIN_CLIENT_HEIGHT}));
        self.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Wine sends no WM_DPICHANGED of its own: the message is sent as Windows would on a move to a
// display at 150 %, where the art is the larger drawing resized.
TEST_F(Win32DialogTest, ChangeOfTheDisplaysScaleKeepsTheLayoutAndDrawsTheArtForIt)
{
    ASSERT_TRUE(m_backend.Started());
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    dialog.script = [](ScriptedDialog& self) {
        const native::Window window = NativeOf(self.m_hWnd);
        const native::Window panel = NativeOf(::GetDlgItem(self.m_hWnd, IDC_PANEL_PICTURE));
        EXPECT_EQ(StaticBitmapPixels(panel), (PixelSize{800, 429}));

        SendScaleChange(window, SCALED_DPI);
        EXPECT_EQ(ClientPixels(window), (PixelSize{1200, 647}));
        ExpectTheFrameworkGeometry(self);
        EXPECT_EQ(StaticBitmapPixels(panel), (PixelSize{1200, 644})) << "the panel for 150 %";
        EXPECT_EQ(native::ScreenDpi(true), 96) << "the window's units stay 96-dpi units";
        self.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
