// Test seam of the resource tables: runs the program as if a resource were missing or empty.
#pragma once

// The string nID reads as pszText ("" for empty, null for missing) until ResSeamReset.
void ResSeamSetString(int nID, const char* pszText);
// The bitmap or icon nID reads as missing until ResSeamReset.
void ResSeamHide(int nID);
void ResSeamReset();
