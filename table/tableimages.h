// The table's images for the window layer: the cards and the icon as the art library draws them.
#pragma once

#include "imagesource.h"

// The image source the program hands its application object: the card images (IDB_CARD_FIRST
// to IDB_CARD_LAST and IDB_CARD_BACK, 71 x 96) and the icon IDR_MAINFRAME at any size from 16
// pixels, each for any DPI from 96; the card back is drawn ahead. Lives as long as the program.
const CImageSource& TableImageSource();
