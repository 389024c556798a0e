// The parity table's reader and judge, in standard C++ for every runner.
#include "paritytable.h"

#include "caption.h"
#include "resource.h"
#include "restable.h"
#include "showdown.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Turns the text of a parity table into sessions of steps and checks, and judges those checks
// against snapshots of the program. LoadParityTable opens the file for ParseParityTable, which
// cuts each line into tokens and hands them to ParseStep or ParseCheck by their first word; a
// check joins the latest step. JudgeParityStep then takes a step with the snapshots from before
// and after it and collects what Judge finds wrong. The parsers return false and fill strError,
// while the judging functions return a reason that is empty when the check holds.
constexpr const char* kRoles[] = {"push button", "check box", "graphic", "grouping",
                                  "status",      "label",     "dialog"};

struct CStateWord {
    const char* m_pszName;
    unsigned m_nState;
};
// Read in both directions: ParseCheck turns a word into its bit, and StatesText turns bits back
// into words in this order. A state added here is therefore both accepted in a table and named in
// failures.
constexpr CStateWord kStates[] = {
    {"checked", kParityChecked}, {"unavailable", kParityUnavailable}, {"focused", kParityFocused}};

struct CKeyName {
    const char* m_pszName;
    unsigned m_nVk;
};
// The codes are Windows virtual-key codes, written as numbers because this source includes no
// Windows header itself. Letters, digits and F1 to F12 are not listed, as ParseKey works those
// out.
constexpr CKeyName kKeys[] = {{"Tab", 0x09},   {"Enter", 0x0D}, {"Esc", 0x1B},
                              {"Space", 0x20}, {"Left", 0x25},  {"Up", 0x26},
                              {"Right", 0x27}, {"Down", 0x28},  {"Menu", 0x5D}};

// Splits a line at runs of spaces, keeping a double-quoted string (with \" \\ \n \r) as one
// token that starts with the quote.
bool Tokenize(const std::string& strLine, std::vector<std::string>& tokens, std::string& strError)
{
    std::size_t i = 0;
    while (i < strLine.size()) {
        if (strLine[i] == ' ' || strLine[i] == '\t') {
            ++i;
            continue;
        }
        std::string token;
        if (strLine[i] == '"') {
            // The opening quote stays in the token and the closing one is dropped. ParseValue
            // needs it to tell the literal "card" from the bare word card, and it keeps the token
            // of an empty string from being empty itself.
            token.push_back('"');
            ++i;
            bool bClosed = false;
            while (i < strLine.size()) {
                char ch = strLine[i++];
                if (ch == '"') {
                    bClosed = true;
                    break;
                }
                if (ch == '\\') {
                    // A backslash at the very end of the line has nothing to escape. Leaving the
                    // loop with bClosed still false reports it as an unterminated string.
                    if (i >= strLine.size())
                        break;
                    const char esc = strLine[i++];
                    switch (esc) {
                    case 'n':
                        ch = '\n';
                        break;
                    case 'r':
                        ch = '\r';
                        break;
                    case '"':
                    case '\\':
                        ch = esc;
                        break;
                    default:
                        strError = std::string("unknown escape \\") + esc;
                        return false;
                    }
                }
                token.push_back(ch);
            }
            if (!bClosed) {
                strError = "unterminated string";
                return false;
            }
            // Without this test "a"b would quietly become two tokens, as if there were a space
            // between them.
            if (i < strLine.size() && strLine[i] != ' ' && strLine[i] != '\t') {
                strError = "text after a closing quote";
                return false;
            }
        } else {
            // Inside a bare word a quote is an ordinary character and no escape is read, so ab"c
            // d" gives the two tokens ab"c and d".
            while (i < strLine.size() && strLine[i] != ' ' && strLine[i] != '\t')
                token.push_back(strLine[i++]);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Accepts "dialog", a numbered static such as IDC_STATIC#2, or a symbol the resources know. Since
// "dialog" passes here, callers that need a real control, such as focus and click, refuse it
// themselves afterwards. The control is reset first, so nothing of an earlier parse remains in it.
bool ParseControl(const std::string& strToken, CParityControl& control, std::string& strError)
{
    control = CParityControl{};
    control.m_strSymbol = strToken;
    if (strToken == "dialog")
        return true;
    const std::string kStatic = "IDC_STATIC#";
    if (strToken.compare(0, kStatic.size(), kStatic) == 0) {
        const std::string strNumber = strToken.substr(kStatic.size());
        // Only 1 to 99 without a leading zero gets through. That leaves one spelling per control,
        // the one ParitySymbolsOf produces, as symbols are compared as strings: IDC_STATIC#02
        // would never match IDC_STATIC#2. The length limit also keeps std::stoi within range.
        if (strNumber.empty() || strNumber.size() > 2 ||
            strNumber.find_first_not_of("0123456789") != std::string::npos || strNumber[0] == '0') {
            strError = "bad control " + strToken;
            return false;
        }
        control.m_nID = -1;
        control.m_nStatic = std::stoi(strNumber);
        return true;
    }
    const std::optional<int> nID = ParityIdOf(strToken);
    // ParityIdOf knows dialogs and menu commands too, so the prefix is checked as well; otherwise
    // an IDD_ or IDM_ name would pass for a control.
    if (!nID || (strToken.rfind("IDC_", 0) != 0 && strToken != "IDOK" && strToken != "IDCANCEL")) {
        strError = "unknown control " + strToken;
        return false;
    }
    control.m_nID = *nID;
    return true;
}

// Takes modifiers off the front one at a time, then looks up what remains. For "Shift+Tab" the
// first plus is at 5, "Shift" sets m_bShift, and "Tab" is found in kKeys as 0x09. The full token
// stays in m_strName.
bool ParseKey(const std::string& strToken, bool bChord, CParityKey& key, std::string& strError)
{
    key = CParityKey{};
    key.m_strName = strToken;
    std::string strRest = strToken;
    for (;;) {
        const std::size_t nPlus = strRest.find('+');
        // A plus in first place ends the loop instead of giving an empty modifier, so "+A" ends as
        // an unknown key. "Shift+" leaves an empty rest, which ends the same way.
        if (nPlus == std::string::npos || nPlus == 0)
            break;
        const std::string strMod = strRest.substr(0, nPlus);
        // Each modifier counts once: a second Shift fails this test and the one for Alt, and is
        // reported as unknown.
        if (strMod == "Shift" && !key.m_bShift)
            key.m_bShift = true;
        else if (strMod == "Alt" && !key.m_bAlt)
            key.m_bAlt = true;
        else {
            strError = "unknown modifier " + strMod;
            return false;
        }
        strRest = strRest.substr(nPlus + 1);
    }
    // bChord is false for keydown and keyup, which move a single key one way. The modifiers are
    // refused before the key's own name is looked up.
    if (!bChord && (key.m_bShift || key.m_bAlt)) {
        strError = "a held key takes no modifiers";
        return false;
    }
    for (const CKeyName& k : kKeys)
        if (strRest == k.m_pszName) {
            key.m_nVk = k.m_nVk;
            return true;
        }
    if (strRest.size() >= 2 && strRest[0] == 'F' &&
        strRest.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(strRest.substr(1));
        if (n >= 1 && n <= 12) {
            // The function keys' codes run on from F1 at 0x70, so F4 gives 0x70 + 3 = 0x73. F13 is
            // out of range and ends as an unknown key, while a lone F is the letter, handled
            // below.
            key.m_nVk = 0x70 + static_cast<unsigned>(n - 1);
            return true;
        }
    }
    // The virtual-key codes of the digits and capital letters equal their ASCII codes, so "A"
    // gives 0x41. Small letters are refused, because their ASCII codes belong to other keys: 'a'
    // is 0x61, the number pad's 1.
    if (strRest.size() == 1 &&
        ((strRest[0] >= 'A' && strRest[0] <= 'Z') || (strRest[0] >= '0' && strRest[0] <= '9'))) {
        key.m_nVk = static_cast<unsigned char>(strRest[0]);
        return true;
    }
    strError = "unknown key " + strToken;
    return false;
}

// A value from tokens[i...]; every token must be taken.
bool ParseValue(const std::vector<std::string>& tokens, std::size_t i, CParityValue& value,
                std::string& strError)
{
    value = CParityValue{};
    if (i >= tokens.size()) {
        strError = "a value is missing";
        return false;
    }
    const std::string& t = tokens[i];
    // How many tokens the value takes: one, or two when a property is followed by its control. In
    // "text IDOK = name IDCANCEL" the value starts at i = 3, and 3 + 2 matches the five tokens; a
    // sixth word would be refused below.
    std::size_t nUsed = 1;
    if (!t.empty() && t[0] == '"') {
        value.m_kind = CParityValue::Kind::Literal;
        value.m_strText = t.substr(1);
    } else if (t == "card") {
        value.m_kind = CParityValue::Kind::AnyCard;
    } else if (t == "before") {
        value.m_kind = CParityValue::Kind::Before;
    } else if (t == "showdown") {
        value.m_kind = CParityValue::Kind::Showdown;
    } else if (t == "text" || t == "name" || t == "description") {
        value.m_kind = CParityValue::Kind::Property;
        value.m_prop = t == "text"   ? ParityProp::Text
                       : t == "name" ? ParityProp::Name
                                     : ParityProp::Description;
        if (i + 1 >= tokens.size()) {
            strError = "a control is missing after " + t;
            return false;
        }
        if (!ParseControl(tokens[i + 1], value.m_control, strError))
            return false;
        nUsed = 2;
    } else {
        strError = "bad value " + t;
        return false;
    }
    if (i + nUsed != tokens.size()) {
        strError = "text after the value";
        return false;
    }
    return true;
}

// Puts one space between tokens, however many the line had. This lets a two-word role such as
// "push button", which Tokenize splits, be compared with kRoles, and makes titles that differ only
// in spacing equal.
std::string JoinFrom(const std::vector<std::string>& tokens, std::size_t i)
{
    std::string s;
    for (; i < tokens.size(); ++i) {
        if (!s.empty())
            s += ' ';
        s += tokens[i];
    }
    return s;
}

// Needs at least one token and a freshly made check: each branch sets just the fields its word
// uses, and the states branch adds bits to what is already in m_nStates. Names are resolved here,
// so a misspelt control or dialog stops the reading of the table and not a later run.
bool ParseCheck(const std::vector<std::string>& tokens, CParityCheck& check, std::string& strError)
{
    const std::string& k = tokens[0];
    const auto needCount = [&](std::size_t n) {
        if (tokens.size() == n)
            return true;
        strError = k + (tokens.size() < n ? ": too few words" : ": too many words");
        return false;
    };
    if (k == "window") {
        check.m_prop = ParityProp::Window;
        if (!needCount(2))
            return false;
        if (tokens[1] == "none") {
            check.m_bNone = true;
            return true;
        }
        const std::optional<int> nID = ParityIdOf(tokens[1]);
        if (!nID || tokens[1].rfind("IDD_", 0) != 0) {
            strError = "unknown dialog " + tokens[1];
            return false;
        }
        check.m_nNumber = *nID;
        return true;
    }
    if (k == "ended") {
        check.m_prop = ParityProp::Ended;
        if (tokens.size() == 1)
            return true;
        if (!needCount(2))
            return false;
        // Plain "ended" accepts whatever result the table closed with. This flag makes Judge
        // compare the result too, and is needed because 0 is itself a result that can be asked
        // for.
        check.m_bHasNumber = true;
        if (tokens[1] == "0") {
            check.m_nNumber = 0;
        } else if (tokens[1] == "IDOK" || tokens[1] == "IDCANCEL") {
            // The optional always holds a value here, as ParityIdOf answers these two names itself
            // before it asks the resources.
            check.m_nNumber = *ParityIdOf(tokens[1]);
        } else {
            strError = "bad result " + tokens[1];
            return false;
        }
        return true;
    }
    if (k == "unchanged") {
        check.m_prop = ParityProp::Unchanged;
        return needCount(1);
    }
    if (k == "popup") {
        check.m_prop = ParityProp::Popup;
        if (!needCount(2))
            return false;
        if (tokens[1] != "shown" && tokens[1] != "none") {
            strError = "popup: shown or none expected";
            return false;
        }
        check.m_bNone = tokens[1] == "none";
        return true;
    }
    if (k == "focus") {
        check.m_prop = ParityProp::Focus;
        if (!needCount(2))
            return false;
        if (tokens[1] == "none") {
            check.m_bNone = true;
            return true;
        }
        // The comma expression stores the message and yields false. It runs only when ParseControl
        // has succeeded and read "dialog", so an error from ParseControl keeps its own message.
        return ParseControl(tokens[1], check.m_control, strError) &&
               (!check.m_control.IsDialog() || (strError = "the focus is on a control", false));
    }
    if (k == "checked" || k == "unchecked" || k == "enabled" || k == "disabled") {
        check.m_prop =
            k == "checked" || k == "unchecked" ? ParityProp::Checked : ParityProp::Enabled;
        // Opposite words share one property and differ in this flag: "disabled" is Enabled with
        // m_bNot set, and Judge then wants the state to be false.
        check.m_bNot = k == "unchecked" || k == "disabled";
        return needCount(2) && ParseControl(tokens[1], check.m_control, strError);
    }
    if (k == "text" || k == "name" || k == "description") {
        check.m_prop = k == "text"   ? ParityProp::Text
                       : k == "name" ? ParityProp::Name
                                     : ParityProp::Description;
        // The least is four tokens: the word, the control, the operator and a value. ParseValue
        // starts at index 3 and checks the rest of the line itself.
        if (tokens.size() < 4) {
            strError = k + ": too few words";
            return false;
        }
        if (!ParseControl(tokens[1], check.m_control, strError))
            return false;
        if (tokens[2] != "=" && tokens[2] != "!=") {
            strError = k + ": = or != expected";
            return false;
        }
        check.m_bNot = tokens[2] == "!=";
        return ParseValue(tokens, 3, check.m_value, strError);
    }
    if (k == "role") {
        check.m_prop = ParityProp::Role;
        if (tokens.size() < 3) {
            strError = "role: too few words";
            return false;
        }
        if (!ParseControl(tokens[1], check.m_control, strError))
            return false;
        check.m_strRole = JoinFrom(tokens, 2);
        // A role outside the list is an error in the table, so a typing mistake is reported with
        // its line and does not turn up later as a failed check.
        for (const char* pszRole : kRoles)
            if (check.m_strRole == pszRole)
                return true;
        strError = "unknown role " + check.m_strRole;
        return false;
    }
    if (k == "states") {
        check.m_prop = ParityProp::States;
        if (tokens.size() < 3) {
            strError = "states: too few words";
            return false;
        }
        if (!ParseControl(tokens[1], check.m_control, strError))
            return false;
        // A lone dash leaves m_nStates at 0, which demands that none of the states in kStates is
        // set. A dash among other words is refused as an unknown state.
        if (tokens.size() == 3 && tokens[2] == "-")
            return true;
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            bool bKnown = false;
            for (const CStateWord& s : kStates)
                if (tokens[i] == s.m_pszName && !(check.m_nStates & s.m_nState)) {
                    check.m_nStates |= s.m_nState;
                    bKnown = true;
                }
            if (!bKnown) {
                strError = "unknown or repeated state " + tokens[i];
                return false;
            }
        }
        return true;
    }
    strError = "unknown word " + k;
    return false;
}

bool ParseStep(const std::vector<std::string>& tokens, CParityStep& step, std::string& strError)
{
    const std::string& k = tokens[0];
    if (k == "key" || k == "keydown" || k == "keyup") {
        step.m_kind = k == "key"       ? ParityStepKind::Key
                      : k == "keydown" ? ParityStepKind::KeyDown
                                       : ParityStepKind::KeyUp;
        // Only "key" may name a dialog, as in "key Esc to IDD_ABOUTBOX". A keydown with the same
        // four words falls through to the length test and is refused. Without "to", m_nTarget
        // keeps its default, and the Windows runner sends real input instead of posting the key.
        if (tokens.size() == 4 && tokens[2] == "to" && k == "key") {
            const std::optional<int> nID = ParityIdOf(tokens[3]);
            if (!nID || tokens[3].rfind("IDD_", 0) != 0) {
                strError = "unknown dialog " + tokens[3];
                return false;
            }
            step.m_nTarget = *nID;
        } else if (tokens.size() != 2) {
            strError = k + ": one key expected";
            return false;
        }
        return ParseKey(tokens[1], k == "key", step.m_key, strError);
    }
    if (k == "click" || k == "press") {
        step.m_kind = k == "click" ? ParityStepKind::Click : ParityStepKind::Press;
        if (tokens.size() != 2) {
            strError = k + ": one control expected";
            return false;
        }
        return ParseControl(tokens[1], step.m_control, strError) &&
               (!step.m_control.IsDialog() || (strError = k + ": a control expected", false));
    }
    if (k == "menu") {
        step.m_kind = ParityStepKind::Menu;
        // The length is tested first, so that tokens[1] exists, and the symbol is looked up last,
        // so that the second lookup below can be dereferenced.
        if (tokens.size() != 2 || tokens[1].rfind("IDM_", 0) != 0 || !ParityIdOf(tokens[1])) {
            strError = "menu: a known IDM_ command expected";
            return false;
        }
        step.m_nCommand = *ParityIdOf(tokens[1]);
        return true;
    }
    if (k == "close") {
        step.m_kind = ParityStepKind::Close;
        if (tokens.size() != 1) {
            strError = "close takes no words";
            return false;
        }
        return true;
    }
    strError = "unknown step " + k;
    return false;
}

// Must name the same words that ParseStep handles. A step word left out here would go to
// ParseCheck and be reported as an unknown word.
bool IsStepWord(const std::string& k)
{
    return k == "key" || k == "keydown" || k == "keyup" || k == "click" || k == "press" ||
           k == "menu" || k == "close";
}

// Writes "-" for no states, as the states check spells it, so what a failure prints can be used as
// the expected words in a table. A bit that kStates does not list prints nothing.
std::string StatesText(unsigned nStates)
{
    std::string s;
    for (const CStateWord& w : kStates)
        if (nStates & w.m_nState) {
            if (!s.empty())
                s += ' ';
            s += w.m_pszName;
        }
    return s.empty() ? "-" : s;
}

// pszPrefix followed by n in decimal ("IDC_STATIC#2"). Appended to the prefix, not written
// pszPrefix + std::to_string(n): GCC 12 warns, wrongly, that the inlined copy of that form and of
// putting the prefix before the number may overlap (-Wrestrict).
std::string Numbered(const char* pszPrefix, int n)
{
    std::string str(pszPrefix);
    str += std::to_string(n);
    return str;
}

// Undoes what Tokenize does to a quoted string, escaping the same four characters. A text holding
// a"b prints as "a\"b" and can be copied from a failure into the table as it stands.
std::string Quoted(const std::string& s)
{
    std::string q = "\"";
    for (char ch : s) {
        if (ch == '\n')
            q += "\\n";
        else if (ch == '\r')
            q += "\\r";
        else if (ch == '"' || ch == '\\')
            q += std::string("\\") + ch;
        else
            q += ch;
    }
    return q + "\"";
}

// Null when the snapshot has no such control. The pointer leads into the snapshot's own map, so it
// holds only as long as that snapshot lives and the entry stays in it.
const CParityControlState* StateOf(const CParitySnapshot& snap, const std::string& strSymbol)
{
    auto it = snap.m_controls.find(strSymbol);
    return it == snap.m_controls.end() ? nullptr : &it->second;
}

// Null for a property that is no text. Judge dereferences the result without a test, which holds
// because the other properties have returned by then and ParseValue gives a value only text, name
// or description. A new property must keep to that.
const std::string* TextProp(const CParityControlState& state, ParityProp prop)
{
    switch (prop) {
    case ParityProp::Text:
        return &state.m_strText;
    case ParityProp::Name:
        return &state.m_strName;
    case ParityProp::Description:
        return &state.m_strDescription;
    default:
        return nullptr;
    }
}

// What differs between two snapshots, in words; empty when nothing does.
std::string Difference(const CParitySnapshot& a, const CParitySnapshot& b)
{
    // Only the first difference is reported, so the order matters: another dialog brings other
    // controls, and naming the dialog says more than naming one control that is gone. The popup
    // flag and the table's result are not compared.
    if (a.m_nWindow != b.m_nWindow)
        return "the open dialog changed";
    if (a.m_bEnded != b.m_bEnded)
        return "the table ended";
    if (a.m_strFocus != b.m_strFocus)
        return "focus moved from " + (a.m_strFocus.empty() ? "none" : a.m_strFocus) + " to " +
               (b.m_strFocus.empty() ? "none" : b.m_strFocus);
    for (const auto& [strSymbol, sa] : a.m_controls) {
        const CParityControlState* pb = StateOf(b, strSymbol);
        if (!pb)
            return strSymbol + " is gone";
        const CParityControlState& sb = *pb;
        if (sa.m_strText != sb.m_strText)
            return strSymbol + " text " + Quoted(sa.m_strText) + " became " + Quoted(sb.m_strText);
        if (sa.m_strName != sb.m_strName)
            return strSymbol + " name " + Quoted(sa.m_strName) + " became " + Quoted(sb.m_strName);
        if (sa.m_strDescription != sb.m_strDescription)
            return strSymbol + " description " + Quoted(sa.m_strDescription) + " became " +
                   Quoted(sb.m_strDescription);
        if (sa.m_strRole != sb.m_strRole)
            return strSymbol + " role " + sa.m_strRole + " became " + sb.m_strRole;
        if (sa.m_bChecked != sb.m_bChecked)
            return strSymbol + (sb.m_bChecked ? " got ticked" : " got unticked");
        if (sa.m_bEnabled != sb.m_bEnabled)
            return strSymbol + (sb.m_bEnabled ? " got enabled" : " got disabled");
        if (sa.m_nStates != sb.m_nStates)
            return strSymbol + " states " + StatesText(sa.m_nStates) + " became " +
                   StatesText(sb.m_nStates);
    }
    // The loop has found each control of a in b, so unequal sizes can only mean that b has more.
    if (a.m_controls.size() != b.m_controls.size())
        return "controls appeared";
    return {};
}

// Why check fails, or empty when it holds.
// The showdown our scorer gives the cards the table's images name in snap, as prop shows it;
// strWhy says what is missing when an image names no card.
std::string ShowdownOf(const CParitySnapshot& snap, ParityProp prop, std::string& strWhy)
{
    std::vector<int> hands[2];
    for (int nHand = 0; nHand < 2; ++nHand)
        for (int i = 1; i <= 5; ++i) {
            const std::string strSymbol =
                Numbered(nHand == 0 ? "IDC_COMPUTER_CARD" : "IDC_PLAYER_CARD", i);
            const CParityControlState* p = StateOf(snap, strSymbol);
            // A missing control and a name that is no card both give 0 and end the work with a
            // reason, so no short hand is ever scored. The caller must look at strWhy, not at the
            // empty text returned with it.
            const int nCard = p ? CardNumberNamed(p->m_strName) : 0;
            if (!nCard) {
                strWhy = strSymbol + " names no card";
                return {};
            }
            hands[nHand].push_back(nCard);
        }
    // The computer's hand goes first, as hands[0] was filled from IDC_COMPUTER_CARD1 to 5. The
    // result is then shaped for the property compared: the plain caption for a text, the spoken
    // form for a name or description.
    const std::string strText = ExpectedShowdown(hands[0], hands[1]);
    // A text is compared with its line breaks as "\n", as the layer shows it.
    return prop == ParityProp::Text ? CaptionOf(strText, false).m_strPlain : SpokenText(strText);
}

// Works in three stages. Checks on the dialog as a whole are answered in the first switch; the
// rest need an open dialog and a control in it, and ticks, enabled states, roles and states are
// answered in the second. What remains compares a text with the wanted value, worked out in the
// third. An empty return means the check holds, so each failure must give some words.
std::string Judge(const CParityCheck& check, const CParitySnapshot& before,
                  const CParitySnapshot& after)
{
    switch (check.m_prop) {
    case ParityProp::Window: {
        // No open dialog is window number 0 in a snapshot, so "window none" is compared as 0.
        const int nWant = check.m_bNone ? 0 : check.m_nNumber;
        if (after.m_nWindow == nWant)
            return {};
        return "the open dialog is " +
               (after.m_nWindow ? ParitySymbolOf(after.m_nWindow) : std::string("none"));
    }
    case ParityProp::Ended:
        if (!after.m_bEnded)
            return "the table is still open";
        // The result is compared only when the snapshot has one. The Windows runner's Snapshot
        // leaves m_nResult unset, so there "ended IDOK" holds as soon as the table has ended.
        if (check.m_bHasNumber && after.m_nResult && *after.m_nResult != check.m_nNumber)
            return "the table ended with " + std::to_string(*after.m_nResult);
        return {};
    case ParityProp::Unchanged: {
        const std::string strDiff = Difference(before, after);
        return strDiff.empty() ? std::string() : strDiff;
    }
    case ParityProp::Popup:
        // "popup shown" leaves m_bNone false and so wants m_bPopup true; "popup none" wants the
        // reverse.
        if (after.m_bPopup == !check.m_bNone)
            return {};
        return after.m_bPopup ? "the window's menu opened" : "no menu opened";
    case ParityProp::Focus: {
        const std::string strWant = check.m_bNone ? std::string() : check.m_control.m_strSymbol;
        if (after.m_strFocus == strWant)
            return {};
        return "focus is " + (after.m_strFocus.empty() ? "none" : after.m_strFocus);
    }
    default:
        break;
    }
    // Without an open dialog the remaining checks fail, the negative ones too: "unchecked" or "!="
    // does not hold merely because the control is gone.
    if (after.m_bEnded || after.m_nWindow == 0)
        return "no dialog is open";
    const CParityControlState* p = StateOf(after, check.m_control.m_strSymbol);
    if (!p)
        return "the open dialog has no " + check.m_control.m_strSymbol;
    switch (check.m_prop) {
    case ParityProp::Checked:
        // With "unchecked" m_bNot is true, so the wanted value is false and a ticked control
        // fails. The enabled test below works the same way.
        if (p->m_bChecked != !check.m_bNot)
            return p->m_bChecked ? "it is ticked" : "it is not ticked";
        return {};
    case ParityProp::Enabled:
        if (p->m_bEnabled != !check.m_bNot)
            return p->m_bEnabled ? "it is enabled" : "it is disabled";
        return {};
    case ParityProp::Role:
        return p->m_strRole == check.m_strRole ? std::string() : "its role is " + p->m_strRole;
    case ParityProp::States:
        // The states must match exactly, not merely include the wanted ones: a control that is
        // checked and focused fails "states IDOK checked".
        return p->m_nStates == check.m_nStates ? std::string()
                                               : "its states are " + StatesText(p->m_nStates);
    default:
        break;
    }
    const std::string& strHave = *TextProp(*p, check.m_prop);
    bool bEqual = false;
    std::string strWhat;
    switch (check.m_value.m_kind) {
    case CParityValue::Kind::Literal:
        bEqual = strHave == check.m_value.m_strText;
        strWhat = Quoted(check.m_value.m_strText);
        break;
    case CParityValue::Kind::AnyCard:
        bEqual = IsParityCardName(strHave);
        strWhat = "a card name";
        break;
    // Reads the same property of the same control in the earlier snapshot, so "text IDOK !=
    // before" demands a change. A control that was not there before fails the check whichever
    // operator is used.
    case CParityValue::Kind::Before: {
        const CParityControlState* pBefore = StateOf(before, check.m_control.m_strSymbol);
        if (!pBefore)
            return "there was no " + check.m_control.m_strSymbol + " before";
        const std::string& strBefore = *TextProp(*pBefore, check.m_prop);
        bEqual = strHave == strBefore;
        strWhat = Quoted(strBefore) + " as before";
        break;
    }
    case CParityValue::Kind::Showdown: {
        std::string strWhy;
        const std::string strShowdown = ShowdownOf(after, check.m_prop, strWhy);
        if (!strWhy.empty())
            return strWhy;
        bEqual = strHave == strShowdown;
        strWhat = Quoted(strShowdown) + " as the scorer has it";
        break;
    }
    // Both sides come from the snapshot after the step, so this compares two controls, or two
    // properties of one control, at the same moment.
    case CParityValue::Kind::Property: {
        const CParityControlState* pOther = StateOf(after, check.m_value.m_control.m_strSymbol);
        if (!pOther)
            return "the open dialog has no " + check.m_value.m_control.m_strSymbol;
        const std::string& strOther = *TextProp(*pOther, check.m_value.m_prop);
        bEqual = strHave == strOther;
        strWhat = Quoted(strOther);
        break;
    }
    }
    // With "=" m_bNot is false and equal texts pass. With "!=" and equal texts, true is compared
    // with false, so the check fails and the message says "not wanted".
    if (bEqual == !check.m_bNot)
        return {};
    return "it is " + Quoted(strHave) + (check.m_bNot ? ", not wanted: " : ", wanted ") + strWhat;
}

}  // namespace

// Clears sessions and fills it line by line; the last session, and the last step in it, are where
// the next line's step or check goes. After a false return sessions may still hold what came
// before the faulty line, so it is of use only after true. Input without any session is accepted
// and gives an empty list.
bool ParseParityTable(std::istream& in, std::vector<CParitySession>& sessions,
                      std::string& strError)
{
    sessions.clear();
    std::string strLine;
    int nLine = 0;
    const auto fail = [&](const std::string& strWhy) {
        strError = "line " + std::to_string(nLine) + ": " + strWhy;
        return false;
    };
    while (std::getline(in, strLine)) {
        ++nLine;
        // LoadParityTable opens the file in binary mode, so a line ended by CR LF still has its CR
        // here. It would otherwise stick to the last word and make it unknown.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // A UTF-8 byte order mark can stand only at the very start. Left in place, it would become
        // part of the first word, and "session" would not be recognised.
        if (nLine == 1 && strLine.compare(0, 3, "\xEF\xBB\xBF") == 0)
            strLine.erase(0, 3);
        const std::size_t nStart = strLine.find_first_not_of(" \t");
        // A # starts a comment only as the first character after the indent. Further along it
        // belongs to the line, as in IDC_STATIC#2.
        if (nStart == std::string::npos || strLine[nStart] == '#')
            continue;
        strLine.erase(0, nStart);
        // Tokenize would pass over these blanks anyway; they go because strLine is kept as
        // m_strSource and quoted in failures.
        while (!strLine.empty() && (strLine.back() == ' ' || strLine.back() == '\t'))
            strLine.pop_back();

        std::vector<std::string> tokens;
        std::string strWhy;
        if (!Tokenize(strLine, tokens, strWhy))
            return fail(strWhy);
        // There is a first token, because blank lines were skipped above and any other character
        // starts one.
        if (tokens[0] == "session") {
            if (tokens.size() < 2)
                return fail("a session needs a title");
            CParitySession session;
            session.m_strTitle = JoinFrom(tokens, 1);
            session.m_nLine = nLine;
            for (const CParitySession& s : sessions)
                if (s.m_strTitle == session.m_strTitle)
                    return fail("a second session titled " + session.m_strTitle);
            // Each session begins with a step of its own that does nothing, so checks written
            // directly under the title have a step to belong to and judge the table as it first
            // appears.
            CParityStep open;
            open.m_kind = ParityStepKind::Open;
            open.m_nLine = nLine;
            open.m_strSource = "(the table opens)";
            session.m_steps.push_back(std::move(open));
            sessions.push_back(std::move(session));
            continue;
        }
        if (sessions.empty())
            return fail("a step or check before the first session");
        CParitySession& session = sessions.back();
        if (IsStepWord(tokens[0])) {
            CParityStep step;
            if (!ParseStep(tokens, step, strWhy))
                return fail(strWhy);
            step.m_nLine = nLine;
            step.m_strSource = strLine;
            session.m_steps.push_back(std::move(step));
            continue;
        }
        CParityCheck check;
        if (!ParseCheck(tokens, check, strWhy))
            return fail(strWhy);
        check.m_nLine = nLine;
        check.m_strSource = strLine;
        // The step list cannot be empty here, as the session line put the opening step in it. A
        // check therefore judges the state after the nearest step above it.
        session.m_steps.back().m_checks.push_back(std::move(check));
    }
    // std::getline also stops at the normal end of the file; only bad() tells a read error from
    // it. The number reported is that of the last line read.
    if (in.bad())
        return fail("the file cannot be read");
    // A session without a single check would pass whatever the program did, so it is refused. The
    // line given is the session's own, as the reading is already at the end of the file.
    for (const CParitySession& s : sessions) {
        std::size_t nChecks = 0;
        for (const CParityStep& step : s.m_steps)
            nChecks += step.m_checks.size();
        if (nChecks == 0) {
            strError = "line " + std::to_string(s.m_nLine) + ": session " + s.m_strTitle +
                       " checks nothing";
            return false;
        }
    }
    return true;
}

bool LoadParityTable(const char* pszPath, std::vector<CParitySession>& sessions,
                     std::string& strError)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in) {
        strError = std::string("cannot open ") + pszPath;
        return false;
    }
    if (!ParseParityTable(in, sessions, strError)) {
        strError = std::string(pszPath) + ": " + strError;
        return false;
    }
    return true;
}

// The two results have the system's ids, which resource.h leaves out.
constexpr int kIdOk = 1, kIdCancel = 2;

// An unknown number gives an empty string, not an error, and the caller decides what to show for
// it. Controls are looked up before dialogs, so a value that both prefixes had would get the
// control's name.
std::string ParitySymbolOf(int nID)
{
    if (nID == kIdOk)
        return "IDOK";
    if (nID == kIdCancel)
        return "IDCANCEL";
    // A session names dialogs and controls; the menu entry and the icon share no value with them.
    for (const char* pszPrefix : {"IDC_", "IDD_"})
        if (const char* pszName = ResSymbolOf(nID, pszPrefix))
            return pszName;
    return {};
}

// The way back from ParitySymbolOf, but with no limit on the prefix, so callers check for IDC_,
// IDD_ or IDM_ themselves. An unknown symbol gives nullopt and not 0.
std::optional<int> ParityIdOf(const std::string& strSymbol)
{
    if (strSymbol == "IDOK")
        return kIdOk;
    if (strSymbol == "IDCANCEL")
        return kIdCancel;
    int nID = 0;
    return ResFindSymbol(strSymbol, &nID) ? std::optional<int>(nID) : std::nullopt;
}

// The whole text must equal a face's name; a longer text that merely contains one does not count.
bool IsParityCardName(const std::string& strText)
{
    for (int nID = IDB_CARD_FIRST; nID <= IDB_CARD_LAST; ++nID)
        if (strText == ResImageName(nID))
            return true;
    return false;
}

// Gives one symbol per id in the same order, which the Windows runner relies on to pair them with
// its windows by index. Controls without an id (-1) are counted from 1 as they come, so 1, -1, 2,
// -1 gives IDOK, IDC_STATIC#1, IDCANCEL, IDC_STATIC#2. Another order of the ids would number the
// statics differently.
std::vector<std::string> ParitySymbolsOf(const std::vector<int>& ids)
{
    std::vector<std::string> symbols;
    int nStatic = 0;
    for (int nID : ids) {
        if (nID == -1) {
            symbols.push_back(Numbered("IDC_STATIC#", ++nStatic));
            continue;
        }
        std::string s = ParitySymbolOf(nID);
        // A control the resources do not name still gets a key of its own, such as "#4242", so it
        // takes part in the comparison for "unchanged".
        symbols.push_back(s.empty() ? Numbered("#", nID) : s);
    }
    return symbols;
}

std::vector<std::string> JudgeParityStep(const CParityStep& step, const CParitySnapshot& before,
                                         const CParitySnapshot& after)
{
    std::vector<std::string> failures;
    for (const CParityCheck& check : step.m_checks) {
        const std::string strWhy = Judge(check, before, after);
        if (!strWhy.empty())
            failures.push_back("line " + std::to_string(check.m_nLine) + ": " + check.m_strSource +
                               ": " + strWhy);
    }
    return failures;
}

std::string ParityStepFailure(const CParityStep& step, const std::string& strWhy)
{
    return "after line " + std::to_string(step.m_nLine) + " (" + step.m_strSource + ")\n  " +
           strWhy;
}

std::string ParitySessionName(const CParitySession& session)
{
    std::string strName = Numbered("L", session.m_nLine);
    strName += '_';
    for (char ch : session.m_strTitle)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            strName += ch;
    return strName;
}
