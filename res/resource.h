// Resource and control ids, shared by the C++ code and the resource script.
#pragma once

// clang-format off

#define IDD_ABOUTBOX            100
#define IDS_ABOUTBOX            101
#define IDD_CORVANTA_DIALOG     102
#define IDB_CARD_BACK           305
#define IDR_MAINFRAME           307
#define IDC_EXCHANGE1           1010
#define IDC_EXCHANGE2           1011
#define IDC_EXCHANGE3           1012
#define IDC_EXCHANGE4           1013
#define IDC_EXCHANGE5           1014
#define IDC_START               1015
#define IDC_CHANGECARD          1016
#define IDC_BET                 1017
#define IDC_FINISH              1018
#define IDC_MESSAGE             1019
// The two sides' ids interleave: the player has 1020 and 1022 to 1025, the computer 1021 and 1026
// to 1029. A loop from 1020 to 1029 meets all ten places, but the first id plus an index does not
// give a side's place.
#define IDC_PLAYER_CARD1        1020
#define IDC_COMPUTER_CARD1      1021
#define IDC_PLAYER_CARD2        1022
#define IDC_PLAYER_CARD3        1023
#define IDC_PLAYER_CARD4        1024
#define IDC_PLAYER_CARD5        1025
#define IDC_COMPUTER_CARD2      1026
#define IDC_COMPUTER_CARD3      1027
#define IDC_COMPUTER_CARD4      1028
#define IDC_COMPUTER_CARD5      1029
// The low four bits must stay zero, since OnSysCommand masks them off before it compares.
#define IDM_ABOUTBOX            0x0010
#define IDB_CARD_FIRST          252
#define IDB_CARD_LAST           303
// clang-format on
