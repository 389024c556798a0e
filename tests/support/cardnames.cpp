// Writes the names a screen reader hears for the 52 card faces, one a line, as the resources name
// them, for the tests that read the program and the page from outside (tests/desktop/cardnames.py).
// Usage: card_names OUT
#include "resource.h"
#include "restable.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: card_names OUT\n");
        return 2;
    }
    std::FILE* pOut = std::fopen(argv[1], "wb");
    if (!pOut) {
        std::fprintf(stderr, "card_names: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int nID = IDB_CARD_FIRST; nID <= IDB_CARD_LAST; ++nID)
        std::fprintf(pOut, "%s\n", ResImageName(nID).c_str());
    return std::fclose(pOut) == 0 ? 0 : 1;
}
