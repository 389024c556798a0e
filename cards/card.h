// Card: one playing card, a plain value record.
#pragma once

#include <cstdint>

// number = (suit - 1) * 13 + rank, 1..52; rank 1 ace .. 13 king (the ace ranks lowest);
// suit 1 clubs, 2 diamonds, 3 hearts, 4 spades. All three 0 is the empty card; a slot holds
// a card exactly when its suit is non-zero.
struct Card {
    std::int32_t number = 0;
    std::int32_t rank = 0;
    std::int32_t suit = 0;

    friend bool operator==(const Card&, const Card&) = default;
};
