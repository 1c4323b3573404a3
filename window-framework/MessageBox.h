#pragma once
// The framework's message box: modal, an OK button, the warning icon and the application's title.
// The calling thread, whichever it is, waits until the user has dismissed it.

#include "CString.h"
#include "WindowConstants.h"

#include <functional>

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);

namespace framework {

// What shows a box: the backend installs one; tests install one that records the text and answers
// at once. Returns the previous handler. With none installed the text goes to standard error.
using MessageBoxHandler = std::function<int(LPCTSTR text, UINT type)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace framework
