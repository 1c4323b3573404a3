// The message box: the system's own, shown by the GUI thread over the main window. A caller on
// another thread waits for the answer while the GUI thread goes on handling messages (the box's
// own loop dispatches them).

#include "Win32Backend.h"

#include "WinApp.h"
#include "Wnd.h"

#include <future>
#include <memory>

namespace framework::win32 {

namespace {

// A box without an icon of its own gets the one its buttons suggest, as the framework promises.
UINT WithIcon(UINT type)
{
    if (type & MB_ICONMASK)
        return type;
    const UINT buttons = type & MB_TYPEMASK;
    return type | (buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONEXCLAMATION);
}

int ShowOnGuiThread(const std::string& text, UINT type)
{
    CWnd* main = AfxGetMainWnd();
    const HWND owner = main ? main->m_hWnd : nullptr;
    const native::Window nativeOwner = owner && ::IsWindowVisible(owner) ? NativeOf(owner) : nullptr;
    return native::ShowMessageBox(nativeOwner, text, AfxGetAppName(), WithIcon(type));
}

// The answer a waiting thread gets: the box's, or IDCANCEL once the request is dropped unshown
// (the GUI thread went away first).
class Answer {
public:
    ~Answer() { Give(IDCANCEL); }
    std::future<int> Future() { return m_promise.get_future(); }
    void Give(int answer)
    {
        if (!m_given) {
            m_given = true;
            m_promise.set_value(answer);
        }
    }

private:
    std::promise<int> m_promise;
    bool m_given = false;
};

}  // namespace

int ShowMessageBox(LPCTSTR text, UINT type)
{
    const std::string message = text ? text : "";
    Win32Backend* backend = Win32Backend::Installed();
    if (!backend || backend->OnGuiThread())
        return ShowOnGuiThread(message, type);
    auto answer = std::make_shared<Answer>();
    std::future<int> result = answer->Future();
    backend->Post([message, type, answer = std::move(answer)] { answer->Give(ShowOnGuiThread(message, type)); });
    return result.get();
}

}  // namespace framework::win32
