// rcgen: turns the resource script into the compiled-in tables of restable.h.
//
// Usage: rcgen resource.h corvanta.rc out.cpp. Reads the subset of the script language that
// corvanta.rc uses and fails loudly on anything else, so the script stays the one definition.
#include "resstyle.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns a resource script and its header into C++ source for lookup tables. Tokenize cuts the
// script into words, separators and strings, ReadSymbols collects the header's numeric defines,
// and CParser keeps both. Parse must run before Emit: it walks the tokens once with a single
// cursor and fills the collections that Emit prints. The grammar methods take tokens through Next
// and look one ahead through Peek, and syntax they do not know ends in Fail. That exception
// reaches main, which opens the output file only after parsing and emitting have succeeded.
struct CToken {
    // Set for quoted text. String() accepts only such tokens, and a CONTROL statement uses the
    // flag to tell a caption from an image id.
    bool m_bString = false;
    std::string m_strText;
};

struct CControl {
    int m_nID = -1;
    // The kind is pasted into the output after "CtrlKind::", so its spelling must match an
    // enumerator of that type.
    std::string m_strKind, m_strText;
    // Stays 0 for a control without an image; a CONTROL of icon style is refused in that case.
    int m_nImageID = 0;
    std::uint32_t m_dwStyle = 0;
    int m_rect[4] = {};
};

// Header statements the script leaves out keep these zero or empty defaults and are emitted as
// such.
struct CDialog {
    int m_nID = 0;
    std::string m_strCaption, m_strFont;
    std::uint32_t m_dwStyle = 0, m_dwExStyle = 0;
    int m_rect[4] = {};
    int m_nPointSize = 0;
    std::vector<CControl> m_controls;
};

// The script's style names, and the dialog's own command ids, as the window layer defines them.
const std::map<std::string, std::uint32_t> s_constants = {
    {"WS_POPUP", ResStyle::WS_POPUP},
    {"WS_CHILD", ResStyle::WS_CHILD},
    {"WS_VISIBLE", ResStyle::WS_VISIBLE},
    {"WS_DISABLED", ResStyle::WS_DISABLED},
    {"WS_CAPTION", ResStyle::WS_CAPTION},
    {"WS_SYSMENU", ResStyle::WS_SYSMENU},
    {"WS_GROUP", ResStyle::WS_GROUP},
    {"WS_TABSTOP", ResStyle::WS_TABSTOP},
    {"DS_MODALFRAME", ResStyle::DS_MODALFRAME},
    {"DS_SETFONT", ResStyle::DS_SETFONT},
    {"WS_EX_APPWINDOW", ResStyle::WS_EX_APPWINDOW},
    {"BS_PUSHBUTTON", ResStyle::BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", ResStyle::BS_DEFPUSHBUTTON},
    {"BS_AUTOCHECKBOX", ResStyle::BS_AUTOCHECKBOX},
    {"BS_GROUPBOX", ResStyle::BS_GROUPBOX},
    {"SS_LEFT", ResStyle::SS_LEFT},
    {"SS_ICON", ResStyle::SS_ICON},
    {"SS_BITMAP", ResStyle::SS_BITMAP},
    {"SS_NOPREFIX", ResStyle::SS_NOPREFIX},
    {"SS_SUNKEN", ResStyle::SS_SUNKEN},
    {"IDOK", static_cast<std::uint32_t>(IDOK)},
    {"IDCANCEL", static_cast<std::uint32_t>(IDCANCEL)},
};

class CParser {
public:
    CParser(std::vector<CToken> tokens, std::map<std::string, long> symbols)
        : m_tokens(std::move(tokens)), m_symbols(std::move(symbols))
    {
    }

    // Each round consumes one whole resource. LANGUAGE and STRINGTABLE start with their keyword,
    // while the other resources start with an id followed by the type, so the first token decides
    // which form is read.
    void Parse()
    {
        while (!AtEnd()) {
            const std::string strHead = Next().m_strText;
            if (strHead == "LANGUAGE") {  // every resource is Japanese
                Next();
                Expect(",");
                Next();
            } else if (strHead == "STRINGTABLE") {
                Expect("BEGIN");
                // At the end of the script Peek gives an empty string, so a table without END goes
                // on to Value, where Next fails instead of looping forever.
                while (Peek() != "END") {
                    const int nID = static_cast<int>(Value());
                    if (Peek() == ",")
                        Next();
                    // Strings from several tables share one map, so a repeated id keeps the last
                    // text.
                    m_strings[nID] = String();
                }
                Next();
            } else {
                const int nID = static_cast<int>(Resolve(strHead));
                const std::string strType = Next().m_strText;
                if (strType == "DIALOG" || strType == "DIALOGEX")
                    ParseDialog(nID);
                else if (strType == "ICON")
                    m_icons[nID] = String();
                else if (strType == "BITMAP")
                    m_bitmaps[nID] = String();
                else if (strType == "VERSIONINFO")
                    SkipBlock();
                else
                    Fail("unknown resource type " + strType);
            }
        }
    }

    std::string Emit() const;

private:
    bool AtEnd() const { return m_nPos >= m_tokens.size(); }
    const std::string& Peek() const
    {
        // Peek returns a reference, so the empty result needs an object that outlives the call.
        static const std::string s_strEnd;
        return AtEnd() ? s_strEnd : m_tokens[m_nPos].m_strText;
    }
    // The reference stays valid while parsing goes on, because m_tokens does not change after
    // construction.
    const CToken& Next()
    {
        if (AtEnd())
            Fail("unexpected end of script");
        return m_tokens[m_nPos++];
    }
    void Expect(const std::string& str)
    {
        if (Next().m_strText != str)
            Fail("expected " + str);
    }
    // m_nPos has already moved past a token taken with Next, so the number in the message counts
    // that token from 1: a mismatch on the very first token is reported near token 1.
    [[noreturn]] void Fail(const std::string& strWhat) const
    {
        throw std::runtime_error(strWhat + " near token " + std::to_string(m_nPos));
    }
    std::string String()
    {
        const CToken& token = Next();
        if (!token.m_bString)
            Fail("expected a string");
        return token.m_strText;
    }
    // Tries a number, then the built-in constants, then the header's symbols, so a built-in name
    // wins over a define of the same name. Base 0 lets stol read the prefix: 0x10 is 16, and 010
    // is octal 8.
    long Resolve(const std::string& strName) const
    {
        if (!strName.empty() &&
            (std::isdigit(static_cast<unsigned char>(strName[0])) || strName[0] == '-'))
            return std::stol(strName, nullptr, 0);
        if (auto it = s_constants.find(strName); it != s_constants.end())
            return static_cast<long>(it->second);
        if (auto it = m_symbols.find(strName); it != m_symbols.end())
            return it->second;
        Fail("unknown symbol " + strName);
    }
    long Value() { return Resolve(Next().m_strText); }
    // term { | term }, where a term is a value or NOT value (which clears its bits).
    std::uint32_t Style(std::uint32_t dwBase = 0)
    {
        // Terms apply from left to right on top of the base, so a later term wins. From WS_CHILD |
        // WS_VISIBLE, the text "NOT WS_VISIBLE | WS_TABSTOP" leaves WS_CHILD | WS_TABSTOP.
        std::uint32_t dw = dwBase;
        for (;;) {
            if (Peek() == "NOT") {
                Next();
                dw &= ~static_cast<std::uint32_t>(Value());
            } else {
                dw |= static_cast<std::uint32_t>(Value());
            }
            if (Peek() != "|")
                return dw;
            Next();
        }
    }
    // Reads exactly four values with commas between them and none after, so the caller handles
    // whatever separator follows.
    void Rect(int (&rect)[4])
    {
        for (int i = 0; i < 4; ++i) {
            if (i)
                Expect(",");
            rect[i] = static_cast<int>(Value());
        }
    }
    // The first loop stops in front of BEGIN, so the second one counts it. Nested blocks BEGIN
    // BEGIN END END give depths 1, 2, 1, 0, and the loop ends on the matching END. Starting with a
    // do loop matters, as the depth is still 0 before the first token.
    void SkipBlock()
    {
        while (Peek() != "BEGIN")
            Next();
        int nDepth = 0;
        do {
            const std::string& str = Next().m_strText;
            nDepth += str == "BEGIN" ? 1 : str == "END" ? -1 : 0;
        } while (nDepth > 0);
    }
    void ParseDialog(int nID)
    {
        CDialog dlg;
        dlg.m_nID = nID;
        Rect(dlg.m_rect);
        // The statements before BEGIN may come in any order, and a repeated one replaces the
        // earlier value, because each Style() call here starts from 0.
        for (std::string strKey = Next().m_strText; strKey != "BEGIN"; strKey = Next().m_strText) {
            if (strKey == "STYLE") {
                dlg.m_dwStyle = Style();
            } else if (strKey == "EXSTYLE") {
                dlg.m_dwExStyle = Style();
            } else if (strKey == "CAPTION") {
                dlg.m_strCaption = String();
            } else if (strKey == "FONT") {
                dlg.m_nPointSize = static_cast<int>(Value());
                Expect(",");
                dlg.m_strFont = String();
                while (Peek() == ",") {  // weight, italic, character set: not used
                    Next();
                    Value();
                }
            } else {
                Fail("unknown dialog statement " + strKey);
            }
        }
        while (Peek() != "END")
            dlg.m_controls.push_back(ParseControl());
        Next();
        m_dialogs.push_back(dlg);
    }
    // Reads one control in either of two layouts. CONTROL gives text or image, id, class, style,
    // rectangle; the short statements give text or image, id, rectangle and an optional style. In
    // the short form the statement's name sets the kind, in the long form the class and style bits
    // do.
    CControl ParseControl()
    {
        using namespace ResStyle;
        const std::uint32_t dwChild = WS_CHILD | WS_VISIBLE;
        const std::string strStatement = Next().m_strText;
        CControl ctl;
        std::uint32_t dwDefault = 0;
        if (strStatement == "CONTROL") {
            // The text of an icon control is the icon's resource id.
            if (!AtEnd() && !m_tokens[m_nPos].m_bString)
                ctl.m_nImageID = static_cast<int>(Value());
            else
                ctl.m_strText = String();
            Expect(",");
            ctl.m_nID = static_cast<int>(Value());
            Expect(",");
            const std::string strClass = String();
            Expect(",");
            ctl.m_dwStyle = Style(dwChild);
            Expect(",");
            Rect(ctl.m_rect);
            // The type is a number inside the masked bits, not a flag, so it is compared after
            // masking; other style bits such as WS_TABSTOP then do not disturb the match.
            if (strClass == "Button" && (ctl.m_dwStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX)
                ctl.m_strKind = "CheckBox";
            else if (strClass == "Static" && (ctl.m_dwStyle & SS_TYPEMASK) == SS_BITMAP)
                ctl.m_strKind = "Bitmap";
            else if (strClass == "Static" && (ctl.m_dwStyle & SS_TYPEMASK) == SS_ICON &&
                     ctl.m_nImageID != 0)
                ctl.m_strKind = "Icon";
            else
                Fail("unsupported control class or style");
            return ctl;
        }
        // ICON names its image by id where the other short statements have a quoted text, so it
        // must be split off before String() is called.
        if (strStatement == "ICON") {
            ctl.m_nImageID = static_cast<int>(Value());
            ctl.m_strKind = "Icon";
            dwDefault = SS_ICON;
        } else {
            ctl.m_strText = String();
            if (strStatement == "PUSHBUTTON" || strStatement == "DEFPUSHBUTTON") {
                ctl.m_strKind = "PushButton";
                dwDefault = (strStatement == "DEFPUSHBUTTON" ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                            WS_TABSTOP;
            } else if (strStatement == "GROUPBOX") {
                ctl.m_strKind = "GroupBox";
                dwDefault = BS_GROUPBOX;
            } else if (strStatement == "LTEXT") {
                ctl.m_strKind = "Text";
                dwDefault = WS_GROUP;
            } else {
                Fail("unsupported control statement " + strStatement);
            }
        }
        Expect(",");
        ctl.m_nID = static_cast<int>(Value());
        Expect(",");
        Rect(ctl.m_rect);
        // The defaults go in before the optional style is read, so that NOT in the script can
        // remove them: a push button with "NOT WS_TABSTOP" loses the tab stop it got above.
        ctl.m_dwStyle = dwChild | dwDefault;
        if (Peek() == ",") {
            Next();
            ctl.m_dwStyle = Style(ctl.m_dwStyle);
        }
        return ctl;
    }

    std::vector<CToken> m_tokens;
    std::map<std::string, long> m_symbols;
    // Index of the next unread token. Only Next advances it, so parsing never steps back.
    std::size_t m_nPos = 0;
    std::vector<CDialog> m_dialogs;
    // Ordered maps make the output ascend by id, whatever the order in the script. Icons and
    // bitmaps store their file names, but Emit prints just the ids.
    std::map<int, std::string> m_strings, m_icons, m_bitmaps;
};

// Escapes quotes and backslashes so that the text survives as a C++ literal: a"b is written as
// "a\"b".
std::string Quote(const std::string& str)
{
    std::string strOut = "\"";
    for (char c : str) {
        if (c == '"' || c == '\\')
            strOut += '\\';
        strOut += c;
    }
    return strOut + "\"";
}

// The values are printed in the member order that CResControl, CResDialog and the other table
// types must have, so a change to those types needs the same change here.
std::string CParser::Emit() const
{
    std::ostringstream out;
    out << "// Generated by rcgen from corvanta.rc; edit the script, not this file.\n"
           "#include \"restable_script.h\"\n\nnamespace {\n";
    // The control arrays come first because the dialog table refers to them by name. The dialog id
    // is part of that name, so two dialogs with one id would define the same array twice.
    for (const CDialog& dlg : m_dialogs) {
        out << "const CResControl s_controls" << dlg.m_nID << "[] = {\n";
        for (const CControl& c : dlg.m_controls)
            out << "    {" << c.m_nID << ", CtrlKind::" << c.m_strKind << ", " << Quote(c.m_strText)
                << ", " << c.m_nImageID << ", 0x" << std::hex << c.m_dwStyle << std::dec << "u, "
                << c.m_rect[0] << ", " << c.m_rect[1] << ", " << c.m_rect[2] << ", " << c.m_rect[3]
                << "},\n";
        out << "};\n";
    }
    out << "}  // namespace\n\nconst CResDialog g_resDialogs[] = {\n";
    // std::hex stays in force until std::dec, so the switch back is needed before the rectangle;
    // otherwise a width of 16 would be printed as 10.
    for (const CDialog& d : m_dialogs)
        out << "    {" << d.m_nID << ", " << Quote(d.m_strCaption) << ", 0x" << std::hex
            << d.m_dwStyle << "u, 0x" << d.m_dwExStyle << std::dec << "u, " << d.m_rect[0] << ", "
            << d.m_rect[1] << ", " << d.m_rect[2] << ", " << d.m_rect[3] << ", " << d.m_nPointSize
            << ", " << Quote(d.m_strFont) << ", s_controls" << d.m_nID << ", "
            << d.m_controls.size() << "},\n";
    out << "};\nconst int g_nResDialogs = " << m_dialogs.size()
        << ";\n\nconst CResString g_resStrings[] = {\n";
    for (const auto& [nID, str] : m_strings)
        out << "    {" << nID << ", " << Quote(str) << "},\n";
    out << "};\nconst int g_nResStrings = " << m_strings.size() << ";\n";
    auto emitIds = [&out](const char* pszName, const std::map<int, std::string>& ids) {
        out << "\nconst int g_res" << pszName << "[] = {";
        for (const auto& entry : ids)
            out << entry.first << ", ";
        out << "};\nconst int g_nRes" << pszName << " = " << ids.size() << ";\n";
    };
    emitIds("Bitmaps", m_bitmaps);
    emitIds("Icons", m_icons);
    // The header's symbols by name, so tests and tools name ids as the script does.
    out << "\nconst CResSymbol g_resSymbols[] = {\n";
    for (const auto& [strName, nValue] : m_symbols)
        out << "    {" << Quote(strName) << ", " << nValue << "},\n";
    out << "};\nconst int g_nResSymbols = " << m_symbols.size() << ";\n";
    return out.str();
}

std::string ReadFile(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + pszPath);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Works line by line, so a quoted string ends at the end of its line at the latest. Commas and
// bars are tokens of their own even without spaces around them: "A|B" gives three.
std::vector<CToken> Tokenize(const std::string& strScript)
{
    std::vector<CToken> tokens;
    std::istringstream lines(strScript);
    for (std::string strLine; std::getline(lines, strLine);) {
        std::size_t i = 0;
        while (i < strLine.size() && std::isspace(static_cast<unsigned char>(strLine[i])))
            ++i;
        if (i < strLine.size() && strLine[i] == '#')
            continue;  // preprocessor lines: the symbols come from the header
        while (i < strLine.size()) {
            const char c = strLine[i];
            // The file is read in binary, so lines ending in CR LF still carry the CR, which is
            // skipped here as space.
            if (std::isspace(static_cast<unsigned char>(c)) || c == '\r') {
                ++i;
            } else if (c == '/' && i + 1 < strLine.size() && strLine[i + 1] == '/') {
                break;
            } else if (c == '"') {
                CToken token{true, {}};
                for (++i; i < strLine.size(); ++i) {
                    if (strLine[i] == '"') {
                        // A doubled quote stands for one quote inside the text: "a""b" yields a"b.
                        // A single one closes the string.
                        if (i + 1 < strLine.size() && strLine[i + 1] == '"') {
                            token.m_strText += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (strLine[i] == '\\' && i + 1 < strLine.size() && strLine[i + 1] == '0') {
                        ++i;  // the explicit terminator of version strings
                        continue;
                    }
                    token.m_strText += strLine[i];
                }
                ++i;
                tokens.push_back(token);
            } else if (c == ',' || c == '|') {
                tokens.push_back({false, std::string(1, c)});
                ++i;
            } else {
                std::size_t j = i;
                while (j < strLine.size() &&
                       !std::isspace(static_cast<unsigned char>(strLine[j])) && strLine[j] != ',' &&
                       strLine[j] != '|' && strLine[j] != '"')
                    ++j;
                std::string strWord = strLine.substr(i, j - i);
                // Drops the long suffix so that 0x4L becomes 0x4. The test for a leading digit
                // protects names that happen to end in L.
                if (strWord.size() > 1 && (strWord.back() == 'L' || strWord.back() == 'l') &&
                    std::isdigit(static_cast<unsigned char>(strWord[0])))
                    strWord.pop_back();
                tokens.push_back({false, strWord});
                i = j;
            }
        }
    }
    return tokens;
}

std::map<std::string, long> ReadSymbols(const std::string& strHeader)
{
    std::map<std::string, long> symbols;
    std::istringstream lines(strHeader);
    for (std::string strLine; std::getline(lines, strLine);) {
        std::istringstream words(strLine);
        std::string strDefine, strName, strValue;
        // A define needs a name and a value to count, so an include guard without a value is
        // passed over. A value that does not start as a number makes stol throw, which stops the
        // run.
        if (words >> strDefine >> strName >> strValue && strDefine == "#define")
            symbols[strName] = std::stol(strValue, nullptr, 0);
    }
    return symbols;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: rcgen resource.h script.rc out.cpp\n");
        return 2;
    }
    try {
        // The header comes first on the command line and the script second, the reverse of the
        // constructor's order.
        CParser parser(Tokenize(ReadFile(argv[2])), ReadSymbols(ReadFile(argv[1])));
        parser.Parse();
        const std::string strOut = parser.Emit();
        std::ofstream out(argv[3], std::ios::binary);
        out << strOut;
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rcgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
