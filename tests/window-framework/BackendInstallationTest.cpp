// A backend is the program's backend, with its message box, for as long as it lives; when it goes,
// what it replaced is back, however many were installed over one another.

#include "HeadlessBackend.h"

#include <gtest/gtest.h>

using framework::headless::HeadlessBackend;

namespace {

// Answers each box with its own number, so a test sees whose box was shown.
class NumberedBoxes : public framework::headless::Observer {
public:
    explicit NumberedBoxes(int answer) : m_answer(answer) {}
    int MessageBox(LPCTSTR, UINT) override { return m_answer; }

private:
    int m_answer;
};

}  // namespace

TEST(BackendInstallationTest, EachBackendGoingPutsBackWhatItReplaced)
{
    constexpr int WITHOUT_BACKEND = 41;
    const framework::MessageBoxHandler before = framework::SetMessageBoxHandler([](LPCTSTR, UINT) { return WITHOUT_BACKEND; });
    framework::Backend* const stateOnly = &framework::CurrentBackend();
    ASSERT_EQ(HeadlessBackend::Installed(), nullptr);

    NumberedBoxes outerBoxes(1);
    NumberedBoxes innerBoxes(2);
    {
        HeadlessBackend outer;
        outer.SetObserver(&outerBoxes);
        EXPECT_EQ(&framework::CurrentBackend(), &outer);
        EXPECT_EQ(HeadlessBackend::Installed(), &outer);
        EXPECT_EQ(AfxMessageBox("outer"), 1);
        {
            HeadlessBackend inner;
            inner.SetObserver(&innerBoxes);
            EXPECT_EQ(HeadlessBackend::Installed(), &inner);
            EXPECT_EQ(AfxMessageBox("inner"), 2);
        }
        EXPECT_EQ(&framework::CurrentBackend(), &outer);
        EXPECT_EQ(HeadlessBackend::Installed(), &outer);
        EXPECT_EQ(AfxMessageBox("outer again"), 1);
    }
    EXPECT_EQ(&framework::CurrentBackend(), stateOnly);
    EXPECT_EQ(HeadlessBackend::Installed(), nullptr);
    EXPECT_EQ(AfxMessageBox("none"), WITHOUT_BACKEND);
    framework::SetMessageBoxHandler(before);
}
