/*
 * Gives the Qt tests one shared QApplication and the helpers they wait and compare with. The
 * application is made before the first test and destroyed after the last, through a global test
 * environment. The waits poll a condition and handle events in between on the calling thread, so a
 * condition may depend on events being delivered. The pixel comparisons bring both sides to
 * Format_RGB32 first, so that they compare like with like.
 */
#include "QtFixture.h"

#include "FrameworkConstants.h"

#include <QAction>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <memory>

namespace {

constexpr int WAIT_LIMIT_MS = 10000;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    // QApplication refers to argc and argv for as long as it lives, so they are members, declared
    // ahead of it.
    int m_argc = 1;
    char m_name[16] = "framework_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, before the tests run; GoogleTest owns the environment
// and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QtFixture::QtFixture() { framework::SetToolTipInitialDelay(0); }

QtFixture::~QtFixture()
{
    framework::SetToolTipInitialDelay(framework::TOOLTIP_INITIAL_DELAY_MS);
    // Objects given to deleteLater would otherwise wait for an event loop. Here they go while
    // m_backend still exists, as members are destroyed after this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WAIT_LIMIT_MS)
            return false;
        // Returns as soon as no event is pending, and after about 10 ms at the latest, so the
        // condition is polled often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QImage ScreenOf(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    // The cast below holds only for a store that paints into a QImage; anything else gives a null
    // image.
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image)
        return {};
    return static_cast<QImage*>(store->paintDevice())->convertToFormat(QImage::Format_RGB32);
}

QImage BitmapImage(UINT id, qreal scale)
{
    return framework::qt::QtBackend::Installed()->Images().Bitmap(id, scale).toImage().convertToFormat(QImage::Format_RGB32);
}

// RECT's right and bottom lie outside it, so plain differences are the size: {0, 413, 800, 431}
// becomes 800 by 18 at (0, 413).
QRect RectOf(const RECT& rect) { return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}; }

QWindow* WindowOf(HWND window)
{
    QWidget* widget = framework::qt::WidgetOf(window);
    return widget ? widget->windowHandle() : nullptr;
}

QWindow* Shown(HWND window)
{
    // A time-out is recorded as a failure but does not stop the test, so the result can be null.
    EXPECT_TRUE(WaitUntil([window] { return WindowOf(window) && WindowOf(window)->isExposed(); }));
    return WindowOf(window);
}

bool Shows(CWnd& dialog, const RECT& where, UINT bitmap)
{
    return ScreenOf(framework::qt::WidgetOf(dialog)).copy(RectOf(where)) == BitmapImage(bitmap);
}

bool ShowsWithin(CWnd& dialog, const RECT& where, UINT bitmap, int border)
{
    // Both sides lose the same border: with 2, a 50 by 20 area at (10, 10) becomes 46 by 16 at
    // (12, 12).
    const QRect inside = RectOf(where).adjusted(border, border, -border, -border);
    const QImage image = BitmapImage(bitmap);
    return ScreenOf(framework::qt::WidgetOf(dialog)).copy(inside) ==
           image.copy(image.rect().adjusted(border, border, -border, -border));
}

std::vector<std::string> TextsOf(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

void ExpectToolTips(QWindow* window, std::span<const ToolTipPlacement> placements)
{
    // Qt passes on no move to where the pointer already is, and an earlier test may have left it there.
    QTest::mouseMove(window, QPoint(1, 1));
    for (const ToolTipPlacement& placement : placements) {
        QTest::mouseMove(window, placement.where);
        // The text is compared as well as the visibility, since the previous place's tip may still
        // be up.
        EXPECT_TRUE(WaitUntil([&placement] { return QToolTip::isVisible() && QToolTip::text() == placement.text; }))
            << placement.text.toStdString() << " shows; now " << QToolTip::text().toStdString();
    }
}
