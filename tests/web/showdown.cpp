// The showdown text our scorer gives two hands named as a screen reader reads them, for the
// page's play test: showdown NAME x5 (computer's) NAME x5 (player's), one text on stdout.
#include "deck.h"
#include "hand.h"
#include "random_seam.h"
#include "restable.h"
#include "verdict.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int HighestValue()
{
    return 32767;
}

std::int64_t FixedNow()
{
    return 0;
}

// The card whose image has this name; 0 for none.
int NumberOf(const std::string& strName)
{
    for (int n = 1; n <= 52; ++n)
        if (ResImageName(251 + n) == strName)
            return n;
    return 0;
}

// The score of five cards: every draw takes the back card of a deck that holds them in
// reverse, so the hand holds them as given.
int Score(const std::vector<int>& numbers)
{
    g_pDeck->m_cards.clear();
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        g_pDeck->m_cards.push_back(Card{*it, (*it - 1) % 13 + 1, (*it - 1) / 13 + 1});
    g_pDeck->m_nCount = static_cast<int>(g_pDeck->m_cards.size());
    SetRandomSeam(&HighestValue, &FixedNow);
    CHand hand;
    hand.Deal();
    SetRandomSeam(nullptr, nullptr);
    return hand.Evaluate();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 11) {
        std::fprintf(stderr, "usage: showdown NAME x10 (the computer's five, then yours)\n");
        return 2;
    }
    std::vector<int> hands[2];
    for (int i = 1; i < argc; ++i) {
        const int n = NumberOf(argv[i]);
        if (!n) {
            std::fprintf(stderr, "showdown: no card is named %s\n", argv[i]);
            return 2;
        }
        hands[(i - 1) / 5].push_back(n);
    }
    std::fputs(BuildVerdictText(Score(hands[0]), Score(hands[1])).c_str(), stdout);
    return 0;
}
