// The table dialog with its hands and icon in view, for the tests of every backend.
#pragma once

#include "corvantadlg.h"

class CTableProbe : public CCorvantaDlg {
public:
    const CHand& ComputerHand() const { return m_computerHand; }
    const CHand& PlayerHand() const { return m_playerHand; }
    HICON Icon() const { return m_hIcon; }
};
