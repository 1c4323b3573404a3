#pragma once
// The Qt backend's message box: the framework's box handler, and the boxes up now.

#include "WinTypes.h"

namespace framework::qt {

// Any thread: shows the box on the GUI thread and returns its answer once it is dismissed.
int ShowMessageBox(LPCTSTR text, UINT type);
// GUI thread: every box up now is answered as its OK button would answer it.
void AnswerOpenBoxesWithOk();

}  // namespace framework::qt
