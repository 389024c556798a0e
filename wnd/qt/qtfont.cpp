// Choosing the dialog font among the installed fonts when the template's face is missing.
#include "qtfont.h"

#include "restable.h"
#include "winapp.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

#include <cstdio>

namespace {

// Families whose metrics the layout may use: the faces and stand-ins chosen so far.
QSet<QString>& TrustedFamilies()
{
    static QSet<QString> s_families;
    return s_families;
}

// A font that covers Japanese (fontconfig's :lang=ja behind Qt's writing systems), outlines
// before bitmaps, in the database's order.
QString JapaneseFamily()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& strFamily : families)
        if (QFontDatabase::isSmoothlyScalable(strFamily) &&
            !QFontDatabase::isPrivateFamily(strFamily))
            return strFamily;
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

QString QtDialogFamily(const char* pszFace, const char* pszSubstitute)
{
    for (const char* pszFamily : {pszFace, pszSubstitute}) {
        const QString strFamily = QString::fromUtf8(pszFamily ? pszFamily : "");
        if (!strFamily.isEmpty() && QFontDatabase::hasFamily(strFamily)) {
            TrustedFamilies().insert(strFamily);
            return strFamily;
        }
    }
    if (QString strFamily = JapaneseFamily(); !strFamily.isEmpty())
        return strFamily;
    static bool s_bTold = false;
    if (!s_bTold) {
        s_bTold = true;
        std::fprintf(stderr,
                     "%s: no installed font covers Japanese, so the texts cannot be read (%s)\n",
                     AfxGetExeName(), ResFontAdvice());
    }
    return QString::fromUtf8(pszFace ? pszFace : "");
}

CDialogUnits QtLayoutUnits(const QFont& font)
{
    if (TrustedFamilies().contains(font.family()))
        return QtBaseUnits(font);
    const int nPixels = font.pixelSize() > 0 ? font.pixelSize() : 12;
    return {(nPixels + 1) / 2, nPixels};
}
