// The main window driven headless, through the same input path as on screen: ending it, the
// bitmap switches, tooltips, the system menu with the About box, its icons and title, the icon
// painted while minimised, the 96-dpi check.

#include "RunWorld.h"

#include "AboutDlg.h"
#include "HeadlessFixture.h"
#include "RunControl.h"
#include "WindowManager.h"
#include "resource.h"

#include <functional>

using namespace framework::headless;

namespace {

// Points in the window's client pixels. ON_PICTURE is clear of the switches and the status images,
// and ON_STATUS_IMAGE falls inside the images' common place.
constexpr POINT ON_PICTURE = {100, 100};
constexpr POINT ON_STATUS_IMAGE = {300, 150};
constexpr POINT OUTSIDE_EXIT = {600, 20};

// The program's icon: a shared resource, the same handle each time.
HICON ProgramIcon() { return ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)); }

// The result of GetDlgItem is dereferenced unchecked, so the id must be that of a control the
// dialog already has.
CWnd& Control(CWnd& dialog, int id) { return *dialog.GetDlgItem(id); }

}  // namespace

// Runs one main window per test with a script inside its modal loop. The members are built in the
// order m_world, m_app, m_dialog and destroyed in reverse, so the world outlasts the window that
// uses it. Tests that need several endings build their own dialogs instead of using m_dialog.
class UploadDlgTest : public HeadlessFixture {
protected:
    UploadDlgTest() { m_app.m_pMainWnd = &m_dialog; }

    // Blocks until the dialog ends, so a script has to end it itself, mostly with Esc as its last
    // step. The value returned is the code the dialog ended with.
    INT_PTR Run(std::function<void(ScriptedUploadDlg&)> script)
    {
        m_dialog.script = std::move(script);
        return m_dialog.DoModal();
    }

    // Runs `script` inside the modal loop of the next box the main window opens.
    void InNextBox(std::function<void(HWND box)> script)
    {
        // Has to be called before the action that opens the box, since that action does not return
        // until the box is closed. The posted call waits in the queue until the box's own loop
        // takes it, and only then is the box looked up, because it does not exist yet at the time
        // of posting.
        framework::CurrentBackend().Post([this, script] { script(m_recorder.LastBoxWithOk()); });
    }

    RunWorld m_world{FLASHING_DEVICE};
    CWinApp m_app;
    ScriptedUploadDlg m_dialog;
};

TEST_F(UploadDlgTest, EndsAsTheKeysSwitchesAndCloseBoxSay)
{
    // The result and the number of OnOK calls together tell the routes apart: the Exit switch ends
    // with IDOK without passing through OnOK, while Enter reaches OnOK and leaves the window open,
    // so those rows need Esc to finish.
    const struct {
        const char* name;
        std::function<void(ScriptedUploadDlg&)> action;
        INT_PTR result;
        int okCalls;
    } endings[] = {
        {"Esc", [](ScriptedUploadDlg& d) { PressKey(d, VK_ESCAPE); }, IDCANCEL, 0},
        {"close box", [](ScriptedUploadDlg& d) { ClickCloseBox(d); }, IDCANCEL, 0},
        {"close request", [](ScriptedUploadDlg& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL, 0},
        {"Enter, then Esc", [](ScriptedUploadDlg& d) { PressKey(d, VK_RETURN); PressKey(d, VK_ESCAPE); }, IDCANCEL, 1},
        {"Exit switch", [](ScriptedUploadDlg& d) { Click(d, CentreOf(EXIT_SWITCH_RECT)); }, IDOK, 0},
        {"Space on the Exit switch",
         [](ScriptedUploadDlg& d) { Control(d, IDC_EXIT_BUTTON).SetFocus(); PressKey(d, VK_SPACE); }, IDOK, 0},
        {"Enter on the Exit switch, then Esc",
         [](ScriptedUploadDlg& d) {
             // If Enter pressed the focused switch, the dialog would end with IDOK and no OnOK
             // call; the row expects IDCANCEL and one call.
             Control(d, IDC_EXIT_BUTTON).SetFocus();
             PressKey(d, VK_RETURN);
             PressKey(d, VK_ESCAPE);
         },
         IDCANCEL, 1},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // A new dialog for each row, so the count of OnOK calls starts again from 0.
        CountingUploadDlg dialog;
        dialog.script = [&ending](ScriptedUploadDlg& d) { ending.action(d); };
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.m_okCalls, ending.okCalls);
    }
    EXPECT_EQ(m_world.WorkersStarted(), 0);
}

TEST_F(UploadDlgTest, KeyboardReachesBothSwitchesAndRingsTheFocusedOneOnceUsed)
{
    // Space on Start says so in the one box of a worker refused.
    m_world.refuseWorkers = true;
    const INT_PTR result = Run([this](ScriptedUploadDlg& d) {
        const HWND exit = Control(d, IDC_EXIT_BUTTON);
        const HWND start = Control(d, IDC_START_BUTTON);
        EXPECT_EQ(::GetFocus(), start) << "the window opens with the focus on Start";
        EXPECT_FALSE(framework::ShowsFocusRing(start)) << "no ring before a key is used";

        // There are just two stops, so Tab and Shift+Tab both alternate between them; each row
        // names the switch that must hold the focus after its key.
        const struct {
            const char* keys;
            bool shift;
            HWND focus;
        } steps[] = {{"Tab", false, exit}, {"Tab again", false, start}, {"Shift+Tab", true, exit}, {"Shift+Tab again", true, start}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.keys);
            PressKey(d, VK_TAB, step.shift);
            EXPECT_EQ(::GetFocus(), step.focus);
            EXPECT_TRUE(framework::ShowsFocusRing(step.focus));
            EXPECT_FALSE(framework::ShowsFocusRing(step.focus == exit ? start : exit));
        }
        // The steps end with the focus on Start, so an Enter that pressed the focused switch would
        // show up here as a box.
        PressKey(d, VK_RETURN);
        EXPECT_TRUE(m_world.Boxes().empty()) << "Enter presses nothing";
        PressKey(d, VK_SPACE);
        EXPECT_EQ(m_world.Boxes(), std::vector<std::string>{RUN_NO_WORKER_TEXT}) << "Space presses Start";
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(UploadDlgTest, SwitchShowsItsDownImageWhileHeldAndClicksOnReleaseInside)
{
    // A click on Start that reaches the window says so in the one box of a worker refused.
    m_world.refuseWorkers = true;
    const INT_PTR result = Run([](ScriptedUploadDlg& d) {
        const HWND exit = Control(d, IDC_EXIT_BUTTON);
        const HWND start = Control(d, IDC_START_BUTTON);
        PressMouse(d, CentreOf(EXIT_SWITCH_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(exit), UINT{IDB_EDIT_DOWN});
        // The button is still held while the pointer leaves, so the image must follow the pointer
        // and not only the button.
        MoveMouse(d, OUTSIDE_EXIT);
        EXPECT_EQ(framework::CurrentButtonImage(exit), UINT{IDB_EDIT_UP});
        ReleaseMouse(d, OUTSIDE_EXIT);
        // A click on Exit would have ended the dialog and destroyed its switch.
        EXPECT_TRUE(IsWindow(exit)) << "a release outside is no click";

        PressMouse(d, CentreOf(START_SWITCH_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(start), UINT{IDB_BOOST_DOWN});
        ReleaseMouse(d, CentreOf(START_SWITCH_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(start), UINT{IDB_BOOST_UP});
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The vector is compared whole, so a second click, or one caused by the press on Exit, would
    // add a box and fail here.
    EXPECT_EQ(m_world.Boxes(), std::vector<std::string>{RUN_NO_WORKER_TEXT}) << "one click on Start";
}

TEST_F(UploadDlgTest, DisabledSwitchPassesThePointerToTheWindow)
{
    const INT_PTR result = Run([this](ScriptedUploadDlg& d) {
        // A disabled child takes no mouse input, so both the move and the click below go to the
        // dialog behind it.
        Control(d, IDC_EXIT_BUTTON).EnableWindow(FALSE);
        MoveMouse(d, CentreOf(EXIT_SWITCH_RECT));
        EXPECT_EQ(m_recorder.ShownTip(), PANEL_TIP_TEXT) << "the pointer is over the window itself";
        Click(d, CentreOf(EXIT_SWITCH_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(Control(d, IDC_EXIT_BUTTON)), UINT{IDB_EDIT_UP}) << "its disabled image";
        PressKey(d, VK_ESCAPE);
    });
    // The Exit switch ends the window with IDOK, so IDCANCEL shows that Esc ended it.
    EXPECT_EQ(result, IDCANCEL) << "the click did not reach the switch";
}

TEST_F(UploadDlgTest, TooltipsShowTheToolUnderThePointer)
{
    Run([this](ScriptedUploadDlg& d) {
        // The points are visited in this order with one pointer, so each also checks that the tip
        // of the tool before it has gone. The last one is 5 pixels above the bottom of the
        // 431-pixel client area, at y = 426.
        const struct {
            POINT where;
            std::string shown;
        } placements[] = {
            {CentreOf(EXIT_SWITCH_RECT), EXIT_TIP_TEXT},
            {CentreOf(START_SWITCH_RECT), START_TIP_TEXT},
            {ON_PICTURE, PANEL_TIP_TEXT},
            {ON_STATUS_IMAGE, PANEL_TIP_TEXT},
            {{400, 431 - 5}, ""},  // the progress bar is a tool of no tip
        };
        for (const auto& placement : placements) {
            MoveMouse(d, placement.where);
            EXPECT_EQ(m_recorder.ShownTip(), placement.shown) << placement.where.x << ", " << placement.where.y;
        }
        // Brings the picture's tip up first; after the progress bar none is shown, and the click
        // would have nothing to hide.
        MoveMouse(d, ON_PICTURE);
        Click(d, ON_PICTURE);
        EXPECT_EQ(m_recorder.ShownTip(), "") << "a click hides the tip";
        // Five pixels to the right is still the same tool, so the move must not bring the tip
        // back.
        MoveMouse(d, {ON_PICTURE.x + 5, ON_PICTURE.y});
        EXPECT_EQ(m_recorder.ShownTip(), "") << "until the pointer leaves the tool";
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(UploadDlgTest, SystemMenuIsTheContextMenuAndOpensTheAboutBox)
{
    Run([this](ScriptedUploadDlg& d) {
        RightClick(d, ON_PICTURE);
        // Stops the script if no menu was recorded, since m_menu is read next.
        ASSERT_EQ(m_recorder.m_menuWindow, d.m_hWnd);
        const HMENU menu = m_recorder.m_menu;
        // The entries are compared by position, so their order counts too. A separator has id 0
        // and an empty text.
        const std::vector<std::pair<UINT, std::string>> expected = {
            {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"}, {SC_MINIMIZE, "Mi&nimize"},
            {SC_MAXIMIZE, "Ma&ximize"}, {0, ""}, {SC_CLOSE, "&Close\tAlt+F4"}, {0, ""},
            {IDM_ABOUTBOX, "&About OstrelUploadUtil..."},
        };
        ASSERT_EQ(::GetMenuItemCount(menu), static_cast<int>(expected.size()));
        for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
            char text[64];
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_EQ(::GetMenuItemID(menu, i), expected[i].first) << i;
            EXPECT_EQ(text, expected[i].second) << i;
        }
        // The window is neither minimised nor maximised here, so there is nothing to restore.
        EXPECT_TRUE(::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(::GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);

        // Cleared so that the next check cannot pass on the menu recorded above.
        m_recorder.m_menuWindow = nullptr;
        RightClick(d, CentreOf(EXIT_SWITCH_RECT));
        EXPECT_EQ(m_recorder.m_menuWindow, d.m_hWnd) << "a child passes the request to its window";

        HWND about = nullptr;
        // Queued before the command below, which returns only when the About box has closed. The
        // locals captured by reference are therefore still alive when this runs.
        InNextBox([&about, &d](HWND box) {
            about = box;
            // Leaves only this inner script when it fails; `about` is then still null, which the
            // check after the command reports as well.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(::GetParent(box), d.m_hWnd) << "the main window owns the About box";
            EXPECT_FALSE(d.IsWindowEnabled()) << "and cannot be used while it is open";
            PressKey(box, VK_RETURN);
        });
        // Sent and not posted, so the checks that follow run after the box has come and gone.
        d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
        EXPECT_NE(about, nullptr) << "the About box ran";
        EXPECT_FALSE(::IsWindow(about)) << "and Enter closed it";
        EXPECT_TRUE(d.IsWindowEnabled()) << "the owner is enabled again after the About box";

        d.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        EXPECT_TRUE(d.IsIconic());
        d.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        EXPECT_FALSE(d.IsIconic());
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(UploadDlgTest, AboutBoxEndsWithItsButtonEnterAndEsc)
{
    // The rectangle of the OK button is in the box's client pixels, 75 wide and 23 high, and the
    // click goes to its middle.
    const struct {
        const char* name;
        std::function<void(CWnd&)> action;
        INT_PTR result;
    } endings[] = {
        {"OK button", [](CWnd& about) { Click(about, CentreOf({267, 11, 342, 34})); }, IDOK},
        {"Enter", [](CWnd& about) { PressKey(about, VK_RETURN); }, IDOK},
        {"Esc", [](CWnd& about) { PressKey(about, VK_ESCAPE); }, IDCANCEL},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        Scripted<CAboutDlg> about;
        about.script = [&ending](Scripted<CAboutDlg>& box) { ending.action(box); };
        EXPECT_EQ(about.DoModal(), ending.result);
    }
}

TEST_F(UploadDlgTest, InitialStateIconsAndTitle)
{
    Run([](ScriptedUploadDlg& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, UPLOAD_DIALOG_TITLE);
        // Checked first, because the comparisons below would also hold if the icon failed to load
        // and both sides were null.
        EXPECT_NE(ProgramIcon(), nullptr);
        EXPECT_EQ(d.GetIcon(TRUE), ProgramIcon());
        EXPECT_EQ(d.GetIcon(FALSE), ProgramIcon());
        EXPECT_EQ(reinterpret_cast<HCURSOR>(d.SendMessage(WM_QUERYDRAGICON)), ProgramIcon());
        EXPECT_EQ(Control(d, IDC_PROGRESS).SendMessage(PBM_GETPOS), 0);
        EXPECT_TRUE(d.IsWindowVisible());
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(UploadDlgTest, MinimisedWindowPaintsItsIconInTheMiddle)
{
    Run([this](ScriptedUploadDlg& d) {
        // The counterpart of the paint below: the same message to a window that is not minimised
        // must draw no icon.
        d.SendMessage(WM_PAINT);
        EXPECT_TRUE(m_recorder.m_iconsDrawn.empty()) << "a shown window leaves painting to its controls";
        d.ShowWindow(SW_MINIMIZE);
        d.SendMessage(WM_PAINT);
        ASSERT_EQ(m_recorder.m_iconsDrawn.size(), 1u);
        // A 32-pixel icon in the 800 by 431 client area: (800 - 32 + 1) / 2 = 384 across and (431
        // - 32 + 1) / 2 = 200 down.
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].x, (800 - 32 + 1) / 2);
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].y, (431 - 32 + 1) / 2);
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].icon, ProgramIcon());
        PressKey(d, VK_ESCAPE);
    });
}

// A backend that does not scale its windows for the display gives its real dots per inch.
TEST_F(UploadDlgTest, DisplayNotAt96DpiIsToldAndClosesTheWindow)
{
    // Set before the dialog runs, because the window checks the display while it opens.
    m_backend.SetScreenDpi(120);
    bool scriptRan = false;
    // The script has no step that ends the window, so IDCANCEL here comes from the refusal alone.
    EXPECT_EQ(Run([&scriptRan](ScriptedUploadDlg&) { scriptRan = true; }), IDCANCEL);
    EXPECT_EQ(m_world.Boxes(), std::vector<std::string>{DPI_REFUSAL_TEXT});
    EXPECT_FALSE(scriptRan) << "the window closed before its loop ran";
    EXPECT_TRUE(m_dialog.RefusedTheDisplay()) << "so that the program ends with a failure";
}

TEST_F(UploadDlgTest, DisplayAt96DpiIsNotRefused)
{
    // The display is left as the fixture sets it up; IDCANCEL comes from Esc this time, so the box
    // list and the flag are what tell this from a refusal.
    EXPECT_EQ(Run([](ScriptedUploadDlg& d) { PressKey(d, VK_ESCAPE); }), IDCANCEL);
    EXPECT_TRUE(m_world.Boxes().empty());
    EXPECT_FALSE(m_dialog.RefusedTheDisplay());
}
