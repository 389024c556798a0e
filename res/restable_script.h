// The resources exactly as the script defines them: tables that rcgen generates from it.
#pragma once

#include "restable.h"

struct CResString {
    int m_nID;
    const char* m_psz;  // UTF-8
};

// Each table in the script's order (strings, bitmaps and icons by id), with its length.
extern const CResDialog g_resDialogs[];
extern const int g_nResDialogs;
extern const CResString g_resStrings[];
extern const int g_nResStrings;
extern const int g_resBitmaps[];
extern const int g_nResBitmaps;
extern const int g_resIcons[];
extern const int g_nResIcons;
// The symbols of resource.h, by name.
extern const CResSymbol g_resSymbols[];
extern const int g_nResSymbols;
