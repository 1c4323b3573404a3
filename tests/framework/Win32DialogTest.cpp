// The native backend's dialogs: the template built in memory from the framework's data, made by the
// real CreateDialogIndirectParam, comes out at the framework's pixel geometry, with each template
// item's control at its rectangle.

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

class Win32DialogTest : public ::testing::Test {
protected:
    // Built before m_backend and destroyed after it, so the resource scope encloses the backend's
    // whole life.
    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::win32::Win32Backend m_backend;
};

TEST_F(Win32DialogTest, NativeDialogTakesTheFrameworkGeometry)
{
    ASSERT_TRUE(m_backend.Started());
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    // Runs while DoModal has the dialog up, the time in which the dialog and its controls have
    // native windows to measure.
    dialog.script = [](ScriptedDialog& self) {
        const native::Window window = NativeOf(self.m_hWnd);
        ASSERT_NE(window, nullptr);
        const native::Rect client = native::ClientRect(window);
        EXPECT_EQ(client.right - client.left, MAIN_CLIENT_WIDTH);
        EXPECT_EQ(client.bottom - client.top, MAIN_CLIENT_HEIGHT);
        for (const framework::DialogItemTemplate& item : UPLOAD_DIALOG_TEMPLATE.items) {
            // Names the template item in a failure; the checks below are the same for each one.
            SCOPED_TRACE(item.id);
            const HWND control = ::GetDlgItem(self.m_hWnd, item.id);
            ASSERT_NE(control, nullptr);
            const native::Window nativeControl = NativeOf(control);
            ASSERT_NE(nativeControl, nullptr);
            EXPECT_EQ(native::ControlId(nativeControl), item.id);
            RECT expected{};
            {
                // Copies the rectangle under the control's mutex and lets go before the native
                // query, so no native call is made with the lock held.
                std::lock_guard lock(control->mutex);
                expected = control->rect;
            }
            // Measured relative to the parent, not the screen, so where the dialog happens to be
            // placed does not matter.
            const native::Rect actual = native::RectInParent(nativeControl);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right, expected.right);
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
        self.EndDialog(IDOK);
    };
    // IDOK comes from the script's last line, so this also shows that the script ran to its end.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
