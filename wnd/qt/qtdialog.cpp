// CQtDialog: template layout in dialog units, controls, keyboard, mouse, menu and painting.
#include "qtdialog.h"

#include "placement.h"
#include "qtart.h"
#include "qtfont.h"
#include "wnd.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <QWindow>
#include <QtEndian>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Windows' MulDiv for positive divisors: a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    const long long nProduct = static_cast<long long>(a) * b;
    return static_cast<int>((nProduct >= 0 ? nProduct + c / 2 : nProduct - c / 2) / c);
}

QFont TemplateFont(const CResDialog& tmpl, const QScreen* pScreen)
{
    // One family only: with a missing face first in the list, Qt would look for fallbacks
    // of it on every new script.
    QFont font(QtDialogFamily(tmpl.m_pszFont, ResFontStandIn(tmpl.m_nID)));
    // Points to pixels as the dialog manager does: a whole number of pixels at the logical DPI.
    const int nDpi = pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
    font.setPixelSize(std::max(1, MulDiv(tmpl.m_nPointSize, nDpi, 72)));
    // Unhinted outlines read as well at this size, and spare the IPA fonts' hinting programs,
    // which cost the program a sixth of its memory and time at start-up.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Qt::WindowFlags WindowFlagsOf(const CResDialog& tmpl)
{
    // An application window gets a taskbar entry of its own; other dialogs stay with their owner.
    Qt::WindowFlags flags =
        (tmpl.m_dwExStyle & ResStyle::WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if ((tmpl.m_dwStyle & ResStyle::WS_CAPTION) == ResStyle::WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (tmpl.m_dwStyle & ResStyle::WS_SYSMENU)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

UINT VirtualKeyOf(const QKeyEvent& event)
{
    const int nKey = event.key();
    if (nKey >= Qt::Key_A && nKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (nKey - Qt::Key_A));
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (nKey - Qt::Key_0));
    if (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(nKey - Qt::Key_F1);
    switch (nKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Menu:
        return VK_APPS;
    default:
        return 0;
    }
}

LPARAM PackPoint(const QPoint& point)
{
    return static_cast<LPARAM>((static_cast<unsigned>(point.y() & 0xFFFF) << 16) |
                               static_cast<unsigned>(point.x() & 0xFFFF));
}

// Marks a dialog's text control for the accessible interface below, and, with the second, the
// one that is its dialog's status region.
constexpr char kTextProperty[] = "wndText";
constexpr char kStatusProperty[] = "wndStatus";
// A text control's text as the window layer has it spoken.
constexpr char kSpokenProperty[] = "wndSpoken";

// A text control as screen readers see it: named by its text, so that each new text raises
// one name change, and a status bar when it is its dialog's status region.
class CQtTextAccessible : public QAccessibleWidget {
public:
    explicit CQtTextAccessible(QLabel* pLabel) : QAccessibleWidget(pLabel, QAccessible::StaticText)
    {
    }
    QAccessible::Role role() const override
    {
        return widget()->property(kStatusProperty).toBool() ? QAccessible::StatusBar
                                                            : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->property(kSpokenProperty).toString()
                                      : QAccessibleWidget::text(t);
    }
};

// The announcement as screen readers see it: a notification of the application whose one
// text holds what it last announced, showing from then until the status region's text
// changes. A screen reader speaks a notification by its role and texts, and keeps the texts
// for its braille display and its list of past notifications.
class CQtNewsAccessible : public QAccessibleObject {
public:
    // pObject is the announcement itself or its text.
    explicit CQtNewsAccessible(QObject* pObject) : QAccessibleObject(pObject) {}
    QAccessibleInterface* parent() const override
    {
        return IsText() ? QAccessible::queryAccessibleInterface(News())
                        : QAccessible::queryAccessibleInterface(qApp);
    }
    QAccessibleInterface* child(int nIndex) const override
    {
        return !IsText() && nIndex == 0 ? QAccessible::queryAccessibleInterface(News()->m_pText)
                                        : nullptr;
    }
    int childCount() const override { return IsText() ? 0 : 1; }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        return !IsText() && pChild && pChild->object() == News()->m_pText ? 0 : -1;
    }
    QAccessible::Role role() const override
    {
        return IsText() ? QAccessible::StaticText : QAccessible::Notification;
    }
    QString text(QAccessible::Text t) const override
    {
        return IsText() && t == QAccessible::Name ? News()->m_strText : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = state.offscreen = !News()->m_bShown;
        return state;
    }
    // Over the message area, which shows the same text.
    QRect rect() const override
    {
        const QWidget* pStatus = News()->m_pStatus;
        return QRect(pStatus->mapToGlobal(QPoint(0, 0)), pStatus->size());
    }
    QWindow* window() const override { return News()->m_pStatus->window()->windowHandle(); }

private:
    bool IsText() const { return object() != News(); }
    CQtNews* News() const
    {
        QObject* pObject = object();
        return static_cast<CQtNews*>(dynamic_cast<CQtNews*>(pObject) ? pObject : pObject->parent());
    }
};

// The layer's own accessible interfaces: its text controls and the status announcement.
QAccessibleInterface* OwnAccessible(const QString& strClass, QObject* pObject)
{
    auto* pLabel = qobject_cast<QLabel*>(pObject);
    if (strClass == QLatin1String("QLabel") && pLabel && pLabel->property(kTextProperty).toBool())
        return new CQtTextAccessible(pLabel);
    // An image control is a graphic before it shows an image too; Qt's own calls an empty
    // label a text.
    if (strClass == QLatin1String("QLabel") && dynamic_cast<CQtImageLabel*>(pObject))
        return new QAccessibleWidget(pLabel, QAccessible::Graphic);
    if (strClass == QLatin1String("QWindow") && dynamic_cast<CQtNews*>(pObject))
        return new CQtNewsAccessible(pObject);
    if (strClass == QLatin1String("QObject") && dynamic_cast<CQtNews*>(pObject->parent()))
        return new CQtNewsAccessible(pObject);
    return nullptr;
}

// A check box that ticks wherever it is clicked, as on Windows; Qt's own reacts only
// over its box and caption, and these boxes have no caption. For the same reason its focus
// mark goes round the box, where Qt would draw it round the empty caption.
class CQtCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* pEvent) override
    {
        QCheckBox::paintEvent(pEvent);
        if (!hasFocus() || !text().isEmpty())
            return;
        QStyleOptionButton option;
        initStyleOption(&option);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()
                         ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this)
                         .adjusted(-2, -2, 2, 2);
        QStylePainter painter(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
};

// A push button that shows the dialog manager's default look as the classic look does, a
// one-pixel frame in the text colour round the style's button, which is one pixel smaller for
// it; the style's own mark of a default button is left out, as the frame is the mark. It can
// paint the looks it has yet to show off the screen, so that the style has them ready: drawn
// for the first time at a click, they kept the user waiting.
class CQtPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    void SetDefaultLook(bool bDefaultLook)
    {
        if (bDefaultLook == m_bDefaultLook)
            return;
        m_bDefaultLook = bDefaultLook;
        update();
    }

    // Its look enabled, and with the default look (which a click gives) pressed under the
    // pointer with the focus, painted into a scratch image at the screen's scale; the button
    // itself is left as it is.
    void PaintLooksOffscreen()
    {
        const qreal dRatio = devicePixelRatioF();
        QImage image(size() * dRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font());
        QStyleOptionButton option;
        initStyleOption(&option);
        // The style keys its cached looks by state, not by the palette's colour group, which
        // the widget's palette takes from the button's state: it must be the enabled one.
        option.palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active
                                                             : QPalette::Inactive);
        option.state |= QStyle::State_Enabled;
        PaintLook(painter, option, false);
        PaintLook(painter, option, true);
        option.state |= QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_HasFocus;
        option.state &= ~QStyle::State_Raised;
        PaintLook(painter, option, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        PaintLook(painter, option, m_bDefaultLook);
    }

private:
    void PaintLook(QPainter& painter, QStyleOptionButton option, bool bDefaultLook) const
    {
        option.features &= ~QStyleOptionButton::DefaultButton;
        if (bDefaultLook) {
            const QRect all = option.rect;
            const QColor colour = option.palette.color(QPalette::WindowText);
            painter.fillRect(all.left(), all.top(), all.width(), 1, colour);
            painter.fillRect(all.left(), all.bottom(), all.width(), 1, colour);
            painter.fillRect(all.left(), all.top() + 1, 1, all.height() - 2, colour);
            painter.fillRect(all.right(), all.top() + 1, 1, all.height() - 2, colour);
            option.rect = all.adjusted(1, 1, -1, -1);
        }
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }

    bool m_bDefaultLook = false;
};

// A group box in the classic layout: the frame's top line half the font's line height below the
// box's top, less a pixel, and the title on that line, its text 8 pixels in from the box's left
// and level with its top, with the line left out behind it and a pixel either side. Qt's styles
// put the title above the frame, which left the frame a line shorter than the template's box.
// The frame keeps the style's look. Under Fusion this code paints it, as Fusion stretches its
// frame image over the box; at 1x as fills, since Qt's raster engine blends a stretched image
// taller than about a hundred lines on its thread pool, and the first paint would start a thread.
class CQtGroupBox : public QGroupBox {
public:
    // nLineHeight: the dialog font's line height in pixels, which 8 dialog units make.
    CQtGroupBox(const QString& strTitle, QWidget* pParent, int nLineHeight)
        : QGroupBox(strTitle, pParent), m_nLineHeight(nLineHeight)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect titleRect = TitleRect();
        painter.save();
        if (!titleRect.isEmpty())
            painter.setClipRegion(QRegion(rect()) - QRect(titleRect.left() - 1, 0,
                                                          titleRect.width() + 2, LineRow() + 2));
        PaintFrame(painter, option);
        painter.restore();
        if (titleRect.isEmpty())
            return;
        const int nMnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                                  ? Qt::TextShowMnemonic
                                  : Qt::TextHideMnemonic;
        style()->drawItemText(&painter, titleRect, Qt::AlignLeft | Qt::AlignTop | nMnemonic,
                              palette(), isEnabled(), title(), QPalette::WindowText);
    }

private:
    static constexpr int kTitleIndent = 8;

    // The frame's top line, in the box's own coordinates.
    int LineRow() const { return m_nLineHeight / 2 - 1; }
    // Where the title's text goes; empty without a title.
    QRect TitleRect() const
    {
        if (title().isEmpty())
            return QRect();
        const QFontMetrics metrics(font());
        return QRect(kTitleIndent, 0, metrics.horizontalAdvance(title()), metrics.height());
    }

    void PaintFrame(QStylePainter& painter, const QStyleOptionGroupBox& option)
    {
        QRect frame = rect();
        if (style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
            // Fusion's frame image has its line one pixel in from the top.
            frame.setTop(LineRow() - 1);
            if (QtPaintGroupBoxFrame(painter, frame))
                return;
            // Fusion's own way with its image at other scales.
            QPixmap image = QtCacheGroupBoxFrame();
            if (image.isNull())
                image = QPixmap::fromImage(QtGroupBoxFrameImage());
            qDrawBorderPixmap(&painter, frame, QMargins(6, 6, 6, 6), image);
            return;
        }
        frame.setTop(LineRow());
        QStyleOptionFrame look;
        look.QStyleOption::operator=(option);
        look.rect = frame;
        look.lineWidth = option.lineWidth;
        look.midLineWidth = option.midLineWidth;
        look.features = option.features;
        painter.drawPrimitive(QStyle::PE_FrameGroupBox, look);
    }

    int m_nLineHeight;
};

}  // namespace

CQtNews::CQtNews(QLabel* pStatus) : m_pStatus(pStatus), m_pText(new QObject(this)) {}

QAccessibleInterface* CQtNews::accessibleRoot() const
{
    return QAccessible::queryAccessibleInterface(const_cast<CQtNews*>(this));
}

void CQtNews::Show(bool bShown)
{
    if (m_bShown == bShown)
        return;
    m_bShown = bShown;
    QAccessibleEvent event(this, bShown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

CDialogUnits QtBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int nWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The height from the typographic line metrics: for the template faces they are the ones
    // the dialog manager reads, and the IPA stand-ins share them, while their Windows metrics
    // reserve extra room below the line that would make every dialog a sixth taller.
    int nHeight = metrics.height();
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 72 && raw.unitsPerEm() > 0) {
        const int nAscender = qFromBigEndian<qint16>(os2.constData() + 68);
        const int nDescender = qFromBigEndian<qint16>(os2.constData() + 70);
        if (nAscender - nDescender > 0)
            nHeight = qRound((nAscender - nDescender) * raw.pixelSize() / raw.unitsPerEm());
    }
    return {(nWidth / 26 + 1) / 2, nHeight};
}

CQtImageLabel::CQtImageLabel(QWidget* pParent, QSize emptySize)
    : QLabel(pParent), m_emptySize(emptySize)
{
}

void CQtImageLabel::SetImage(int nImageID)
{
    // The same image again changes nothing on the screen.
    if (nImageID && nImageID == m_nImageID)
        return;
    const QPixmap pixmap =
        nImageID ? QtImagePixmap(nImageID, 0, QtArtScale(devicePixelRatioF())) : QPixmap();
    // An image covers all of its place, so what lies under it need not be painted with it.
    setAttribute(Qt::WA_OpaquePaintEvent, !pixmap.isNull() && !pixmap.hasAlphaChannel());
    if (pixmap.isNull()) {
        m_nImageID = 0;
        clear();
        resize(m_emptySize);
        return;
    }
    m_nImageID = nImageID;
    setPixmap(pixmap);
    resize(pixmap.deviceIndependentSize().toSize());
}

void CQtImageLabel::paintEvent(QPaintEvent* /*pEvent*/)
{
    if (!m_nImageID)
        return;
    // Drawn at the scale of the screen painted on now, which may differ from the one the
    // image was put up on.
    const qreal dRatio = devicePixelRatioF();
    const int nScale = QtArtScale(dRatio);
    const QPixmap pixmap = QtImagePixmap(m_nImageID, 0, nScale);
    QPainter painter(this);
    const bool bOwnScale = pixmap.devicePixelRatio() == dRatio;
    if (bOwnScale && nScale > 2) {
        // One image pixel to one screen pixel, in screen pixels: Qt copies such images as they
        // are, where at a scale of 3 it would step through them as for any other size.
        const QImage image = pixmap.toImage();
        const QImage unscaled(image.constBits(), image.width(), image.height(),
                              image.bytesPerLine(), image.format());
        painter.setWorldTransform(QTransform::fromScale(1 / dRatio, 1 / dRatio));
        painter.drawImage(0, 0, unscaled);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !bOwnScale);
    painter.drawPixmap(0, 0, pixmap);
}

QRect CQtDialog::ToPixels(int x, int y, int cx, int cy) const
{
    // Position and size convert separately, as the dialog manager converts them.
    return QRect(MulDiv(x, m_units.m_nBaseX, 4), MulDiv(y, m_units.m_nBaseY, 8),
                 MulDiv(cx, m_units.m_nBaseX, 4), MulDiv(cy, m_units.m_nBaseY, 8));
}

QWidget* CQtDialog::CreateWidget(const CDlgControl& control)
{
    const CResControl& t = control.m_tmpl;
    const QString strText = QString::fromUtf8(t.m_pszText);
    QRect rect = ToPixels(t.m_x, t.m_y, t.m_cx, t.m_cy);
    switch (t.m_kind) {
    case CtrlKind::PushButton: {
        auto* pButton = new CQtPushButton(strText, this);
        pButton->setAutoDefault(false);
        pButton->setDefault((t.m_dwStyle & ResStyle::BS_DEFPUSHBUTTON) != 0);
        pButton->setAccessibleName(QString::fromStdString(control.SpokenName()));
        connect(pButton, &QAbstractButton::clicked, this,
                [this, nIndex = control.m_nIndex] { OnClicked(nIndex); });
        pButton->setGeometry(rect);
        return pButton;
    }
    case CtrlKind::CheckBox: {
        auto* pBox = new CQtCheckBox(strText, this);
        pBox->setAccessibleName(QString::fromStdString(control.SpokenName()));
        // A tick from assistive technology (its toggle action) changes the box without a click:
        // every change that the dialog manager did not make itself counts as the click.
        connect(pBox, &QAbstractButton::toggled, this,
                [this, nIndex = control.m_nIndex] { OnClicked(nIndex); });
        pBox->setGeometry(rect);
        return pBox;
    }
    case CtrlKind::GroupBox: {
        auto* pGroup = new CQtGroupBox(strText, this, m_units.m_nBaseY);
        pGroup->setAccessibleName(QString::fromStdString(control.SpokenName()));
        // Clicks go through a group box to what lies under it, as on Windows.
        pGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
        pGroup->setGeometry(rect);
        return pGroup;
    }
    case CtrlKind::Text: {
        static const bool s_bFactory = (QAccessible::installFactory(OwnAccessible), true);
        auto* pLabel = new QLabel(this);
        // Before any text, which would make Qt build the label's default interface.
        pLabel->setProperty(kTextProperty, s_bFactory);
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setWordWrap(true);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (t.m_dwStyle & ResStyle::SS_SUNKEN) {
            pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pLabel->setLineWidth(1);
            // One pixel inside the edge: the start message just fits on one line, as with the
            // template font.
            pLabel->setMargin(1);
        }
        pLabel->setIndent(0);
        pLabel->setProperty(kSpokenProperty, QString::fromStdString(control.SpokenName()));
        pLabel->setText(QString::fromStdString(control.ShownCaption().m_strPlain));
        pLabel->setGeometry(rect);
        return pLabel;
    }
    case CtrlKind::Bitmap: {
        auto* pImage = new CQtImageLabel(this, rect.size());
        pImage->setGeometry(rect);
        return pImage;
    }
    case CtrlKind::Icon: {
        auto* pIcon = new QLabel(this);
        // An icon control takes the size of the icon it shows.
        rect.setSize(QSize(32, 32));
        if (ResHasIcon(t.m_nImageID))
            pIcon->setPixmap(QtImagePixmap(t.m_nImageID, 32, QtArtScale(devicePixelRatioF())));
        pIcon->setGeometry(rect);
        return pIcon;
    }
    }
    return new QWidget(this);
}

CQtDialog::CQtDialog(CDialog* pDlg, const CResDialog& tmpl, CQtDialog* pOwner)
    : QDialog(pOwner, WindowFlagsOf(tmpl)), CDlgWindow(pDlg, tmpl, pOwner)
{
    setWindowTitle(QString::fromUtf8(tmpl.m_pszCaption));
    setFont(TemplateFont(tmpl, pOwner ? pOwner->screen() : QGuiApplication::primaryScreen()));
    m_units = QtLayoutUnits(font());
    const QRect client = ToPixels(0, 0, tmpl.m_cx, tmpl.m_cy);
    setFixedSize(client.size());
    setMouseTracking(true);
    installEventFilter(this);

    for (const auto& pControl : Controls()) {
        QWidget* pWidget = CreateWidget(*pControl);
        pWidget->setMouseTracking(true);
        pWidget->installEventFilter(this);
        pWidget->setEnabled(pControl->m_bEnabled);
        pWidget->setVisible((pControl->m_tmpl.m_dwStyle & ResStyle::WS_VISIBLE) != 0);
        // The first control in the template lies on top, as the dialog manager stacks them.
        pWidget->lower();
        m_widgets.push_back(pWidget);
    }
    ShowDefaultLook();
}

CQtDialog::~CQtDialog()
{
    removeEventFilter(this);
    for (QWidget* pWidget : m_widgets)
        pWidget->removeEventFilter(this);
}

QWidget* CQtDialog::WidgetAt(int nIndex) const
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_widgets.size()
               ? m_widgets[static_cast<std::size_t>(nIndex)]
               : nullptr;
}

int CQtDialog::IndexOfWidget(const QObject* pObject) const
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i)
        if (m_widgets[i] == pObject)
            return static_cast<int>(i);
    return -1;
}

void CQtDialog::RunLoop()
{
    // A template at (0, 0) asks for the place the Windows program gives it.
    if (Template().m_x == 0 && Template().m_y == 0)
        PlaceCentred();
    exec();
}

void CQtDialog::PlaceCentred()
{
    // Centred frame and all. Some platforms know the frame once the window exists, others
    // only once it is shown; the owner's is the best guess then, as the two are framed alike.
    create();
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // With the frame a guess, the place is put right once the window manager has told it.
    m_bGuessedFrame = frame.isNull();
    const QWidget* pOwner = parentWidget();
    const QWindow* pOwnerWindow = pOwner ? pOwner->windowHandle() : nullptr;
    if (frame.isNull() && pOwnerWindow)
        frame = pOwnerWindow->frameMargins();
    m_placedFrame = frame;
    move(CentredFrameOrigin(frame));
}

QPoint CQtDialog::CentredFrameOrigin(const QMargins& frame) const
{
    const QWidget* pOwner = parentWidget();
    const QScreen* pScreen = pOwner ? pOwner->screen() : QGuiApplication::primaryScreen();
    if (!pScreen)
        return pos();
    const QRect work = pScreen->availableGeometry();
    const RECT rcWork{work.left(), work.top(), work.left() + work.width(),
                      work.top() + work.height()};
    RECT rcOwner{};
    if (pOwner && pOwner->isVisible() && !pOwner->isMinimized()) {
        const QRect around = pOwner->frameGeometry();
        rcOwner = RECT{around.left(), around.top(), around.left() + around.width(),
                       around.top() + around.height()};
    }
    const POINT origin = CentredOrigin(width() + frame.left() + frame.right(),
                                       height() + frame.top() + frame.bottom(),
                                       rcOwner.right > rcOwner.left ? &rcOwner : nullptr, rcWork);
    return QPoint(origin.x, origin.y);
}

void CQtDialog::PlaceAgainOnceFramed()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        return;
    m_bGuessedFrame = false;
    // Moved by the frame the window now has: the widget's own record of it may lag behind.
    if (frame != m_placedFrame)
        windowHandle()->setFramePosition(CentredFrameOrigin(frame));
}

void CQtDialog::QuitLoop()
{
    // The result stays with the dialog manager: the layer's results are wider than QDialog's int.
    done(QDialog::Rejected);
}

void CQtDialog::ShowFocus(int nIndex, Qt::FocusReason reason)
{
    QWidget* pWidget = WidgetAt(nIndex);
    // Qt's focus waits on the dialog itself while no control has the dialog manager's (a dialog
    // it owns has it) or while that one rests on a disabled control.
    if (!pWidget) {
        if (nIndex < 0)
            setFocus(reason);
        return;
    }
    if (pWidget->isEnabled())
        pWidget->setFocus(reason);
    else
        setFocus(reason);
}

void CQtDialog::OnFocus(int nIndex, bool bByKey)
{
    ShowDefaultLook();
    ShowFocus(nIndex, bByKey ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void CQtDialog::ShowDefaultLook()
{
    const int nLook = DefaultLookIndex();
    if (nLook == m_nDefaultLook)
        return;
    if (auto* pOld = dynamic_cast<CQtPushButton*>(WidgetAt(m_nDefaultLook)))
        pOld->SetDefaultLook(false);
    if (auto* pNew = dynamic_cast<CQtPushButton*>(WidgetAt(nLook)))
        pNew->SetDefaultLook(true);
    m_nDefaultLook = nLook;
}

void CQtDialog::OnControlChanged(CDlgControl& control, DlgChange change)
{
    QWidget* pWidget = WidgetAt(control.m_nIndex);
    switch (change) {
    case DlgChange::Text: {
        // Buttons and group boxes take the caption with its marks, which Qt underlines (its
        // shortcuts are off: the dialog manager has the mnemonics); names come from the layer.
        const QString strCaption = QString::fromStdString(control.m_strText);
        const QString strSpoken = QString::fromStdString(control.SpokenName());
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
            pButton->setText(strCaption);
            if (control.m_tmpl.m_kind == CtrlKind::PushButton || !strCaption.isEmpty())
                pButton->setAccessibleName(strSpoken);
        } else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget)) {
            pGroup->setTitle(strCaption);
            pGroup->setAccessibleName(strSpoken);
        } else if (control.m_tmpl.m_kind == CtrlKind::Text) {
            // The label is named by its text: setText alone tells a screen reader, once.
            auto* pLabel = static_cast<QLabel*>(pWidget);
            pLabel->setProperty(kSpokenProperty, strSpoken);
            pLabel->setText(QString::fromStdString(control.ShownCaption().m_strPlain));
            if (control.m_bStatus && accessibleDescription() != strSpoken)
                setAccessibleDescription(strSpoken);
        }
        break;
    }
    case DlgChange::Enabled: {
        // Qt hands the focus on when its widget is disabled; the dialog manager's focus stays.
        // Qt's own stays too while the handler that disabled the control runs, then waits on
        // the dialog: a screen reader hears no other control on the way, and then the dialog
        // with what the handler made of it (the showdown).
        m_bHoldFocus = true;
        const bool bWait = !control.m_bEnabled && pWidget->hasFocus();
        if (bWait) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!HasEnded())
                        ShowFocus(GetFocusIndex(), Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        pWidget->setEnabled(control.m_bEnabled);
        m_bHoldFocus = false;
        if (control.m_nIndex == GetFocusIndex() && !bWait)
            ShowFocus(control.m_nIndex, Qt::OtherFocusReason);
        break;
    }
    case DlgChange::Check:
        if (auto* pBox = qobject_cast<QCheckBox*>(pWidget)) {
            const QSignalBlocker own(pBox);
            pBox->setChecked(control.m_nCheck == BST_CHECKED);
        }
        break;
    case DlgChange::Image:
        if (control.m_tmpl.m_kind == CtrlKind::Bitmap) {
            const auto* pImage = reinterpret_cast<const CDlgImage*>(control.m_hImage);
            static_cast<CQtImageLabel*>(pWidget)->SetImage(pImage ? pImage->m_nID : 0);
            // Qt tells a screen reader of every name set; an image shown again is no news.
            if (const QString strName = QString::fromStdString(control.m_strName);
                pWidget->accessibleName() != strName)
                pWidget->setAccessibleName(strName);
        }
        break;
    case DlgChange::Name:
        pWidget->setAccessibleName(QString::fromStdString(control.m_strName));
        break;
    case DlgChange::Description:
        pWidget->setAccessibleDescription(QString::fromStdString(control.m_strDescription));
        break;
    case DlgChange::Status:
        // The dialog reads as its status: a screen reader on the dialog hears the latest text.
        pWidget->setProperty(kStatusProperty, true);
        setAccessibleDescription(QString::fromStdString(control.SpokenName()));
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget); pLabel && !m_pNews)
            m_pNews = std::make_unique<CQtNews>(pLabel);
        break;
    case DlgChange::ToolTip:
        pWidget->setToolTip(QString::fromStdString(control.m_strToolTip));
        break;
    }
}

void CQtDialog::OnAnnounce(CDlgControl& control, std::string_view strText)
{
    if (!m_pNews || !control.m_bStatus)
        return;
    // The news of before is over. The new one waits for the handler to end, which may still
    // move the focus, and tells only the last of the texts it announced.
    m_pNews->Show(false);
    m_strNewsDue = QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size()));
    if (!m_bNewsDue) {
        m_bNewsDue = true;
        QMetaObject::invokeMethod(
            this, [this] { Announce(); }, Qt::QueuedConnection);
    }
}

void CQtDialog::Announce()
{
    m_bNewsDue = false;
    const QString str = m_strNewsDue;
    if (HasEnded() || str.isEmpty())
        return;
    // With the focus on the dialog itself, or going there from a control gone off, a screen
    // reader reads the dialog with its description, the status region's text, which the news
    // would say again.
    const QWidget* pFocus = WidgetAt(GetFocusIndex());
    if (hasFocus() || !pFocus || !pFocus->isEnabled())
        return;
    m_pNews->m_strText = str;
    m_pNews->Show(true);
}

void CQtDialog::OnCaptionChanged()
{
    setWindowTitle(QString::fromStdString(Caption()));
}

void CQtDialog::OnDescriptionChanged()
{
    // A status region describes its dialog with its own text.
    if (!m_pNews)
        setAccessibleDescription(QString::fromStdString(Description()));
}

void CQtDialog::OnPushed(int nIndex, bool bPushed)
{
    if (auto* pButton = qobject_cast<QAbstractButton*>(WidgetAt(nIndex)))
        pButton->setDown(bPushed);
}

void CQtDialog::OnIconChanged()
{
    // One icon serves both slots: it holds the 16 and the 32 pixel image.
    HICON hIcon = GetIcon(true) ? GetIcon(true) : GetIcon(false);
    setWindowIcon(hIcon ? QtWindowIcon(reinterpret_cast<const CDlgIcon*>(hIcon)->m_nID) : QIcon());
}

void CQtDialog::OnMenuChanged()
{
    delete m_pMenu;
    m_pMenu = nullptr;
}

void CQtDialog::OnClicked(int nIndex)
{
    // The button has changed already; the dialog manager takes its word, or puts it back when
    // the dialog takes no input now.
    auto* pBox = qobject_cast<QCheckBox*>(WidgetAt(nIndex));
    ControlClicked(nIndex, pBox && pBox->isChecked() ? BST_CHECKED : BST_UNCHECKED);
    OnControlChanged(*Controls()[static_cast<std::size_t>(nIndex)], DlgChange::Check);
}

bool CQtDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Once the window is on the screen the window manager has framed and placed it.
    if (m_bGuessedFrame && pWatched == this && windowHandle() && windowHandle()->isExposed())
        PlaceAgainOnceFramed();
    const int nIndex = IndexOfWidget(pWatched);
    if (nIndex < 0 && pWatched != this)
        return false;
    if (pEvent->type() == QEvent::MouseMove && !m_bPrepared) {
        m_bPrepared = true;
        // The pointer on its way to a button: time enough for what the first click would do
        // the first time, once this event is through.
        QTimer::singleShot(0, this, [this] { PrepareFirstClick(); });
    }
    switch (pEvent->type()) {
    case QEvent::FocusIn:
        if (nIndex >= 0 && !m_bHoldFocus) {
            FocusMovedTo(nIndex);
            ShowDefaultLook();
        }
        return false;
    case QEvent::ShortcutOverride:
        // Keys reach the dialog manager as key presses; Qt's mnemonic shortcuts would click
        // buttons on their own, and later.
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OnKey(*static_cast<QKeyEvent*>(pEvent));
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        CDlgNode* pTarget =
            nIndex >= 0 ? static_cast<CDlgNode*>(Controls()[static_cast<std::size_t>(nIndex)].get())
                        : static_cast<CDlgNode*>(this);
        return OnMouse(pTarget, *static_cast<QMouseEvent*>(pEvent));
    }
    default:
        return false;
    }
}

void CQtDialog::PrepareFirstClick()
{
    if (HasEnded())
        return;
    for (QWidget* pWidget : m_widgets)
        if (auto* pButton = dynamic_cast<CQtPushButton*>(pWidget))
            pButton->PaintLooksOffscreen();
    const auto& controls = Controls();
    if (std::any_of(controls.begin(), controls.end(),
                    [](const auto& p) { return p->m_tmpl.m_kind == CtrlKind::Bitmap; }))
        QtPrepareImages(QtArtScale(devicePixelRatioF()));
}

bool CQtDialog::OnKey(const QKeyEvent& event)
{
    if (HasEnded() || !IsDialogEnabled())
        return true;
    const UINT vk = VirtualKeyOf(event);
    const bool bDown = event.type() == QEvent::KeyPress;
    // A held key repeats as presses; the releases Qt puts between them are no key going up.
    if (!vk || (!bDown && event.isAutoRepeat()))
        return false;
    const bool bShift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool bAlt = event.modifiers().testFlag(Qt::AltModifier);
    // The focus mark shows from the first Tab, arrow or Alt on, as the system shows its keyboard
    // cues: a focus the dialog manager moves after Alt+B is seen on Start.
    const bool bMovesFocus = vk == VK_TAB || (vk >= VK_LEFT && vk <= VK_DOWN);
    if (bDown && (bMovesFocus || bAlt) && !testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* pFocus = focusWidget())
            pFocus->update();
    }
    return OfferKey(vk, bDown, bShift, bAlt, event.isAutoRepeat());
}

bool CQtDialog::OnMouse(CDlgNode* pTarget, const QMouseEvent& event)
{
    if (HasEnded() || !IsDialogEnabled())
        return true;
    UINT nMessage = 0;
    switch (event.type()) {
    case QEvent::MouseMove:
        nMessage = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        nMessage = event.button() == Qt::LeftButton    ? WM_LBUTTONDOWN
                   : event.button() == Qt::RightButton ? WM_RBUTTONDOWN
                                                       : 0;
        break;
    case QEvent::MouseButtonRelease:
        nMessage = event.button() == Qt::LeftButton    ? WM_LBUTTONUP
                   : event.button() == Qt::RightButton ? WM_RBUTTONUP
                                                       : 0;
        break;
    default:
        break;
    }
    if (!nMessage)
        return false;
    const QPoint global = event.globalPosition().toPoint();
    return OfferMouse(pTarget, nMessage, PackPoint(event.position().toPoint()),
                      POINT{global.x(), global.y()}, static_cast<DWORD>(event.timestamp()));
}

void CQtDialog::closeEvent(QCloseEvent* pEvent)
{
    if (HasEnded()) {
        pEvent->accept();
        return;
    }
    // The close box and Alt+F4 from the window manager: the close command, which the dialog
    // may take or turn down.
    pEvent->ignore();
    SendSysCommand(SC_CLOSE);
}

void CQtDialog::reject()
{
    // Whatever Qt itself would cancel the dialog for goes the way of Esc.
    SendCancel();
}

bool CQtDialog::focusNextPrevChild(bool bNext)
{
    return m_bHoldFocus || QDialog::focusNextPrevChild(bNext);
}

void CQtDialog::contextMenuEvent(QContextMenuEvent* pEvent)
{
    pEvent->accept();
    // The keyboard's menu key comes as a key press too, which opens the menu at the focus.
    if (pEvent->reason() == QContextMenuEvent::Mouse && IsDialogEnabled() && !HasEnded())
        OpenMenu(pEvent->globalPos(), false);
}

void CQtDialog::OpenMenu(const QPoint& globalPos, bool bByKey)
{
    if (!HasMenuEntries())
        return;
    const std::vector<CDlgMenuItem>& items = MenuItems();
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        // The menu holds only the program's items, which begin with a separator.
        m_pMenu->setSeparatorsCollapsible(true);
        for (const CDlgMenuItem& item : items) {
            if (item.m_nFlags & MF_SEPARATOR)
                m_pMenu->addSeparator();
            else
                m_pMenu->addAction(QString::fromStdString(item.m_strText))
                    ->setData(QVariant::fromValue<qulonglong>(item.m_nID));
        }
    }
    // Assistive technology's press triggers an action without the menu choosing it, and exec()
    // would go on: the chosen item is taken from the signal, which every way of choosing sends.
    QAction* pChosen = nullptr;
    const QMetaObject::Connection chosen =
        connect(m_pMenu, &QMenu::triggered, this, [&](QAction* pAction) {
            pChosen = pAction;
            m_pMenu->close();
        });
    // Opened from the keyboard, the menu has its first item selected, as the window menu has:
    // a screen reader then says where the player is, where a menu with nothing selected goes
    // unspoken.
    QMetaObject::Connection select;
    if (bByKey) {
        const QList<QAction*> actions = m_pMenu->actions();
        const auto first = std::find_if(actions.begin(), actions.end(), [](const QAction* pAction) {
            return !pAction->isSeparator() && pAction->isEnabled();
        });
        if (first != actions.end())
            select = connect(m_pMenu, &QMenu::aboutToShow, this,
                             [this, pFirst = *first] { m_pMenu->setActiveAction(pFirst); });
    }
    m_pMenu->exec(globalPos);
    disconnect(chosen);
    disconnect(select);
    if (pChosen)
        SendSysCommand(static_cast<UINT>(pChosen->data().toULongLong()));
}

bool CQtDialog::OpenMenuByKey()
{
    if (!HasMenuEntries())
        return false;
    if (const QWidget* pWidget = WidgetAt(GetFocusIndex()))
        OpenMenu(pWidget->mapToGlobal(pWidget->rect().center()), true);
    else
        OpenMenu(mapToGlobal(QPoint(0, 0)), true);
    return true;
}

LRESULT CQtDialog::EraseIconBackground(HDC hDC)
{
    if (m_pPainter && hDC == reinterpret_cast<HDC>(ToHwnd(this)))
        m_pPainter->fillRect(rect(), palette().window());
    return 1;
}

void CQtDialog::DefaultPaint()
{
    if (m_pPaintEvent)
        QDialog::paintEvent(m_pPaintEvent);
}

void CQtDialog::paintEvent(QPaintEvent* pEvent)
{
    m_pPaintEvent = pEvent;
    SendPaint();
    m_pPaintEvent = nullptr;
    m_pPainter.reset();
}

bool CQtDialog::IsIconic() const
{
    return windowState().testFlag(Qt::WindowMinimized);
}

RECT CQtDialog::GetClientRect() const
{
    return RECT{0, 0, width(), height()};
}

HDC CQtDialog::BeginPaint()
{
    if (!m_pPaintEvent || m_pPainter)
        return nullptr;
    m_pPainter = std::make_unique<QPainter>(this);
    return reinterpret_cast<HDC>(ToHwnd(this));
}

void CQtDialog::EndPaint()
{
    m_pPainter.reset();
}

bool CQtDialog::DrawIcon(int x, int y, HICON hIcon)
{
    if (!m_pPainter || !hIcon)
        return false;
    const QPixmap pixmap = QtImagePixmap(reinterpret_cast<const CDlgIcon*>(hIcon)->m_nID, 32,
                                         QtArtScale(devicePixelRatioF()));
    if (pixmap.isNull())
        return false;
    m_pPainter->drawPixmap(x, y, pixmap);
    return true;
}
