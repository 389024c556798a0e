// Resource lookup by id: the script's tables, with the test seam's changes on top.
#include "restable.h"
#include "restable_script.h"
#include "restable_seam.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {
// Looks resources up by linear search through the generated tables, with two static overlays
// consulted first. s_strings overrides texts by id and s_hidden masks bitmaps and icons, while
// dialogs and symbols come straight from the tables. ResSeamReset empties both overlays, so the
// tables answer alone again.
std::map<int, std::optional<std::string>> s_strings;
std::set<int> s_hidden;

bool Contains(const int* pIds, int nCount, int nID)
{
    // Id 0 never matches, even if the table holds it.
    return nID != 0 && std::find(pIds, pIds + nCount, nID) != pIds + nCount;
}
}  // namespace

const CResDialog* ResFindDialog(int nID)
{
    const CResDialog* pEnd = g_resDialogs + g_nResDialogs;
    const CResDialog* p =
        std::find_if(g_resDialogs, pEnd, [nID](const CResDialog& d) { return d.m_nID == nID; });
    return p != pEnd ? p : nullptr;
}

const char* ResFindString(int nID)
{
    // An entry without a value means missing, so it returns null here instead of falling through
    // to the table.
    if (auto it = s_strings.find(nID); it != s_strings.end())
        return it->second ? it->second->c_str() : nullptr;
    const CResString* pEnd = g_resStrings + g_nResStrings;
    const CResString* p =
        std::find_if(g_resStrings, pEnd, [nID](const CResString& s) { return s.m_nID == nID; });
    return p != pEnd ? p->m_psz : nullptr;
}

const char* ResSymbolOf(int nID, std::string_view strPrefix)
{
    for (int i = 0; i < g_nResSymbols; ++i) {
        const std::string_view strName = g_resSymbols[i].m_pszName;
        // substr stops at the name's end, so a name shorter than the prefix simply fails to match.
        if (g_resSymbols[i].m_nID == nID && strName.substr(0, strPrefix.size()) == strPrefix)
            return g_resSymbols[i].m_pszName;
    }
    return nullptr;
}

bool ResFindSymbol(std::string_view strName, int* pnID)
{
    for (int i = 0; i < g_nResSymbols; ++i)
        if (strName == g_resSymbols[i].m_pszName) {
            if (pnID)
                *pnID = g_resSymbols[i].m_nID;
            return true;
        }
    return false;
}

bool ResHasBitmap(int nID)
{
    return !s_hidden.count(nID) && Contains(g_resBitmaps, g_nResBitmaps, nID);
}

bool ResHasIcon(int nID)
{
    return !s_hidden.count(nID) && Contains(g_resIcons, g_nResIcons, nID);
}

void ResSeamSetString(int nID, const char* pszText)
{
    // Replacing or clearing an entry ends the life of the text ResFindString returned for it.
    s_strings[nID] = pszText ? std::optional<std::string>(pszText) : std::nullopt;
}

void ResSeamHide(int nID)
{
    // Bitmaps and icons share this set, so one id hides both.
    s_hidden.insert(nID);
}

void ResSeamReset()
{
    s_strings.clear();
    s_hidden.clear();
}
