// The start-up benchmark's yardstick: a Qt program that shows one empty dialog of the table's size.
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

// Under CORVANTA_EXIT_AFTER_FIRST_PAINT=1 it ends right after its first frame, as the game does.
class CEmptyDialog : public QDialog {
protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        QDialog::paintEvent(pEvent);
        if (!m_bPainted && qEnvironmentVariableIntValue("CORVANTA_EXIT_AFTER_FIRST_PAINT") == 1) {
            m_bPainted = true;
            QTimer::singleShot(0, this, [this] { done(0); });
        }
    }

private:
    bool m_bPainted = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CEmptyDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    dialog.setFixedSize(476, 494);
    return dialog.exec();
}
