#pragma once
// The window system's calls, by their Windows names, over the framework's window records.
//
// Threads: every call may be made from any thread. It changes the window's state before it
// returns, so every later call on any thread sees the change; the window's own thread brings
// the pixels up to date soon after, coalesced (one pending update, latest state wins). A call
// never waits for the window's thread. SendMessage on the window's thread dispatches at once;
// from another thread, the messages a control carries out on its own state (PBM_*, TTM_ACTIVATE,
// WM_SETICON, WM_GETICON) are carried out at once on the calling thread, and any
// other message is posted to the window's thread and 0 returned. Input (TTM_RELAYEVENT, mouse and
// keys), painting, menus, focus, creation and destruction belong to the window's thread.

#include "WindowConstants.h"

BOOL IsWindow(HWND window);
// SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWNA, SW_MINIMIZE, SW_RESTORE. Returns whether the window
// was visible before.
BOOL ShowWindow(HWND window, int command);
// True when the window and every parent above it are shown.
BOOL IsWindowVisible(HWND window);
BOOL UpdateWindow(HWND window);
BOOL SetWindowText(HWND window, LPCTSTR text);
int GetWindowText(HWND window, LPTSTR buffer, int bufferSize);
// The outer frame on the screen. No frame is known before the desktop has framed the window.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
// A child's rectangle in its parent's client coordinates; a top-level window's outer frame.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL MapDialogRect(HWND dialog, LPRECT rect);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
HWND GetParent(HWND window);
BOOL IsIconic(HWND window);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
// VK_SHIFT alone: negative while Shift is held, as the last key input found it.
SHORT GetKeyState(int key);
BOOL DestroyWindow(HWND window);

HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int bufferSize, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);

// Icons are shared resources: loading the same id twice gives the same handle.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
int GetSystemMetrics(int index);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// LOGPIXELSX and LOGPIXELSY: the screen's effective dots per inch.
int GetDeviceCaps(HDC dc, int index);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// number × numerator / denominator, rounded to the nearest integer, halves away from zero; -1 when
// the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
