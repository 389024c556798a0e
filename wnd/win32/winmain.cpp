// The Windows program's entry point: hands its four arguments over to the window layer.
#include "winapp.h"

#include <cstdlib>

// The runtime's verbose handler for an uncaught exception prints the demangled type name to a
// console the program does not have; this plain one keeps the demangler (some 45 KB) out of
// the file.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR pszCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, pszCmdLine, nCmdShow);
}
