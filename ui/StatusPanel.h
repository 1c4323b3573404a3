#pragma once
// The live part of the pictured display: one of four status images, and a running light of
// twenty LEDs while data is sent. Its data exists once in the process; the main window binds it
// to its controls, and from then on the window's upload observer drives it.

#include "UploadObserver.h"

#include <cstdint>

class CWnd;

inline constexpr int PANEL_LED_COUNT = 20;
// The running light moves on by one LED every this many ticks.
inline constexpr std::int32_t PANEL_TICKS_PER_STEP = 7;

class StatusPanel {
public:
    // Looks up the LED and status image controls among `dialog`'s children.
    static void InitStatusPanel(CWnd* dialog);
    static void SetPanelState(std::int32_t state);

private:
    static void EnterState(std::int32_t state);
    static void Tick();

    static CWnd* m_ledControls[PANEL_LED_COUNT];
    static CWnd* m_mainWindow;
    static CWnd* m_lcdIdle;
    static CWnd* m_lcdSending;
    static CWnd* m_lcdBurning;
    static CWnd* m_lcdDone;
    static std::int32_t m_ledPosition;
    static std::int32_t m_tickCount;
    static std::int32_t m_state;
};
