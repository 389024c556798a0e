// The showdown text our scorer gives two hands named as a screen reader reads them, for the
// page's play test: showdown NAME x5 (computer's) NAME x5 (player's), one text on stdout.
#include "showdown.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 11) {
        std::fprintf(stderr, "usage: showdown NAME x10 (the computer's five, then yours)\n");
        return 2;
    }
    std::vector<int> hands[2];
    for (int i = 1; i < argc; ++i) {
        const int n = CardNumberNamed(argv[i]);
        if (!n) {
            std::fprintf(stderr, "showdown: no card is named %s\n", argv[i]);
            return 2;
        }
        hands[(i - 1) / 5].push_back(n);
    }
    std::fputs(ExpectedShowdown(hands[0], hands[1]).c_str(), stdout);
    return 0;
}
