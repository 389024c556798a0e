// The fonts that stand in for the templates' faces where those are missing, by template.
#include "restable.h"

#include "resource.h"

const char* ResFontStandIn(int nDialogID)
{
    // Debian's metric-compatible families for the faces the two templates name: the table's
    // Mincho face and the About box's proportional Gothic one.
    switch (nDialogID) {
    case IDD_CORVANTA_DIALOG:
        return "IPAMincho";
    case IDD_ABOUTBOX:
        return "IPAPGothic";
    default:
        return nullptr;
    }
}

const char* ResFontAdvice()
{
    return "Debian: fonts-ipafont-gothic fonts-ipafont-mincho";
}
