// The main window on a scaled display, at the scale the environment sets (QT_FONT_DPI,
// QT_SCALE_FACTOR): it opens with the 96-dpi window's layout in logical pixels, its art drawn for
// the display's own pixels.

#include "QtFixture.h"
#include "RunWorld.h"

#include "resource.h"

#include <QTest>
#include <QWindow>

#include <cstdlib>

using framework::qt::WidgetOf;

namespace {

constexpr RECT STATUS_IMAGE = {281, 145, 404, 169};

RECT ClientRectOf(CWnd& dialog, int id)
{
    RECT rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

// The mean difference of the green channel, 0 to 255, over the part of `screen` at `logical`
// (in the window's own units) and the bitmap drawn for the scale.
int DifferenceFromArt(const QImage& screen, const RECT& logical, UINT bitmap, qreal scale)
{
    const QImage art = BitmapImage(bitmap, scale);
    const QPoint origin(qRound(logical.left * scale), qRound(logical.top * scale));
    long sum = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            sum += std::abs(qGreen(screen.pixel(origin + QPoint(x, y))) - qGreen(art.pixel(x, y)));
    return static_cast<int>(sum / (static_cast<long>(art.width()) * art.height()));
}

}  // namespace

class QtUploadDpiTest : public QtFixture {};

TEST_F(QtUploadDpiTest, OpensWithThe96DpiLayoutScaledAndArtDrawnForTheScale)
{
    RunWorld world(FLASHING_DEVICE);
    ScriptedUploadDlg dialog;
    dialog.script = [](ScriptedUploadDlg& d) {
        QWindow* window = Shown(d.m_hWnd);
        const qreal scale = window->devicePixelRatio();
        EXPECT_GT(scale, 1.0) << "the environment scales the display";

        RECT client;
        d.GetClientRect(&client);
        EXPECT_EQ(RectOf(client), QRect(0, 0, 800, 431));
        EXPECT_EQ(RectOf(ClientRectOf(d, IDC_EXIT_BUTTON)), RectOf(EXIT_SWITCH_RECT));
        EXPECT_EQ(RectOf(ClientRectOf(d, IDC_START_BUTTON)), RectOf(START_SWITCH_RECT));
        EXPECT_EQ(RectOf(ClientRectOf(d, IDC_PROGRESS)), QRect(0, 431 - PROGRESS_BAR_HEIGHT, 800, PROGRESS_BAR_HEIGHT));

        const QImage screen = ScreenOf(WidgetOf(d));
        EXPECT_EQ(screen.size(), QSize(qRound(800 * scale), qRound(431 * scale)));
        EXPECT_TRUE(WaitUntil([&] { return DifferenceFromArt(ScreenOf(WidgetOf(d)), STATUS_IMAGE, IDB_LCD_IDLE, scale) < 8; }))
            << "the display's image drawn for the scale";
        EXPECT_LT(DifferenceFromArt(screen, EXIT_SWITCH_RECT, IDB_EDIT_UP, scale), 8);
        EXPECT_LT(DifferenceFromArt(screen, START_SWITCH_RECT, IDB_BOOST_UP, scale), 8);
        QTest::keyClick(window, Qt::Key_Escape);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(world.Boxes().empty()) << "no refusal";
    EXPECT_FALSE(dialog.RefusedTheDisplay());
}
