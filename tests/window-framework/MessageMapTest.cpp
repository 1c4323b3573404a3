// Message maps: the most derived class's entry wins, a base class's entries still serve, commands
// no window takes go on to the application, and everything else to the window's default handling.

#include "Framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT WM_CUSTOM = WM_APP + 5;

class BaseWindow : public CWnd {
public:
    std::vector<std::string> calls;

protected:
    afx_msg void OnFirst() { calls.push_back("base first"); }
    afx_msg void OnThird() { calls.push_back("base third"); }
    LRESULT OnCustom(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("base custom");
        return static_cast<LRESULT>(wParam) + lParam;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
    ON_COMMAND(1, &BaseWindow::OnFirst)
    ON_BN_CLICKED(3, &BaseWindow::OnThird)
    ON_MESSAGE(WM_CUSTOM, &BaseWindow::OnCustom)
END_MESSAGE_MAP()

class DerivedWindow : public BaseWindow {
protected:
    afx_msg void OnFirstAgain() { calls.push_back("derived first"); }
    afx_msg void OnSecond() { calls.push_back("derived second"); }
    afx_msg void OnPaint() { calls.push_back("derived paint"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
    ON_COMMAND(1, &DerivedWindow::OnFirstAgain)
    ON_COMMAND(2, &DerivedWindow::OnSecond)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CountingApp : public CWinApp {
public:
    int helps = 0;

protected:
    afx_msg void OnCountedHelp() { ++helps; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingApp, CWinApp)
    ON_COMMAND(ID_HELP, &CountingApp::OnCountedHelp)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, DispatchesToTheMostDerivedEntry)
{
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* call;
        LRESULT result;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0, "derived first", 0},
        {WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0, "derived second", 0},
        {WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0, "base third", 0},
        {WM_CUSTOM, 40, 2, "base custom", 42},
        {WM_PAINT, 0, 0, "derived paint", 0},
    };
    for (const auto& c : cases) {
        DerivedWindow window;
        EXPECT_EQ(window.WindowProc(c.message, c.wParam, c.lParam), c.result) << c.call;
        EXPECT_EQ(window.calls, std::vector<std::string>{c.call});
    }
}

TEST(MessageMap, OtherNotificationsAndMessagesFindNoHandler)
{
    DerivedWindow window;
    constexpr WORD OTHER_NOTIFICATION = 5;
    window.WindowProc(WM_COMMAND, MAKEWPARAM(3, OTHER_NOTIFICATION), 0);
    window.WindowProc(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(window.calls.empty());
}

TEST(MessageMap, CommandsNoWindowTakesGoOnToTheApplication)
{
    CountingApp app;
    DerivedWindow window;
    window.WindowProc(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
    window.WindowProc(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    EXPECT_EQ(app.helps, 1);
    EXPECT_EQ(window.calls, std::vector<std::string>{"derived first"});
}
