/*
 * Shows a message through the installed handler, or prints it to standard error and answers IDOK
 * when there is none.
 */
#include "MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
std::mutex g_handlerMutex;
framework::MessageBoxHandler g_handler;
}  // namespace

namespace framework {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    return std::exchange(g_handler, std::move(handler));
}

}  // namespace framework

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/)
{
    framework::MessageBoxHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        // The handler is copied so that it runs without the lock; a box waiting for its user would
        // otherwise block other callers.
        handler = g_handler;
    }
    if (!text)
        text = "";
    if (handler)
        return handler(text, type);
    std::fprintf(stderr, "%s\n", text);
    return IDOK;
}

int AfxMessageBox(const CString& text, UINT type, UINT helpId) { return AfxMessageBox(text.GetString(), type, helpId); }
