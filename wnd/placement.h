// Where a dialog goes whose template gives it no place of its own.
#pragma once

#include "wndtypes.h"

// The top-left corner of a window cx by cy (frame and all) centred on rcAround, the owner's
// window, or on the work area when pAround is null (no owner, or one that cannot be seen), then
// moved into the work area as far as it fits: a window larger than the work area keeps its
// top-left corner on the work area's.
POINT CentredOrigin(int cx, int cy, const RECT* pAround, const RECT& rcWork);
