// A dialog driven headless, through the same input path as on screen: ending it, the bitmap
// switches, tooltips, the system menu with the About box, the icon, the 96-dpi check.

#include "HeadlessFixture.h"

#include "WindowManager.h"
#include "resource.h"

#include <functional>

using namespace framework::headless;

namespace {

// Client coordinates of the panel dialog. The second point lies inside the status image area,
// which starts at 281, 145 and is 123 by 24 pixels.
constexpr POINT ON_PICTURE = {100, 100};
constexpr POINT ON_STATUS_IMAGE = {300, 150};
constexpr POINT OUTSIDE_EXIT = {600, 20};

// One way to end the dialog, with the DoModal result it must give. okCalls tells apart input that
// reaches the OK handler from input that closes the dialog by another route.
struct Ending {
    const char* name;
    std::function<void(TestPanelDialog&)> action;
    INT_PTR result;
    int okCalls;
};

}  // namespace

class HeadlessDialogTest : public HeadlessFixture {
protected:
    HeadlessDialogTest() { m_app.m_pMainWnd = &m_dialog; }

    // Blocks until the dialog ends, so a script has to close it or start something that does. The
    // cast relies on the dialog passing itself to its script.
    INT_PTR Run(std::function<void(TestPanelDialog&)> script)
    {
        m_dialog.script = [script](ScriptedDialog& dialog) { script(static_cast<TestPanelDialog&>(dialog)); };
        return m_dialog.DoModal();
    }

    CWinApp m_app;
    TestPanelDialog m_dialog;
};

TEST_F(HeadlessDialogTest, EndsAsTheKeysSwitchesAndCloseBoxSay)
{
    // Enter alone is counted as an OK call but leaves the dialog open, which is why those rows go
    // on to Esc and expect IDCANCEL. With the focus on the Exit switch, Space clicks it, while
    // Enter still goes to the OK handler.
    const Ending endings[] = {
        {"Esc", [](TestPanelDialog& d) { PressKey(d, VK_ESCAPE); }, IDCANCEL, 0},
        {"close box", [](TestPanelDialog& d) { ClickCloseBox(d); }, IDCANCEL, 0},
        {"close request", [](TestPanelDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL, 0},
        {"Enter, then Esc", [](TestPanelDialog& d) { PressKey(d, VK_RETURN); PressKey(d, VK_ESCAPE); }, IDCANCEL, 1},
        {"Exit switch", [](TestPanelDialog& d) { Click(d, CentreOf(TestPanelDialog::EXIT_RECT)); }, IDOK, 0},
        {"Space on the Exit switch", [](TestPanelDialog& d) { d.m_btnExit.SetFocus(); PressKey(d, VK_SPACE); }, IDOK, 0},
        {"Enter on the Exit switch, then Esc",
         [](TestPanelDialog& d) { d.m_btnExit.SetFocus(); PressKey(d, VK_RETURN); PressKey(d, VK_ESCAPE); }, IDCANCEL, 1},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // A new dialog for each row starts m_okCalls afresh, so one ending cannot add to the count
        // of the next.
        TestPanelDialog dialog;
        dialog.script = [&ending](ScriptedDialog& d) { ending.action(static_cast<TestPanelDialog&>(d)); };
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.m_okCalls, ending.okCalls);
    }
}

TEST_F(HeadlessDialogTest, SwitchShowsItsDownImageWhileHeldAndClicksOnReleaseInside)
{
    const INT_PTR result = Run([](TestPanelDialog& d) {
        const HWND exit = d.m_btnExit;
        PressMouse(d, CentreOf(TestPanelDialog::EXIT_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(exit), UINT{IDB_EDIT_DOWN});
        // Dragging out with the button still held must bring back the up image before the release.
        MoveMouse(d, OUTSIDE_EXIT);
        EXPECT_EQ(framework::CurrentButtonImage(exit), UINT{IDB_EDIT_UP});
        ReleaseMouse(d, OUTSIDE_EXIT);
        // A click on Exit ends the dialog, so a window that still exists shows that none took
        // place.
        EXPECT_TRUE(IsWindow(exit)) << "a release outside is no click";

        PressMouse(d, CentreOf(TestPanelDialog::START_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(d.m_btnStart), UINT{IDB_BOOST_DOWN});
        ReleaseMouse(d, CentreOf(TestPanelDialog::START_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(d.m_btnStart), UINT{IDB_BOOST_UP});
        EXPECT_EQ(d.m_startClicks, 1);
        PressKey(d, VK_ESCAPE);
    });
    // Exit would have given IDOK; IDCANCEL confirms that only the final Esc closed the dialog.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(HeadlessDialogTest, DisabledSwitchPassesThePointerToTheWindow)
{
    const INT_PTR result = Run([this](TestPanelDialog& d) {
        // A disabled child is skipped when the pointer's target is looked up, so both the tip and
        // the click below belong to the dialog.
        d.m_btnExit.EnableWindow(FALSE);
        MoveMouse(d, CentreOf(TestPanelDialog::EXIT_RECT));
        EXPECT_EQ(m_recorder.ShownTip(), TestPanelDialog::PANEL_TIP) << "the pointer is over the window itself";
        Click(d, CentreOf(TestPanelDialog::EXIT_RECT));
        EXPECT_EQ(framework::CurrentButtonImage(d.m_btnExit), UINT{IDB_EDIT_UP}) << "its disabled image";
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL) << "the click did not reach the switch";
}

TEST_F(HeadlessDialogTest, TooltipsShowTheToolUnderThePointer)
{
    Run([this](TestPanelDialog& d) {
        const struct {
            POINT where;
            std::string shown;
        } placements[] = {
            {CentreOf(TestPanelDialog::EXIT_RECT), TestPanelDialog::EXIT_TIP},
            {CentreOf(TestPanelDialog::START_RECT), TestPanelDialog::START_TIP},
            {ON_PICTURE, TestPanelDialog::PANEL_TIP},
            {ON_STATUS_IMAGE, TestPanelDialog::PANEL_TIP},
            {{400, 431 - 5}, ""},  // the progress bar is a tool of no tip
        };
        for (const auto& placement : placements) {
            MoveMouse(d, placement.where);
            EXPECT_EQ(m_recorder.ShownTip(), placement.shown) << placement.where.x << ", " << placement.where.y;
        }
        // The pointer was last over the progress bar, so this brings the panel tip back and gives
        // the click something to hide.
        MoveMouse(d, ON_PICTURE);
        Click(d, ON_PICTURE);
        EXPECT_EQ(m_recorder.ShownTip(), "") << "a click hides the tip";
        // Five pixels further is still the same tool, so the tip has to stay hidden.
        MoveMouse(d, {ON_PICTURE.x + 5, ON_PICTURE.y});
        EXPECT_EQ(m_recorder.ShownTip(), "") << "until the pointer leaves the tool";
        d.m_pPanelTip->Activate(FALSE);
        // Leaving the tool and coming back would normally show the tip again; doing so here shows
        // that it is the deactivation that keeps it away.
        MoveMouse(d, CentreOf(TestPanelDialog::EXIT_RECT));
        MoveMouse(d, ON_PICTURE);
        EXPECT_EQ(m_recorder.ShownTip(), "") << "an inactive tooltip shows nothing";
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(HeadlessDialogTest, SystemMenuIsTheContextMenuAndOpensTheAboutBox)
{
    // Set before Run, because the About box opens its own modal loop inside the panel's script and
    // needs input ready to close it.
    m_dialog.aboutScript = [this](ScriptedDialog& about) {
        EXPECT_EQ(about.GetParent(), &m_dialog) << "the main window owns the About box";
        EXPECT_FALSE(m_dialog.IsWindowEnabled()) << "and cannot be used while it is open";
        PressKey(about, VK_RETURN);
    };
    Run([this](TestPanelDialog& d) {
        RightClick(d, ON_PICTURE);
        ASSERT_EQ(m_recorder.m_menuWindow, d.m_hWnd);
        const HMENU menu = m_recorder.m_menu;
        // Separators appear as entries with id 0 and empty text, so they count towards the
        // positions compared below.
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
        // A window in its normal state has nothing to restore but can be minimised.
        EXPECT_TRUE(::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(::GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);

        // Cleared so that the next check can pass only if the second right click reports the
        // window again.
        m_recorder.m_menuWindow = nullptr;
        RightClick(d, CentreOf(TestPanelDialog::EXIT_RECT));
        EXPECT_EQ(m_recorder.m_menuWindow, d.m_hWnd) << "a child passes the request to its window";

        // SendMessage returns only after the About box has closed, so its result and the owner's
        // enabled state can be checked straight away.
        d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
        EXPECT_EQ(d.m_aboutResult, IDOK);
        EXPECT_TRUE(d.IsWindowEnabled()) << "the owner is enabled again after the About box";

        d.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        EXPECT_TRUE(d.IsIconic());
        d.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        EXPECT_FALSE(d.IsIconic());
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(HeadlessDialogTest, AboutBoxEndsWithItsButtonEnterAndEsc)
{
    const struct {
        const char* name;
        std::function<void(ScriptedDialog&)> action;
        // The rectangle is the OK button in client coordinates of the About box; its centre comes
        // out as 304, 22.
        INT_PTR result;
    } endings[] = {
        {"OK button", [](ScriptedDialog& about) { Click(about, CentreOf({267, 11, 342, 34})); }, IDOK},
        {"Enter", [](ScriptedDialog& about) { PressKey(about, VK_RETURN); }, IDOK},
        {"Esc", [](ScriptedDialog& about) { PressKey(about, VK_ESCAPE); }, IDCANCEL},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        ScriptedDialog about(IDD_ABOUTBOX);
        about.script = ending.action;
        EXPECT_EQ(about.DoModal(), ending.result);
    }
}

TEST_F(HeadlessDialogTest, TemplateAtTheOriginIsCentredOnTheScreenAndOverItsOwner)
{
    // The screen size is fixed before the dialog is created, since centring depends on it: an 800
    // by 431 window lands at 112, 168.
    m_backend.SetScreenArea({0, 0, 1024, 768});
    RECT about{};
    RECT owner{};
    m_dialog.aboutScript = [&about](ScriptedDialog& box) {
        box.GetWindowRect(&about);
        PressKey(box, VK_ESCAPE);
    };
    Run([&owner](TestPanelDialog& d) {
        d.GetWindowRect(&owner);
        d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(owner.left, (1024 - 800) / 2);
    EXPECT_EQ(owner.top, (768 - 431) / 2);
    // Centred to the pixel: an odd difference of sizes leaves half a pixel over.
    EXPECT_NEAR(about.left + about.right, owner.left + owner.right, 1);
    // Adding opposite edges gives twice the centre, so a tolerance of 1 here means half a pixel.
    EXPECT_NEAR(about.top + about.bottom, owner.top + owner.bottom, 1);
}

TEST_F(HeadlessDialogTest, InitialStateIconsAndTitle)
{
    Run([](TestPanelDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, "Pelmark Update - Software Version 1.05");
        EXPECT_EQ(d.GetIcon(TRUE), d.m_hIcon);
        EXPECT_EQ(d.GetIcon(FALSE), d.m_hIcon);
        EXPECT_NE(d.m_hIcon, nullptr);
        // The drag icon query answers with the icon handle as a plain message result, hence the
        // cast.
        EXPECT_EQ(reinterpret_cast<HCURSOR>(d.SendMessage(WM_QUERYDRAGICON)), d.m_hIcon);
        EXPECT_EQ(d.m_progress.GetPos(), 0);
        EXPECT_TRUE(d.IsWindowVisible());
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(HeadlessDialogTest, MinimisedWindowPaintsItsIconInTheMiddle)
{
    Run([this](TestPanelDialog& d) {
        d.SendMessage(WM_PAINT);
        EXPECT_TRUE(m_recorder.m_iconsDrawn.empty()) << "a shown window leaves painting to its controls";
        // Minimising switches the same WM_PAINT from drawing nothing to drawing the icon.
        d.ShowWindow(SW_MINIMIZE);
        d.SendMessage(WM_PAINT);
        ASSERT_EQ(m_recorder.m_iconsDrawn.size(), 1u);
        // The icon is 32 pixels square and centred in the 800 by 431 client area, with the +1
        // rounding halves up: 769 / 2 gives 384 and 400 / 2 gives 200.
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].x, (800 - 32 + 1) / 2);
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].y, (431 - 32 + 1) / 2);
        EXPECT_EQ(m_recorder.m_iconsDrawn[0].icon, d.m_hIcon);
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(HeadlessDialogTest, DisplayNotAt96DpiIsToldAndClosesTheWindow)
{
    // Set before Run, because the resolution is checked while the dialog starts up, ahead of the
    // script.
    m_backend.SetScreenDpi(120);
    bool scriptRan = false;
    EXPECT_EQ(Run([&scriptRan](TestPanelDialog&) { scriptRan = true; }), IDCANCEL);
    EXPECT_EQ(m_recorder.Messages(), std::vector<std::string>{TestPanelDialog::DPI_MESSAGE});
    EXPECT_FALSE(scriptRan) << "the window closed before its loop ran";
}

TEST_F(HeadlessDialogTest, EndsFromAnotherThread)
{
    std::thread worker;
    const INT_PTR result = Run([&worker](TestPanelDialog& d) { worker = std::thread([&d] { d.EndDialog(IDOK); }); });
    // Joined only after the modal loop has ended; a std::thread destroyed while still joinable
    // would terminate the program.
    worker.join();
    EXPECT_EQ(result, IDOK);
}

TEST_F(HeadlessDialogTest, CloseRequestSentFromAnotherThreadIsCarriedOutOnTheWindowThread)
{
    std::thread worker;
    // The worker's SendMessage waits for the window thread to handle the close. Joining inside the
    // script would block that very thread and neither could go on, so the script just starts the
    // worker and returns to the loop.
    const INT_PTR result =
        Run([&worker](TestPanelDialog& d) { worker = std::thread([&d] { EXPECT_EQ(d.SendMessage(WM_CLOSE), 0); }); });
    worker.join();
    EXPECT_EQ(result, IDCANCEL);
    // The thread id stored by the cancel handler shows that the work ran here and not on the
    // worker.
    EXPECT_EQ(m_dialog.m_cancelThread, std::this_thread::get_id());
}

TEST_F(HeadlessDialogTest, MissingTemplateFails)
{
    // No script is set, since DoModal must fail with -1 before a loop exists to run one.
    ScriptedDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
}
