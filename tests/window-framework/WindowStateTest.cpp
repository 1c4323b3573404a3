// State now, pixels soon: a window call from any thread has changed the window's state before it
// returns, for every thread; the backend hears of each change, on the thread that made it.

#include "HeadlessFixture.h"

#include "resource.h"


using namespace framework::headless;

// Each test hands a script to a modal BarDialog and lets DoModal run it, so the checks happen
// while the window exists. A script must see to it that the dialog ends, through EndDialog or a
// posted WM_CLOSE, or DoModal would not return. OnWorker covers the common case of one worker
// thread, joined before the dialog is closed. What the backend was told is read from m_recorder
// after DoModal.
class WindowStateTest : public HeadlessFixture {
protected:
    // Runs `work` on a worker while the panel is up; the worker's checks run there too.
    void OnWorker(std::function<void(BarDialog&)> work)
    {
        // Captured by value because the script stays in m_dialog after OnWorker has returned.
        m_dialog.script = [work](ScriptedDialog& d) {
            auto& panel = static_cast<BarDialog&>(d);
            std::thread worker([&panel, work] { work(panel); });
            // The script waits here without handling messages, so a worker call that needed the
            // window thread to answer it would hang the test.
            worker.join();
            panel.EndDialog(IDCANCEL);
        };
        m_dialog.DoModal();
    }

    BarDialog m_dialog;
};

TEST_F(WindowStateTest, WorkerCallsAreSeenAtOnceOnEveryThread)
{
    // Position sent, then position expected back: 150 is held to 100 and -5 to 0.
    const struct {
        int position;
        int shown;
    } steps[] = {{0, 0}, {45, 45}, {100, 100}, {150, 100}, {-5, 0}};
    m_dialog.script = [&steps](ScriptedDialog& d) {
        auto& panel = static_cast<BarDialog&>(d);
        CWnd* lcd = panel.GetDlgItem(IDC_LCD_SENDING);
        for (const auto& step : steps) {
            std::thread worker([&] {
                lcd->ShowWindow(SW_HIDE);
                EXPECT_FALSE(lcd->IsWindowVisible());
                // The cast turns -5 into a huge unsigned value; the bar has to read it back as
                // signed to arrive at 0 and not at 100.
                panel.m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(step.position));
                EXPECT_EQ(panel.m_progress.GetPos(), step.shown) << "on the worker";
                lcd->ShowWindow(SW_SHOW);
            });
            worker.join();
            EXPECT_TRUE(lcd->IsWindowVisible()) << "on the window thread";
            EXPECT_EQ(panel.m_progress.GetPos(), step.shown) << "on the window thread";
        }
        panel.EndDialog(IDCANCEL);
    };
    m_dialog.DoModal();
}

TEST_F(WindowStateTest, BackendHearsOfEachChangeOnceOnTheThreadThatMadeIt)
{
    // Both are written on the worker and read after DoModal; the join in OnWorker puts the writes
    // before the reads.
    HWND lcd = nullptr;
    std::thread::id workerThread;
    OnWorker([&](BarDialog& panel) {
        workerThread = std::this_thread::get_id();
        lcd = panel.GetDlgItem(IDC_LCD_DONE)->m_hWnd;
        ::ShowWindow(lcd, SW_HIDE);
        ::ShowWindow(lcd, SW_HIDE);
        ::ShowWindow(lcd, SW_SHOW);
        panel.UpdateWindow();
        panel.UpdateWindow();
        panel.m_progress.SetPos(30);
        panel.m_progress.SetPos(30);
        panel.SetWindowText("A");
    });
    EXPECT_EQ(m_recorder.CountOf(lcd, framework::CHANGE_VISIBLE), 2) << "hiding what is hidden is no change";
    int repaints = 0;
    int progress = 0;
    int text = 0;
    for (const Change& change : m_recorder.Changes()) {
        // Changes from other threads are left out, so the totals cover the worker's calls alone:
        // two UpdateWindow, two SetPos(30) of which one changes anything, and one SetWindowText.
        if (change.thread != workerThread)
            continue;
        repaints += (change.changes & framework::CHANGE_REPAINT) != 0;
        progress += (change.changes & framework::CHANGE_PROGRESS) != 0;
        text += (change.changes & framework::CHANGE_TEXT) != 0;
    }
    EXPECT_EQ(repaints, 2) << "every UpdateWindow is a repaint";
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(text, 1);
}

TEST_F(WindowStateTest, ChildOfAHiddenWindowIsNotVisible)
{
    OnWorker([](BarDialog& panel) {
        CWnd* picture = panel.GetDlgItem(IDC_PANEL_PICTURE);
        panel.ShowWindow(SW_HIDE);
        EXPECT_FALSE(picture->IsWindowVisible());
        // The picture keeps its own WS_VISIBLE bit while its parent is hidden; IsWindowVisible has
        // to take the parent into account as well.
        EXPECT_TRUE(picture->GetStyle() & WS_VISIBLE);
        panel.ShowWindow(SW_SHOW);
        EXPECT_TRUE(picture->IsWindowVisible());
    });
}

TEST_F(WindowStateTest, ProgressRangeKeepsThePositionInside)
{
    OnWorker([](BarDialog& panel) {
        panel.m_progress.SetPos(80);
        // 80 lies outside 0 to 50, so the position is pulled to 50, and the SetPos(10) below must
        // return that 50 and not the old 80.
        panel.m_progress.SetRange(0, 50);
        EXPECT_EQ(panel.m_progress.GetPos(), 50);
        // Start values that no expected bound equals, so a GetRange that wrote nothing would fail
        // the checks.
        int lower = -1;
        int upper = -1;
        panel.m_progress.GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 50);
        EXPECT_EQ(panel.m_progress.SetPos(10), 50) << "SetPos returns the position before";
    });
}

TEST_F(WindowStateTest, ChildLookupGivesOneObjectForTheLifeOfTheDialog)
{
    m_dialog.script = [](ScriptedDialog& d) {
        CWnd* first = d.GetDlgItem(IDC_LED_19);
        CWnd* fromWorker = nullptr;
        // Joined in the same statement, so fromWorker is set before it is compared.
        std::thread([&] { fromWorker = d.GetDlgItem(IDC_LED_19); }).join();
        EXPECT_EQ(first, fromWorker);
        EXPECT_EQ(first->GetDlgCtrlID(), IDC_LED_19);
        EXPECT_EQ(d.GetDlgItem(4242), nullptr);
        d.EndDialog(IDCANCEL);
    };
    m_dialog.DoModal();
}

TEST_F(WindowStateTest, PostedCallsRunInOrderOnTheWindowThread)
{
    // Needs no lock: the posted calls fill it on the window thread, and the test reads it after
    // DoModal.
    std::vector<int> order;
    m_dialog.script = [&order](ScriptedDialog& d) {
        std::thread worker([&] {
            for (int i = 0; i < 3; ++i)
                framework::CurrentBackend().Post([&order, i] { order.push_back(i); });
            // Queued behind the three calls, so they have run by the time the close ends the
            // dialog.
            d.PostMessage(WM_CLOSE);
        });
        worker.join();
    };
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}
