// Resource lookup by id: the script's tables, with the test seam's changes on top.
#include "restable.h"
#include "restable_script.h"
#include "restable_seam.h"

#include <map>
#include <set>
#include <string>
#include <optional>

namespace {
std::map<int, std::optional<std::string>> s_strings;
std::set<int> s_hidden;
}  // namespace

const CResDialog* ResFindDialog(int nID)
{
    return ResScriptDialog(nID);
}

const char* ResFindString(int nID)
{
    if (auto it = s_strings.find(nID); it != s_strings.end())
        return it->second ? it->second->c_str() : nullptr;
    return ResScriptString(nID);
}

bool ResHasBitmap(int nID)
{
    return !s_hidden.count(nID) && ResScriptHasBitmap(nID);
}

bool ResHasIcon(int nID)
{
    return !s_hidden.count(nID) && ResScriptHasIcon(nID);
}

void ResSeamSetString(int nID, const char* pszText)
{
    s_strings[nID] = pszText ? std::optional<std::string>(pszText) : std::nullopt;
}

void ResSeamHide(int nID)
{
    s_hidden.insert(nID);
}

void ResSeamReset()
{
    s_strings.clear();
    s_hidden.clear();
}
