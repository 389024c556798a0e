// What an MSAA client reads of a window of another program: role, name, description, states.
//
// For the Windows checks (the probe, the parity runner and the in-process tests); COM must be
// started on the thread. Also the events a WinEvent hook hears, as a screen reader hears them.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

// One event a WinEvent hook heard: which event, and the object it points to.
struct CWinEvent {
    DWORD m_nEvent;
    HWND m_hWnd;
    LONG m_nObject;
    LONG m_nChild;
};

// Every event OnEventHeard heard, in order.
inline std::vector<CWinEvent> g_heardEvents;

// The hook's callback (SetWinEventHook with WINEVENT_OUTOFCONTEXT): notes the event.
inline void CALLBACK OnEventHeard(HWINEVENTHOOK, DWORD nEvent, HWND hWnd, LONG nObject, LONG nChild,
                                  DWORD, DWORD)
{
    g_heardEvents.push_back({nEvent, hWnd, nObject, nChild});
}

// A window's client object as a screen reader reads it. m_bRead is false when the window gives
// no accessible object; the texts are UTF-8.
struct CAccReading {
    bool m_bRead = false;
    long m_nRole = 0;
    std::string m_strName;
    std::string m_strDescription;
    long m_nState = 0;
};

inline std::string AccUtf8(const wchar_t* pwsz, int nLength)
{
    if (!pwsz || nLength <= 0)
        return {};
    const int nBytes = WideCharToMultiByte(CP_UTF8, 0, pwsz, nLength, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<std::size_t>(nBytes > 0 ? nBytes : 0), '\0');
    if (nBytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, pwsz, nLength, str.data(), nBytes, nullptr, nullptr);
    return str;
}

// Takes over bstr: its text, freed.
inline std::string AccTakeText(BSTR bstr)
{
    std::string str = AccUtf8(bstr, bstr ? static_cast<int>(SysStringLen(bstr)) : 0);
    SysFreeString(bstr);
    return str;
}

inline CAccReading ReadAccObject(IAccessible* pAcc)
{
    CAccReading reading;
    if (!pAcc)
        return reading;
    reading.m_bRead = true;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR bstr = nullptr;
    if (SUCCEEDED(pAcc->get_accName(self, &bstr)))
        reading.m_strName = AccTakeText(bstr);
    bstr = nullptr;
    if (SUCCEEDED(pAcc->get_accDescription(self, &bstr)))
        reading.m_strDescription = AccTakeText(bstr);
    VARIANT var{};
    if (SUCCEEDED(pAcc->get_accRole(self, &var)) && var.vt == VT_I4)
        reading.m_nRole = var.lVal;
    VariantClear(&var);
    if (SUCCEEDED(pAcc->get_accState(self, &var)) && var.vt == VT_I4)
        reading.m_nState = var.lVal;
    VariantClear(&var);
    return reading;
}

inline CAccReading ReadAccessible(HWND hWnd)
{
    IAccessible* pAcc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&pAcc))) ||
        !pAcc)
        return {};
    CAccReading reading = ReadAccObject(pAcc);
    pAcc->Release();
    return reading;
}

// The role in the words the checks write: "push button", "check box", "graphic", "grouping",
// "status", "label", "dialog", "alert", "client"; "role N" for any other.
inline std::string AccRoleWord(long nRole)
{
    switch (nRole) {
    case ROLE_SYSTEM_PUSHBUTTON:
        return "push button";
    case ROLE_SYSTEM_CHECKBUTTON:
        return "check box";
    case ROLE_SYSTEM_GRAPHIC:
        return "graphic";
    case ROLE_SYSTEM_GROUPING:
        return "grouping";
    case ROLE_SYSTEM_STATUSBAR:
        return "status";
    case ROLE_SYSTEM_STATICTEXT:
        return "label";
    case ROLE_SYSTEM_DIALOG:
        return "dialog";
    case ROLE_SYSTEM_ALERT:
        return "alert";
    case ROLE_SYSTEM_CLIENT:
        return "client";
    default:
        return "role " + std::to_string(nRole);
    }
}

// The states a screen reader tells, as words in a fixed order: "checked unavailable focused".
inline std::string AccStateWords(long nState)
{
    static const struct {
        long m_nBit;
        const char* m_pszWord;
    } kWords[] = {{STATE_SYSTEM_CHECKED, "checked"},    {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
                  {STATE_SYSTEM_FOCUSED, "focused"},    {STATE_SYSTEM_FOCUSABLE, "focusable"},
                  {STATE_SYSTEM_DEFAULT, "default"},    {STATE_SYSTEM_PRESSED, "pressed"},
                  {STATE_SYSTEM_READONLY, "read-only"}, {STATE_SYSTEM_INVISIBLE, "invisible"}};
    std::string str;
    for (const auto& word : kWords)
        if (nState & word.m_nBit)
            str += (str.empty() ? "" : " ") + std::string(word.m_pszWord);
    return str;
}
