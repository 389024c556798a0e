// The start-up benchmark's yardsticks: Qt programs that show one dialog and nothing of the game.
// Usage: emptydialog                      an empty dialog of 476 x 494 pixels titled "Empty"
//        emptydialog --label W H          the floor: a dialog titled "Corvanta", W x H pixels,
//                                         laying out one label in the table's font, so that it
//                                         pays for loading a Japanese font as the game does
//        emptydialog --controls W H       the floor with the table's standard controls added:
//                                         its four push buttons and five check boxes, in Qt's
//                                         style, and nothing else of the game
// Either ends when its window is closed.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    const bool bControls = argc == 4 && std::strcmp(argv[1], "--controls") == 0;
    if (argc == 4 && (std::strcmp(argv[1], "--label") == 0 || bControls)) {
        dialog.setWindowTitle(QStringLiteral("Corvanta"));
        dialog.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
        // The template's 9 points at 96 dots per inch, unhinted, as the table sets its font.
        QFont font(QStringLiteral("IPAMincho"));
        font.setPixelSize(12);
        font.setHintingPreference(QFont::PreferNoHinting);
        dialog.setFont(font);
        auto* pLayout = new QVBoxLayout(&dialog);
        pLayout->addWidget(new QLabel(QString::fromUtf8("カード交換はあと5回できます。"), &dialog));
        if (bControls) {
            auto* pBoxes = new QHBoxLayout;
            for (int i = 0; i < 5; ++i)
                pBoxes->addWidget(new QCheckBox(&dialog));
            pLayout->addLayout(pBoxes);
            auto* pButtons = new QHBoxLayout;
            for (const char* pszText : {"&Start", "&ChangeCard", "&Bet", "&Finish"})
                pButtons->addWidget(new QPushButton(QString::fromLatin1(pszText), &dialog));
            pLayout->addLayout(pButtons);
        }
    } else {
        dialog.setWindowTitle(QStringLiteral("Empty"));
        dialog.setFixedSize(476, 494);
    }
    return dialog.exec();
}
