// CString: a growable UTF-8 text, loadable from the string resources.
#pragma once

#include "wndtypes.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(std::string_view str) : m_str(str) {}

    // The string resource nID, or the empty text when the program has none; true when found.
    BOOL LoadString(UINT nID);
    // printf-style formatting into a buffer that grows to fit.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    BOOL IsEmpty() const { return m_str.empty(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& Str() const { return m_str; }
    operator std::string_view() const { return m_str; }

    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_str;
};
