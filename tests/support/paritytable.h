// The parity table: sessions of keys and clicks with what must hold after each step, read from
// tests/parity/sessions.txt and judged against what a runner reads of a backend.
//
// Standard C++ only, so that every runner can use it: in process on the headless backend, on the
// Qt program, in the Windows probe (mingw-w64) and in the browser build (emscripten). The format
// is described in tests/parity/README.md.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A control as the table names it: a resource symbol (IDC_START, IDOK), the n-th control without
// an id in template order (IDC_STATIC#1), or the open dialog itself ("dialog").
struct CParityControl {
    std::string m_strSymbol;  // as written: "IDC_START", "IDC_STATIC#2", "dialog"
    int m_nID = 0;            // the resource id; -1 for IDC_STATIC#n; 0 for the dialog
    int m_nStatic = 0;        // n of IDC_STATIC#n, 1 for the first; 0 otherwise
    bool IsDialog() const { return m_strSymbol == "dialog"; }
};

// A key stroke, with the Windows virtual-key code every backend is driven with.
struct CParityKey {
    std::string m_strName;  // as written: "Shift+Tab", "Alt+F4", "Space"
    unsigned m_nVk = 0;     // VK_TAB 0x09, VK_RETURN 0x0D, VK_ESCAPE 0x1B, VK_SPACE 0x20,
                            // VK_LEFT 0x25, VK_UP 0x26, VK_RIGHT 0x27, VK_DOWN 0x28,
                            // VK_APPS 0x5D (the Menu key),
                            // VK_F1 0x70 to VK_F12 0x7B, 'A' to 'Z', '0' to '9'
    bool m_bShift = false;
    bool m_bAlt = false;
};

enum class ParityStepKind {
    Open,     // the session's fresh table, before any input; always the first step
    Key,      // a key stroke, down then up, to the focused control of the open dialog
    KeyDown,  // a key pressed and held (no modifiers)
    KeyUp,    // the held key let go
    Click,    // a mouse click (press and release) on a control of the open dialog
    Press,    // the control's default action, as a screen reader or automation tool invokes it
    Menu,     // the entry with command id m_nCommand of the open dialog's window menu
    Close,    // the open dialog's close box
};

// The accessible states a check names; every other state a platform reports is ignored.
constexpr unsigned kParityChecked = 1, kParityUnavailable = 2, kParityFocused = 4;

enum class ParityProp {
    Window,       // the open dialog's template (m_nNumber; 0: none, the table has ended)
    Ended,        // the table has ended, with result m_nNumber when m_bHasNumber
    Focus,        // the control with the keyboard focus (m_bNone: no control has it)
    Text,         // the control's text as the program set it, '&' and all
    Name,         // its accessible name
    Description,  // its accessible description
    Checked,      // ticked (m_bNot: not ticked)
    Enabled,      // enabled (m_bNot: disabled)
    Role,         // its abstract accessible role, m_strRole
    States,       // exactly these of the three states, m_nStates
    Unchanged,    // everything a snapshot holds is as before the step
    Popup,        // the step opened the window's menu, an entry selected (m_bNone: it did not)
};

// The right side of a text comparison.
struct CParityValue {
    enum class Kind {
        Literal,   // m_strText
        AnyCard,   // any of the 52 card names ("ハートの3")
        Property,  // m_prop (Text, Name or Description) of m_control, now
        Before,    // the same property of the same control before the step
        Showdown,  // the showdown our scorer gives the ten cards the images name now: the text
                   // with its line breaks, a name or description as one line
    };
    Kind m_kind = Kind::Literal;
    std::string m_strText;
    ParityProp m_prop = ParityProp::Text;
    CParityControl m_control;
};

struct CParityCheck {
    ParityProp m_prop = ParityProp::Unchanged;
    CParityControl m_control;
    bool m_bNot = false;  // "!=", "unchecked", "disabled"
    bool m_bNone = false;
    bool m_bHasNumber = false;
    int m_nNumber = 0;
    std::string m_strRole;
    unsigned m_nStates = 0;
    CParityValue m_value;
    int m_nLine = 0;
    std::string m_strSource;  // the line as written, for messages
};

struct CParityStep {
    ParityStepKind m_kind = ParityStepKind::Open;
    CParityKey m_key;
    CParityControl m_control;  // Click, Press
    int m_nCommand = 0;        // Menu
    // The dialog (template id) a key goes to when the step names one ("key Esc to
    // IDD_CORVANTA_DIALOG": a key at a window that a dialog it owns blocks); 0: the open one.
    int m_nTarget = 0;
    std::vector<CParityCheck> m_checks;
    int m_nLine = 0;
    std::string m_strSource;
};

struct CParitySession {
    std::string m_strTitle;
    int m_nLine = 0;
    std::vector<CParityStep> m_steps;  // m_steps[0] is the Open step
};

// Reads the whole table. False, with "line N: what is wrong" in strError, on the first line it
// cannot read; sessions then holds what was read before it.
bool ParseParityTable(std::istream& in, std::vector<CParitySession>& sessions,
                      std::string& strError);
// Reads the file at pszPath; false with the reason when it cannot be opened or read.
bool LoadParityTable(const char* pszPath, std::vector<CParitySession>& sessions,
                     std::string& strError);

// The resource symbol of id nID among the table's and the About box's ids (IDC_START, IDOK);
// empty for an id the table does not name.
std::string ParitySymbolOf(int nID);
// The id of symbol strSymbol; nullopt for one the table does not know.
std::optional<int> ParityIdOf(const std::string& strSymbol);
// True for the 52 card names a screen reader says for a face ("スペードのエース").
bool IsParityCardName(const std::string& strText);

// What a runner reads of one control (or of the open dialog) at one moment.
struct CParityControlState {
    std::string m_strText;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strRole;  // "push button", "check box", "graphic", "grouping", "status",
                            // "label", "dialog"
    bool m_bChecked = false;
    bool m_bEnabled = true;
    unsigned m_nStates = 0;
};

// What a runner reads of the backend after a step: the open dialog and each of its controls.
struct CParitySnapshot {
    int m_nWindow = 0;      // template id of the open dialog, topmost first; 0 when all have ended
    bool m_bEnded = false;  // the table has ended
    std::optional<int> m_nResult;  // and its result, where the runner can read it
    std::string m_strFocus;        // symbol of the focused control, empty for none
    // The step opened the window's menu with an entry selected; the runner read it and closed
    // it with Esc, as a player would, before reading the rest. Of the step, not of the state:
    // unchanged does not compare it.
    bool m_bPopup = false;
    std::map<std::string, CParityControlState> m_controls;  // by symbol, "dialog" included
};

// Symbols for the controls of a template in order: ids (in) give "IDC_START", "IDC_STATIC#1"...
// in the same order; an unknown id gives "#<id>".
std::vector<std::string> ParitySymbolsOf(const std::vector<int>& ids);

// Judges the checks of step against the snapshots taken before and after it. Returns one
// message per check that fails ("line 12: focus IDC_START: focus is IDC_BET"), none when all hold.
std::vector<std::string> JudgeParityStep(const CParityStep& step, const CParitySnapshot& before,
                                         const CParitySnapshot& after);
// One failure of step in a runner's words: "after line 14 (key Tab)\n  " and strWhy, one of the
// messages JudgeParityStep returns.
std::string ParityStepFailure(const CParityStep& step, const std::string& strWhy);

// A name for a session that a test framework takes: "L" and its line, "_", and the letters and
// digits of its title ("L12_StartandBet"); unique, as titles and lines are.
std::string ParitySessionName(const CParitySession& session);
