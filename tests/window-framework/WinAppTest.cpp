// The application object: named from the string table, InitInstance once, and either the end of
// the program (FALSE, with ExitInstance's code) or the message loop until PostQuitMessage.

#include "HeadlessBackend.h"
#include "WinApp.h"
#include "WindowCalls.h"

#include "Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingApp : public CWinApp {
public:
    explicit RecordingApp(BOOL run) : m_run(run) {}

    BOOL InitInstance() override
    {
        ++initCalls;
        if (m_run)
            framework::CurrentBackend().Post([] { PostQuitMessage(7); });
        return m_run;
    }
    int ExitInstance() override
    {
        ++exitCalls;
        return 3;
    }

    int initCalls = 0;
    int exitCalls = 0;

private:
    BOOL m_run;
};

char g_program[] = "/usr/bin/tool";
char g_first[] = "--simulate";
char g_second[] = "x";
char* g_argv[] = {g_program, g_first, g_second, nullptr};

}  // namespace

class WinAppTest : public ::testing::Test {
protected:
    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::headless::HeadlessBackend m_backend;
};

TEST_F(WinAppTest, InitInstanceReturningFalseEndsTheProgram)
{
    RecordingApp app(FALSE);
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.RunApplication(3, g_argv), 3);
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_STREQ(AfxGetAppName(), "OstrelUploadUtil");
    EXPECT_STREQ(app.m_lpCmdLine, "--simulate x");
    EXPECT_EQ(framework::ProgramArguments().size(), 3u);
}

TEST_F(WinAppTest, InitInstanceReturningTrueRunsTheLoopUntilQuit)
{
    RecordingApp app(TRUE);
    EXPECT_EQ(app.RunApplication(1, g_argv), 7);
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_EQ(app.exitCalls, 1);
}

TEST(WinApp, NameFallsBackToTheProgramsFile)
{
    RecordingApp app(FALSE);
    app.RunApplication(1, g_argv);
    EXPECT_STREQ(AfxGetAppName(), "tool");
}
