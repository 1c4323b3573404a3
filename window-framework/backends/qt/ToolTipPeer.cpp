#include "ToolTipPeer.h"

#include "WindowRecord.h"

#include <QToolTip>

namespace framework::qt {

ToolTipPeer::ToolTipPeer(HWND tip) : m_tip(tip)
{
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, &ToolTipPeer::Show);
}

bool ToolTipPeer::Showing() const { return !m_text.isEmpty() && QToolTip::isVisible() && QToolTip::text() == m_text; }

// Until the tip shows, each move starts the wait again: the pointer must rest.
void ToolTipPeer::Track(const QString& text, QPoint screen)
{
    if (Showing() && text == m_text)
        return;
    m_text = text;
    m_position = screen;
    m_rest.start(ToolTipInitialDelay());
}

void ToolTipPeer::Hide()
{
    m_rest.stop();
    if (Showing())
        QToolTip::hideText();
    m_text.clear();
}

void ToolTipPeer::Show() { QToolTip::showText(m_position, m_text, WidgetOf(m_tip->parent)); }

}  // namespace framework::qt
