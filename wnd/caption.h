// A control's text as every backend shows it and a screen reader speaks it, worked out once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A caption as it shows: the text without its mnemonic marks ("&Start" shows "Start" with the S
// underlined, "R&&D" shows "R&D") and its line breaks as "\n".
struct CCaption {
    std::string m_strPlain;
    // Where the underlined letter starts in m_strPlain, in bytes and in UTF-16 units (a
    // toolkit's index), npos when the caption has no mnemonic.
    std::size_t m_nMnemonic = std::string::npos;
    std::size_t m_nMnemonicUtf16 = std::string::npos;
    char m_chMnemonic = 0;  // the mnemonic's upper-case ASCII letter or digit, 0 for none
};

// The caption of strText, UTF-8 with "\r\n" line breaks. Without bPrefix (a text control with
// SS_NOPREFIX, or a status region) '&' is a plain character. A lone '&' at the end stays.
CCaption CaptionOf(std::string_view strText, bool bPrefix = true);

// strText as a screen reader is handed it: one line, each line break ("\r\n", a lone "\r" or
// "\n") one space, none at the end, as speech services repeat or lose words at line breaks.
std::string SpokenText(std::string_view strText);

// The name a screen reader says for a control captioned strText: the caption shown, spoken.
std::string SpokenCaption(std::string_view strText, bool bPrefix = true);
