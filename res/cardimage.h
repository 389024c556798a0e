// Which image resource shows which card: the one mapping, for the table, the art and the tests.
#pragma once

#include "resource.h"

// The image of the card numbered nNumber ((suit - 1) * 13 + rank, 1..52): 252..303. The empty
// card (0) gives 251, which is no image, so its control shows nothing.
constexpr int ResCardImageID(int nNumber)
{
    return IDB_CARD_FIRST - 1 + nNumber;
}

// The card that image nID shows, 1..52; 0 for the back and every id that is no card face.
constexpr int ResImageCardNumber(int nID)
{
    return nID >= IDB_CARD_FIRST && nID <= IDB_CARD_LAST ? nID - (IDB_CARD_FIRST - 1) : 0;
}
