// Hand-score helpers: the score clamp, the category names and the showdown text.
#pragma once

#include <string>
#include <string_view>

// nScore when it lies in 1..105, otherwise 0.
int NormalizeScore(int nScore);

// The category name of a hand score (UTF-8), by the bands of the score scale; the empty text
// above 105. Scores below 0 do not occur and fall in the lowest band that has an upper bound.
std::string_view GetHandName(int nScore);

// The three-line showdown text, every line ending in "\r\n": the verdict from the player's side,
// then the computer's hand name, then the player's.
std::string BuildVerdictText(int nComputerScore, int nPlayerScore);
