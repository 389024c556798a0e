// Text between the window layer's UTF-8 and the wide (UTF-16) functions of the system.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// str as UTF-16; bytes that are not UTF-8 become U+FFFD. Empty for empty.
std::wstring Widen(std::string_view str);
// wstr as UTF-8; a lone surrogate becomes U+FFFD. Empty for empty.
std::string Narrow(std::wstring_view wstr);
