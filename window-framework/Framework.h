#pragma once
// Everything a program's windows are written with: include this one header.

#include "Accessibility.h"
#include "Button.h"
#include "CString.h"
#include "DeviceContext.h"
#include "Dialog.h"
#include "Menu.h"
#include "MessageBox.h"
#include "ProgressCtrl.h"
#include "Resources.h"
#include "ToolTipCtrl.h"
#include "WinApp.h"
#include "WinThread.h"
#include "WindowCalls.h"
#include "WindowConstants.h"
#include "Wnd.h"
