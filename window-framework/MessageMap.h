#pragma once
// Message maps: a static table per class from (message, notification code, control id) to a
// member handler, searched from the most derived class to its bases. Written as
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_START, &CMyDlg::OnStart)
//   END_MESSAGE_MAP()
//
// with DECLARE_MESSAGE_MAP() in the class. Each entry's handler is a small function made from a
// lambda, so a wrong handler signature is a compile error.

#include "WindowConstants.h"

class CCmdTarget;

// Handlers are ordinary members; the marker only says which ones the message map calls.
#define afx_msg

using AFX_MSG_HANDLER = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;  // WM_COMMAND: the notification code
    UINT nID;    // WM_COMMAND: the command or control id
    AFX_MSG_HANDLER pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;  // ends with an entry whose pfn is null
};

// Leaves the class in its protected section, as the handlers usually are.
#define DECLARE_MESSAGE_MAP()                      \
protected:                                         \
    static const AFX_MSGMAP* GetThisMessageMap();  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }      \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                         \
    {                                                                                       \
        using ThisClass [[maybe_unused]] = theClass;                                        \
        using TheBaseClass = baseClass;                                                     \
        static constexpr AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                           \
        {0, 0, 0, nullptr}};                                                        \
        static constexpr AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, \
                                                  &entries[0]};                     \
        return &messageMap;                                                         \
    }

#define AFX_COMMAND_ENTRY(code, id, memberFxn)                                \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id),              \
     [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                      \
         (static_cast<ThisClass*>(target)->*(memberFxn))();                   \
         return 0;                                                            \
     }},

// A command (menu, accelerator or button) with id `id`: void memberFxn().
#define ON_COMMAND(id, memberFxn) AFX_COMMAND_ENTRY(0, id, memberFxn)
// A click on the button with control id `id`: void memberFxn().
#define ON_BN_CLICKED(id, memberFxn) AFX_COMMAND_ENTRY(BN_CLICKED, id, memberFxn)

// Any message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                   \
    {static_cast<UINT>(message), 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT { \
         return (static_cast<ThisClass*>(target)->*(memberFxn))(w, l);                   \
     }},

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                             \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {      \
         static_cast<ThisClass*>(target)->OnSysCommand(static_cast<UINT>(w), l);       \
         return 0;                                                                     \
     }},

// void OnPaint()
#define ON_WM_PAINT()                                                             \
    {WM_PAINT, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {          \
         static_cast<ThisClass*>(target)->OnPaint();                              \
         return 0;                                                                \
     }},

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                                 \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {              \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(target)->OnQueryDragIcon()); \
     }},

// void OnClose()
#define ON_WM_CLOSE()                                                             \
    {WM_CLOSE, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {          \
         static_cast<ThisClass*>(target)->OnClose();                              \
         return 0;                                                                \
     }},
