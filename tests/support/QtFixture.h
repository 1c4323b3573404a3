#pragma once
// Qt tests: one QApplication for the test program (the tests run on the offscreen platform), and
// per test the Qt backend with the program's resources.

#include "QtBackend.h"
#include "ScriptedDialog.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

class QMenu;
class QWindow;

class QtFixture : public ::testing::Test {
protected:
    QtFixture();
    ~QtFixture() override;

    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::qt::QtBackend m_backend;
};

// Handles events until `done` holds; false if it does not within a generous bound (a failure
// bound, never a measure).
bool WaitUntil(const std::function<bool()>& done);

// What the window shows: its backing store's pixels, in client coordinates.
QImage ScreenOf(QWidget* window);
// A bitmap resource's pixels, as the screen holds them at `scale` device pixels to a logical one.
QImage BitmapImage(UINT id, qreal scale = 1.0);

QRect RectOf(const RECT& rect);
// The Qt window of a top-level window, once it has one.
QWindow* WindowOf(HWND window);
// Waits until the window is on screen and returns it.
QWindow* Shown(HWND window);
// Whether the window shows the bitmap at `where`, pixel for pixel.
bool Shows(CWnd& dialog, const RECT& where, UINT bitmap);
// ... inside a border of `border` pixels, where a focus ring may lie over it.
bool ShowsWithin(CWnd& dialog, const RECT& where, UINT bitmap, int border);
// A menu's item texts, "-" for a separator.
std::vector<std::string> TextsOf(const QMenu& menu);

struct ToolTipPlacement {
    QPoint where;
    QString text;
};
// Rests the pointer on each place in turn and expects the tooltip there to show its text.
void ExpectToolTips(QWindow* window, std::span<const ToolTipPlacement> placements);
