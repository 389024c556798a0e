// Card images and the icon for a display's DPI, drawn by the art library at that scale.
#pragma once

#include "cardart.h"

// The size in pixels of the 71 x 96 card at nDpi (96 is 100 %), rounded to the nearest pixel.
int CardPixels(int nLogical, int nDpi);

// Card nID (252..303, 305) drawn for nDpi: CardPixels(71) x CardPixels(96) pixels. The art
// library draws it at the next whole scale up (1 to 3); a size in between is reached by
// averaging the drawn pixels over each target pixel's area, never by enlarging a smaller image.
// False, with `image` empty, for an id the library has no image for or a DPI below 96.
bool RenderCardForDpi(int nID, int nDpi, CArtImage& image);

// src averaged down (or copied) to cx x cy: each target pixel is the area-weighted mean of the
// source pixels it covers. cx and cy must lie in 1..src's size.
CArtImage ShrinkImage(const CArtImage& src, int cx, int cy);

// The application icon nPixels square: the pixel-art images at 16 and 32, the smooth drawing
// from 48 to 256 (256 above), any size in between averaged down from the 48. False, with
// `image` empty, below 16.
bool RenderIconPixels(int nPixels, CArtImage& image);
