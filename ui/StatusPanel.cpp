/*
 * Turns the states it is given into a picture: a change of state puts out the LEDs and swaps the
 * status image, while a repeated sending state advances the running light. The control pointers
 * are null until InitStatusPanel has run, so it must come before the first state is set. Position,
 * tick count and current state are static and shared by all callers, without a lock.
 */
#include "StatusPanel.h"

#include "Wnd.h"
#include "resource.h"

CWnd* StatusPanel::m_ledControls[PANEL_LED_COUNT] = {};
CWnd* StatusPanel::m_mainWindow = nullptr;
CWnd* StatusPanel::m_lcdIdle = nullptr;
CWnd* StatusPanel::m_lcdSending = nullptr;
CWnd* StatusPanel::m_lcdBurning = nullptr;
CWnd* StatusPanel::m_lcdDone = nullptr;
std::int32_t StatusPanel::m_ledPosition = 0;
std::int32_t StatusPanel::m_tickCount = 0;
std::int32_t StatusPanel::m_state = PANEL_UNSET;

namespace {

// The LED controls in running order.
constexpr int kLedIds[PANEL_LED_COUNT] = {
    IDC_LED_0,  IDC_LED_1,  IDC_LED_2,  IDC_LED_3,  IDC_LED_4,  IDC_LED_5,  IDC_LED_6,
    IDC_LED_7,  IDC_LED_8,  IDC_LED_9,  IDC_LED_10, IDC_LED_11, IDC_LED_12, IDC_LED_13,
    IDC_LED_14, IDC_LED_15, IDC_LED_16, IDC_LED_17, IDC_LED_18, IDC_LED_19};

}  // namespace

void StatusPanel::InitStatusPanel(CWnd* dialog)
{
    for (int position = 0; position < PANEL_LED_COUNT; ++position)
        m_ledControls[position] = dialog->GetDlgItem(kLedIds[position]);
    m_lcdIdle = dialog->GetDlgItem(IDC_LCD_IDLE);
    m_lcdSending = dialog->GetDlgItem(IDC_LCD_SENDING);
    m_lcdBurning = dialog->GetDlgItem(IDC_LCD_BURNING);
    m_lcdDone = dialog->GetDlgItem(IDC_LCD_DONE);
    m_mainWindow = dialog;
}

void StatusPanel::SetPanelState(std::int32_t state)
{
    switch (state) {
    case PANEL_IDLE:
        // A repeated idle is skipped, whereas burning and done go through EnterState each time and
        // so repaint each time.
        if (m_state != PANEL_IDLE)
            EnterState(PANEL_IDLE);
        break;
    case PANEL_SENDING:
        if (m_state == PANEL_SENDING)
            Tick();
        else
            EnterState(PANEL_SENDING);
        break;
    case PANEL_BURNING:
    case PANEL_DONE:
        EnterState(state);
        break;
    default:
        break;
    }
}

void StatusPanel::EnterState(std::int32_t state)
{
    for (CWnd* led : m_ledControls)
        led->ShowWindow(SW_HIDE);
    // The next run of the light starts from the first LED.
    m_ledPosition = 0;

    const struct {
        CWnd* control;
        std::int32_t state;
    } images[] = {{m_lcdIdle, PANEL_IDLE}, {m_lcdSending, PANEL_SENDING}, {m_lcdBurning, PANEL_BURNING},
                  {m_lcdDone, PANEL_DONE}};
    for (const auto& image : images)
        image.control->ShowWindow(image.state == state ? SW_SHOW : SW_HIDE);

    m_state = state;
    // The first tick repaints; entering the sending state does not.
    if (state != PANEL_SENDING)
        ::UpdateWindow(m_mainWindow->m_hWnd);
}

void StatusPanel::Tick()
{
    m_ledControls[m_ledPosition]->ShowWindow(SW_HIDE);
    // The count is compared before it is incremented: starting from 0, six ticks keep the same
    // LED, and the seventh finds 6, resets the count and moves on.
    if (m_tickCount++ >= PANEL_TICKS_PER_STEP - 1) {
        m_tickCount = 0;
        ++m_ledPosition;
    }
    // Past LED 19 the position is 20, one beyond the array, so it wraps to 0 before it is used as
    // an index again.
    if (m_ledPosition >= PANEL_LED_COUNT)
        m_ledPosition = 0;
    m_ledControls[m_ledPosition]->ShowWindow(SW_SHOW);
    ::UpdateWindow(m_mainWindow->m_hWnd);
}
