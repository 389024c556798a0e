// Text between the window layer's UTF-8 and the wide (UTF-16) functions of the system.
#include "wintext.h"

#include <algorithm>

// Converts text in two passes: a call without a buffer measures, and a second fills a string of
// exactly that size. When measuring reports 0, the result is an empty string.
std::wstring Widen(std::string_view str)
{
    if (str.empty())
        return {};
    const int nSource = static_cast<int>(str.size());
    const int nWide = ::MultiByteToWideChar(CP_UTF8, 0, str.data(), nSource, nullptr, 0);
    std::wstring wstr(static_cast<std::size_t>(std::max(nWide, 0)), L'\0');
    if (nWide > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, str.data(), nSource, wstr.data(), nWide);
    return wstr;
}

std::string Narrow(std::wstring_view wstr)
{
    if (wstr.empty())
        return {};
    const int nSource = static_cast<int>(wstr.size());
    // The source length is passed explicitly, so no terminator is counted: the single unit U+00E9
    // gives 2 here.
    const int nBytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<std::size_t>(std::max(nBytes, 0)), '\0');
    if (nBytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, str.data(), nBytes, nullptr,
                              nullptr);
    return str;
}
