// A bare dialog over the main window's template, driven headless through the same input path as
// on screen: ending it, an inactive tooltip, centring over its owner, ending from other threads.

#include "HeadlessFixture.h"

#include "WindowManager.h"
#include "resource.h"

#include <functional>
#include <memory>

using namespace framework::headless;

namespace {

constexpr POINT ON_PICTURE = {100, 100};
constexpr LPCTSTR TIP_TEXT = "On the picture";

// Notes what its OK and Cancel did, and relays the pointer to its tooltip once it has one.
class BareDialog : public BarDialog {
public:
    int m_okCalls = 0;
    // Set when OnCancel runs, so a test can tell which thread carried out a close request.
    std::thread::id m_cancelThread;
    std::unique_ptr<CToolTipCtrl> m_tip;

protected:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The tooltip sees the message before the base class does, since the base may handle it
        // and end its processing there. Until a test creates the tooltip, m_tip is null and
        // nothing is relayed.
        if (m_tip)
            m_tip->RelayEvent(msg);
        return BarDialog::PreTranslateMessage(msg);
    }
    void OnOK() override
    {
        // Counted before the base class acts, which ends the dialog.
        ++m_okCalls;
        BarDialog::OnOK();
    }
    void OnCancel() override
    {
        m_cancelThread = std::this_thread::get_id();
        BarDialog::OnCancel();
    }
};

class HeadlessDialogTest : public HeadlessFixture {
protected:
    HeadlessDialogTest() { m_app.m_pMainWnd = &m_dialog; }

    INT_PTR Run(std::function<void(BareDialog&)> script)
    {
        // The cast holds because the script is handed the dialog it was set on, and that is
        // m_dialog, a BareDialog.
        m_dialog.script = [script](ScriptedDialog& dialog) { script(static_cast<BareDialog&>(dialog)); };
        return m_dialog.DoModal();
    }

    CWinApp m_app;
    BareDialog m_dialog;
};

TEST_F(HeadlessDialogTest, EndsAsTheKeysAndCloseBoxSay)
{
    const struct {
        const char* name;
        std::function<void(BareDialog&)> action;
        INT_PTR result;
        int okCalls;
    } endings[] = {
        {"Esc", [](BareDialog& d) { PressKey(d, VK_ESCAPE); }, IDCANCEL, 0},
        {"close box", [](BareDialog& d) { ClickCloseBox(d); }, IDCANCEL, 0},
        {"close request", [](BareDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL, 0},
        {"Enter", [](BareDialog& d) { PressKey(d, VK_RETURN); }, IDOK, 1},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // A dialog of its own for each row, so m_okCalls starts from 0.
        BareDialog dialog;
        dialog.script = [&ending](ScriptedDialog& d) { ending.action(static_cast<BareDialog&>(d)); };
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.m_okCalls, ending.okCalls);
    }
}

TEST_F(HeadlessDialogTest, InactiveTooltipShowsNothing)
{
    Run([this](BareDialog& d) {
        // Made inside the script because the tooltip needs the dialog's window, which exists only
        // while DoModal runs.
        d.m_tip = std::make_unique<CToolTipCtrl>();
        d.m_tip->Create(&d);
        d.m_tip->AddTool(&d, TIP_TEXT);
        d.m_tip->Activate(TRUE);
        MoveMouse(d, ON_PICTURE);
        EXPECT_EQ(m_recorder.ShownTip(), TIP_TEXT);
        d.m_tip->Activate(FALSE);
        // Leaving the picture and coming back enters the tool anew, which would bring up the tip
        // if the tooltip were still active.
        MoveMouse(d, CentreOf(BarDialog::BAR_RECT));  // a tool of no tip
        MoveMouse(d, ON_PICTURE);
        EXPECT_EQ(m_recorder.ShownTip(), "") << "an inactive tooltip shows nothing";
        PressKey(d, VK_ESCAPE);
    });
}

TEST_F(HeadlessDialogTest, TemplateAtTheOriginIsCentredOnTheScreenAndOverItsOwner)
{
    // Fixes the screen size that the expected positions are worked out from: left (1024 - 800) / 2
    // = 112 and top (768 - 431) / 2 = 168, rounded down.
    m_backend.SetScreenArea({0, 0, 1024, 768});
    RECT about{};
    RECT owner{};
    Run([&](BareDialog& d) {
        d.GetWindowRect(&owner);
        ScriptedDialog box(IDD_ABOUTBOX);
        box.script = [&about](ScriptedDialog& b) {
            b.GetWindowRect(&about);
            PressKey(b, VK_ESCAPE);
        };
        // Runs a nested modal loop and returns after its Esc, so `about` is filled in while the
        // owner is still open.
        box.DoModal();
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(owner.left, (1024 - 800) / 2);
    EXPECT_EQ(owner.top, (768 - 431) / 2);
    // Centred to the pixel: an odd difference of sizes leaves half a pixel over.
    EXPECT_NEAR(about.left + about.right, owner.left + owner.right, 1);
    // The sum of two opposite edges is twice the centre, so a difference of 1 here is the half
    // pixel allowed.
    EXPECT_NEAR(about.top + about.bottom, owner.top + owner.bottom, 1);
}

TEST_F(HeadlessDialogTest, EndsFromAnotherThread)
{
    // Declared outside the script so that it can be joined after the modal loop has ended; a
    // std::thread destroyed while joinable terminates the program.
    std::thread worker;
    const INT_PTR result = Run([&worker](BareDialog& d) { worker = std::thread([&d] { d.EndDialog(IDOK); }); });
    worker.join();
    EXPECT_EQ(result, IDOK);
}

TEST_F(HeadlessDialogTest, CloseRequestSentFromAnotherThreadIsCarriedOutOnTheWindowThread)
{
    std::thread worker;
    const INT_PTR result =
        Run([&worker](BareDialog& d) { worker = std::thread([&d] { EXPECT_EQ(d.SendMessage(WM_CLOSE), 0); }); });
    // Joined only after the loop has ended. SendMessage from another thread waits for the window
    // thread to answer, so a join inside the script would leave the two waiting for each other.
    worker.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_dialog.m_cancelThread, std::this_thread::get_id());
}

TEST_F(HeadlessDialogTest, MissingTemplateFails)
{
    ScriptedDialog missing(9999);
    // A dialog that cannot be created returns -1, which is distinct from IDOK and IDCANCEL.
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
