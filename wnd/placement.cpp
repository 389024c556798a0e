// Where a dialog goes whose template gives it no place of its own.
#include "placement.h"

#include <algorithm>

POINT CentredOrigin(int cx, int cy, const RECT* pAround, const RECT& rcWork)
{
    const RECT& rc = pAround ? *pAround : rcWork;
    const int x = std::clamp<int>((rc.left + rc.right - cx) / 2, rcWork.left,
                                  std::max<int>(rcWork.left, rcWork.right - cx));
    const int y = std::clamp<int>((rc.top + rc.bottom - cy) / 2, rcWork.top,
                                  std::max<int>(rcWork.top, rcWork.bottom - cy));
    return POINT{x, y};
}
