#pragma once
// A tooltip control: waits for the pointer to rest, then shows its text with Qt's tooltip.

#include "QtBackend.h"

#include <QPoint>
#include <QString>
#include <QTimer>

namespace framework::qt {

class ToolTipPeer final : public QObject, public Peer {
public:
    explicit ToolTipPeer(HWND tip);

    void Sync(UINT) override {}
    QWidget* Widget() override { return nullptr; }

    void Track(const QString& text, QPoint screen);
    void Hide();

private:
    void Show();
    bool Showing() const;

    HWND m_tip;
    QTimer m_rest;
    QString m_text;
    QPoint m_position;
};

}  // namespace framework::qt
