#pragma once
// The basic Windows types that the device, engine and UI code are written with, declared here with
// the names and sizes the SDK gives them. The SDK's own headers are included only where our layers
// call the system (the Windows HID host, the native window backend), never beside these.

#include <cstdint>

using BOOL = int;
#define TRUE 1
#define FALSE 0

using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using CHAR = char;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using INT = int;
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPDWORD = DWORD*;

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Distinct opaque handle types, as the SDK declares them.
#define OSTREL_DECLARE_HANDLE(name) \
    struct name##__;                \
    using name = name##__*
OSTREL_DECLARE_HANDLE(HWND);
OSTREL_DECLARE_HANDLE(HICON);
OSTREL_DECLARE_HANDLE(HDC);
OSTREL_DECLARE_HANDLE(HMENU);
OSTREL_DECLARE_HANDLE(HINSTANCE);
OSTREL_DECLARE_HANDLE(HBITMAP);
#undef OSTREL_DECLARE_HANDLE
using HCURSOR = HICON;

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// --- Window-system types used by the application framework (window-framework) ---
using LPPOINT = POINT*;
using LPCRECT = const RECT*;
using LPMSG = MSG*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;
// --- end of the framework's window-system types ---

