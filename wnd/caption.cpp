// A control's text as every backend shows it and a screen reader speaks it.
#include "caption.h"

#include <cctype>

namespace {
// UTF-16 units of the UTF-8 text: one per character, two for one beyond the first plane.
std::size_t Utf16Length(std::string_view str)
{
    std::size_t n = 0;
    for (const char ch : str) {
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes (10xxxxxx) add nothing, so a character counts at its lead byte: "é"
        // is two bytes and one unit, an emoji of four bytes two units.
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}
}  // namespace

CCaption CaptionOf(std::string_view strText, bool bPrefix)
{
    CCaption caption;
    std::string& str = caption.m_strPlain;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        char c = strText[i];
        // Only the "\r" of a pair is dropped; the "\n" follows on the next turn, so a pair leaves
        // one break.
        if (c == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
            continue;
        if (bPrefix && c == '&' && i + 1 < strText.size()) {
            c = strText[++i];
            // The first mark wins and later ones are only removed. Both positions are taken before
            // the letter is appended: "R&&D &Run" becomes "R&D Run" with m_nMnemonic 4.
            if (c != '&' && caption.m_nMnemonic == std::string::npos) {
                caption.m_nMnemonic = str.size();
                caption.m_nMnemonicUtf16 = Utf16Length(str);
                // A letter beyond ASCII keeps its position for the underline but leaves
                // m_chMnemonic at 0.
                if (static_cast<unsigned char>(c) < 0x80)
                    caption.m_chMnemonic =
                        static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        str += c == '\r' ? '\n' : c;
    }
    return caption;
}

std::string SpokenText(std::string_view strText)
{
    std::string str;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
            continue;
        str += c == '\r' || c == '\n' ? ' ' : c;
    }
    // Spaces of the text's own go too, so a text of only breaks and spaces ends up empty.
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

std::string SpokenCaption(std::string_view strText, bool bPrefix)
{
    return SpokenText(CaptionOf(strText, bPrefix).m_strPlain);
}
