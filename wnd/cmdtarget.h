// CCmdTarget and the static message maps that route messages and commands to handlers.
#pragma once

#include "wndtypes.h"

class CCmdTarget;

// One map entry: WM_COMMAND entries match (notification code, control id); every other entry
// matches the message alone. pfnHandler unpacks the message for the member it calls.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    LRESULT (*pfnHandler)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null at the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;     // ends with an entry whose pfnHandler is null
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the first handler in this object's map chain that matches; false when none does.
    BOOL DispatchFromMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The map macros keep their own layout, which a formatter cannot read as code.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                    \
protected:                                                                                       \
    static const AFX_MSGMAP* GetThisMessageMap();                                                \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }            \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                              \
    {                                                                                            \
        using ThisClass [[maybe_unused]] = theClass;                                             \
        using TheBaseClass = baseClass;                                                          \
        static const AFX_MSGMAP_ENTRY s_entries[] = {

#define END_MESSAGE_MAP()                                                                        \
            {0, 0, 0, nullptr}};                                                                 \
        static const AFX_MSGMAP s_map = {&TheBaseClass::GetThisMessageMap, s_entries};           \
        return &s_map;                                                                           \
    }

#define AFX_THIS(p) static_cast<ThisClass*>(p)

#define ON_COMMAND(id, memberFxn)                                                                \
    {WM_COMMAND, 0, static_cast<UINT>(id),                                                       \
     [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { AFX_THIS(p)->memberFxn(); return 0; }},

#define ON_BN_CLICKED(id, memberFxn)                                                             \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id),                                              \
     [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { AFX_THIS(p)->memberFxn(); return 0; }},

#define ON_WM_SYSCOMMAND()                                                                       \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM l) -> LRESULT {                     \
         AFX_THIS(p)->OnSysCommand(static_cast<UINT>(w), l);                                     \
         return 0;                                                                               \
     }},

#define ON_WM_PAINT()                                                                            \
    {WM_PAINT, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT {                              \
         AFX_THIS(p)->OnPaint();                                                                 \
         return 0;                                                                               \
     }},

#define ON_WM_QUERYDRAGICON()                                                                    \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT {                      \
         return reinterpret_cast<LRESULT>(AFX_THIS(p)->OnQueryDragIcon());                       \
     }},
// clang-format on
