// The dialog templates compiled into corvanta.exe, read back and compared with the script's.
//
// The resource compiler and rcgen read the same script; the backends build their windows from
// rcgen's tables and Windows from the compiled ones, so the two must agree control by control.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "resource.h"
#include "restable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a dialog template says about one window, in the terms of the resource tables.
struct CTemplateItem {
    int m_nID = 0;
    std::string m_strClass;  // "#128" for a class ordinal
    std::string m_strText;   // "#307" for a resource ordinal
    std::uint32_t m_dwStyle = 0;
    std::uint32_t m_dwExStyle = 0;
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
};

struct CTemplate {
    // Shares the item struct; its m_nID stays 0, as a template stores no id for the dialog itself.
    CTemplateItem m_dialog;
    // Stays 0, and m_strFont empty, when the dialog's style lacks DS_SETFONT.
    int m_nPointSize = 0;
    std::string m_strFont;
    std::vector<CTemplateItem> m_items;
};

std::string Utf8(const std::u16string& str)
{
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i) {
        std::uint32_t c = str[i];
        // Joins a surrogate pair into one code point and steps over its second half: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high half that ends the text stays a
        // unit of its own.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < str.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (str[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Full-width "Ｍ", U+FF2D, comes out as EF BC AD.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// An ordinal as the template tables show it: "#307".
std::string Ordinal(int n)
{
    std::string str(1, '#');
    str += std::to_string(n);
    return str;
}

// A class named by its ordinal or its name, in one spelling: upper case, ordinals of the
// predefined controls by name.
std::string ClassName(std::string str)
{
    // Other ordinals pass through as "#n", which ClassOf never returns, so such a control fails
    // the comparison.
    if (str == "#128")
        return "BUTTON";
    if (str == "#130")
        return "STATIC";
    // Windows compares class names without regard to case. Only ASCII letters change; the bytes of
    // a longer UTF-8 sequence are all 0x80 or above and stay as they are.
    for (char& ch : str)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return str;
}

// Reads the packed little-endian template, failing the test on running past its end.
class CReader {
public:
    CReader(const unsigned char* p, std::size_t nSize) : m_p(p), m_nSize(nSize) {}
    std::uint16_t Word()
    {
        // Take leaves n alone when it fails, so a read past the end yields 0. The zero also ends
        // the loop in TextOrOrdinal.
        std::uint16_t n = 0;
        Take(&n, sizeof n);
        return n;
    }
    std::uint32_t Dword()
    {
        std::uint32_t n = 0;
        Take(&n, sizeof n);
        return n;
    }
    // Goes through 16 signed bits so that a negative coordinate survives: 0xFFFF is -1, not 65535.
    int Short() { return static_cast<std::int16_t>(Word()); }
    std::uint8_t Byte()
    {
        std::uint8_t n = 0;
        Take(&n, sizeof n);
        return n;
    }
    // A null-terminated UTF-16 text, or an ordinal (0xFFFF, then the number) shown as "#n".
    std::string TextOrOrdinal()
    {
        // A first word of 0 is an empty text, which is also how a template says "no menu" or
        // "default class".
        std::uint16_t ch = Word();
        if (ch == 0xFFFF)
            return Ordinal(Word());
        std::u16string str;
        for (; ch != 0 && !m_bOverrun; ch = Word())
            str += static_cast<char16_t>(ch);
        return Utf8(str);
    }
    // Rounds the offset from the template's start up to a multiple of four: 30 becomes 32, 32
    // stays.
    void AlignDword() { m_nPos = (m_nPos + 3) & ~std::size_t{3}; }
    void Skip(std::size_t n) { m_nPos += n; }
    // Skip and AlignDword move without a bounds check, so the position is compared as well as the
    // flag. Standing exactly at the end is no overrun.
    bool Overrun() const { return m_bOverrun || m_nPos > m_nSize; }

private:
    void Take(void* pOut, std::size_t n)
    {
        // A failed read does not advance, but the flag stays set for good, so a shorter read that
        // still fits cannot hide the failure.
        if (m_nPos + n > m_nSize) {
            m_bOverrun = true;
            return;
        }
        std::memcpy(pOut, m_p + m_nPos, n);
        m_nPos += n;
    }
    const unsigned char* m_p;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
    bool m_bOverrun = false;
};

constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT

// DIALOG and DIALOGEX templates alike.
CTemplate Parse(const unsigned char* p, std::size_t nSize)
{
    CReader in(p, nSize);
    CTemplate tmpl;
    CTemplateItem& dlg = tmpl.m_dialog;
    // DIALOGEX opens with version 1 and signature 0xFFFF, where a plain DIALOG has its style. The
    // size test comes first so that a shorter block is not touched here.
    const bool bEx = nSize >= 4 && p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
    if (bEx) {
        in.Skip(4 + 4);  // version and signature, help id
        // DIALOGEX stores the extended style before the style, DIALOG the other way round; the
        // items below differ in the same way.
        dlg.m_dwExStyle = in.Dword();
        dlg.m_dwStyle = in.Dword();
    } else {
        dlg.m_dwStyle = in.Dword();
        dlg.m_dwExStyle = in.Dword();
    }
    const int nItems = in.Word();
    dlg.m_x = in.Short();
    dlg.m_y = in.Short();
    dlg.m_cx = in.Short();
    dlg.m_cy = in.Short();
    // The check also consumes the menu field; without this read the class and caption would be
    // taken from the wrong place.
    EXPECT_EQ(in.TextOrOrdinal(), "") << "a dialog with a menu";
    dlg.m_strClass = in.TextOrOrdinal();
    dlg.m_strText = in.TextOrOrdinal();
    // The font fields are present only with this style bit. Reading them without it would shift
    // every item that follows.
    if (dlg.m_dwStyle & kSetFont) {
        tmpl.m_nPointSize = in.Word();
        if (bEx)
            in.Skip(2 + 1 + 1);  // weight, italic, character set
        tmpl.m_strFont = in.TextOrOrdinal();
    }
    for (int i = 0; i < nItems && !in.Overrun(); ++i) {
        // Each item starts on a DWORD boundary. Aligning here, not after the item, keeps the last
        // one from stepping past a template that ends unpadded.
        in.AlignDword();
        CTemplateItem item;
        if (bEx) {
            in.Skip(4);  // help id
            item.m_dwExStyle = in.Dword();
            item.m_dwStyle = in.Dword();
        } else {
            item.m_dwStyle = in.Dword();
            item.m_dwExStyle = in.Dword();
        }
        item.m_x = in.Short();
        item.m_y = in.Short();
        item.m_cx = in.Short();
        item.m_cy = in.Short();
        // The id is 32 bits wide in DIALOGEX and 16 in DIALOG. Sign extension makes 0xFFFF and
        // 0xFFFFFFFF both -1, the usual id of a static control.
        item.m_nID =
            bEx ? static_cast<std::int32_t>(in.Dword()) : static_cast<std::int16_t>(in.Word());
        item.m_strClass = in.TextOrOrdinal();
        item.m_strText = in.TextOrOrdinal();
        // The count is read first, then that many bytes are passed over; 0 skips nothing.
        in.Skip(in.Word());  // creation data
        tmpl.m_items.push_back(item);
    }
    EXPECT_FALSE(in.Overrun()) << "the template is cut short";
    return tmpl;
}

// The predefined class of each kind of control.
std::string ClassOf(CtrlKind kind)
{
    // Several kinds share a window class, so the class alone cannot tell a check box from a group
    // box; the test's style comparison does that.
    switch (kind) {
    case CtrlKind::PushButton:
    case CtrlKind::CheckBox:
    case CtrlKind::GroupBox:
        return "BUTTON";
    case CtrlKind::Text:
    case CtrlKind::Bitmap:
    case CtrlKind::Icon:
        return "STATIC";
    }
    return "?";
}

class CTemplateTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        // Loaded as data, the program is only mapped and none of its code runs. The empty wide
        // literal joins CORVANTA_EXE into one wide string, so the macro has to be a string
        // literal.
        s_hModule = LoadLibraryExW(L"" CORVANTA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        if (s_hModule)
            FreeLibrary(s_hModule);
        s_hModule = nullptr;
    }
    static CTemplate Compiled(int nID)
    {
        HRSRC hInfo =
            FindResourceExW(s_hModule, MAKEINTRESOURCEW(5) /* RT_DIALOG */, MAKEINTRESOURCEW(nID),
                            MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
        // An empty template makes a missing dialog fail in the test's comparisons instead of being
        // parsed from null.
        if (!hInfo)
            return {};
        // The bytes belong to the loaded module and need no release. Parse copies what it keeps,
        // so the result does not depend on the module staying loaded.
        const auto* p =
            static_cast<const unsigned char*>(LockResource(LoadResource(s_hModule, hInfo)));
        return Parse(p, SizeofResource(s_hModule, hInfo));
    }
    static HMODULE s_hModule;
};

HMODULE CTemplateTest::s_hModule = nullptr;

TEST_P(CTemplateTest, CompiledTemplateHoldsEveryControlAsTheScriptHasIt)
{
    // Must come before Compiled: with a null module, FindResourceExW would search the test program
    // itself.
    ASSERT_NE(s_hModule, nullptr) << "cannot open " << CORVANTA_EXE;
    const CResDialog* pScript = ResFindDialog(GetParam());
    ASSERT_NE(pScript, nullptr);
    const CTemplate compiled = Compiled(GetParam());
    const CTemplateItem& dlg = compiled.m_dialog;
    EXPECT_EQ(dlg.m_dwStyle, pScript->m_dwStyle);
    EXPECT_EQ(dlg.m_dwExStyle, pScript->m_dwExStyle);
    EXPECT_EQ(dlg.m_strText, pScript->m_pszCaption);
    EXPECT_EQ(dlg.m_strClass, "");
    // The outer parentheses keep the macro from splitting its arguments at the commas within the
    // braces.
    EXPECT_EQ((std::vector<int>{dlg.m_x, dlg.m_y, dlg.m_cx, dlg.m_cy}),
              (std::vector<int>{pScript->m_x, pScript->m_y, pScript->m_cx, pScript->m_cy}));
    EXPECT_EQ(compiled.m_nPointSize, pScript->m_nPointSize);
    EXPECT_EQ(compiled.m_strFont, pScript->m_pszFont);

    // Fatal, because the loop indexes the compiled items by the script's count.
    ASSERT_EQ(compiled.m_items.size(), static_cast<std::size_t>(pScript->m_nControls));
    for (int i = 0; i < pScript->m_nControls; ++i) {
        // Paired by position, not by id: ids such as -1 can repeat, and the order of controls is
        // also their tab order.
        const CResControl& want = pScript->m_pControls[i];
        const CTemplateItem& got = compiled.m_items[static_cast<std::size_t>(i)];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(want.m_nID));
        EXPECT_EQ(got.m_nID, want.m_nID);
        EXPECT_EQ(ClassName(got.m_strClass), ClassOf(want.m_kind));
        EXPECT_EQ(got.m_dwStyle, want.m_dwStyle);
        EXPECT_EQ(got.m_dwExStyle, 0u);
        // An icon's text field holds the ordinal of its image, such as "#128" for image 128; other
        // kinds are compared by their text.
        EXPECT_EQ(got.m_strText, want.m_kind == CtrlKind::Icon ? Ordinal(want.m_nImageID)
                                                               : std::string(want.m_pszText));
        EXPECT_EQ((std::vector<int>{got.m_x, got.m_y, got.m_cx, got.m_cy}),
                  (std::vector<int>{want.m_x, want.m_y, want.m_cx, want.m_cy}));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CTemplateTest,
                         ::testing::Values(IDD_ABOUTBOX, IDD_CORVANTA_DIALOG),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names must differ within the suite: a third dialog added above
                             // needs its own name here, or it becomes a second "Table".
                             return info.param == IDD_ABOUTBOX ? "About" : "Table";
                         });

// No template in the program file that the script does not define.
BOOL CALLBACK CollectDialog(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
    auto* pIDs = reinterpret_cast<std::vector<int>*>(lParam);
    // A numeric name is carried in the pointer's own value and must not be read as a string. A
    // dialog with a text name is recorded as -1, so it fails the comparison instead of going
    // unnoticed.
    pIDs->push_back(IS_INTRESOURCE(pszName) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(pszName))
                                            : -1);
    return TRUE;
}

TEST(CTemplateSet, ProgramFileHoldsTheScriptsDialogsAlone)
{
    HMODULE hModule = LoadLibraryExW(L"" CORVANTA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hModule, nullptr);
    std::vector<int> ids;
    EnumResourceNamesW(hModule, MAKEINTRESOURCEW(5) /* RT_DIALOG */, &CollectDialog,
                       reinterpret_cast<LONG_PTR>(&ids));
    FreeLibrary(hModule);
    // Compares order as well as content: the ids must be listed as the enumeration delivers them.
    EXPECT_EQ(ids, (std::vector<int>{IDD_ABOUTBOX, IDD_CORVANTA_DIALOG}));
}

}  // namespace
