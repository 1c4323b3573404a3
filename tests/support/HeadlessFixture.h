#pragma once
// A headless backend with the program's resources, and an observer that records what a user
// would have seen.

#include "HeadlessBackend.h"
#include "ScriptedDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Change {
    HWND window;
    UINT changes;
    std::thread::id thread;
};

class Recorder : public framework::headless::Observer {
public:
    void WindowChanged(HWND window, UINT changes) override
    {
        std::lock_guard lock(m_mutex);
        m_changes.push_back({window, changes, std::this_thread::get_id()});
    }
    int MessageBox(LPCTSTR text, UINT) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.emplace_back(text);
        return IDOK;
    }
    void ToolTipShown(HWND tip, LPCTSTR text) override { m_tips[tip] = text; }
    void ToolTipHidden(HWND tip) override { m_tips.erase(tip); }
    void SystemMenuShown(HWND window, HMENU menu) override
    {
        m_menuWindow = window;
        m_menu = menu;
    }
    void IconDrawn(HWND, int x, int y, HICON icon) override { m_iconsDrawn.push_back({x, y, icon}); }
    void WindowCreated(HWND window) override
    {
        std::lock_guard lock(m_mutex);
        m_created.push_back(window);
    }

    // The dialog with an OK button made last that is still there (a box opened over the window).
    HWND LastBoxWithOk()
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) {
            if (::IsWindow(*it) && ::GetDlgItem(*it, IDOK))
                return *it;
        }
        return nullptr;
    }

    std::vector<Change> Changes()
    {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    int CountOf(HWND window, UINT change)
    {
        int count = 0;
        for (const Change& c : Changes())
            count += c.window == window && (c.changes & change);
        return count;
    }

    // The text of the one tooltip shown; "" for none, "(several)" for more than one.
    std::string ShownTip() const
    {
        return m_tips.empty() ? "" : m_tips.size() > 1 ? "(several)" : m_tips.begin()->second;
    }

    std::map<HWND, std::string> m_tips;
    HWND m_menuWindow = nullptr;
    HMENU m_menu = nullptr;
    struct IconDrawing {
        int x;
        int y;
        HICON icon;
    };
    std::vector<IconDrawing> m_iconsDrawn;

private:
    std::mutex m_mutex;
    std::vector<Change> m_changes;
    std::vector<std::string> m_messages;
    std::vector<HWND> m_created;
};

class HeadlessFixture : public ::testing::Test {
protected:
    // As a program reaches the backend the framework's main() made.
    HeadlessFixture() { framework::headless::HeadlessBackend::Installed()->SetObserver(&m_recorder); }

    framework::ScopedResourceModule m_resources{g_ProgramResources};
    Recorder m_recorder;
    framework::headless::HeadlessBackend m_backend;
};

inline POINT CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
