// CQtDialog: a dialog of the window layer as a Qt window, built from its template; the dialog
// manager's part comes from CDlgWindow, this adds the widgets, the loop and the painting.
#pragma once

#include "dlgmgr.h"
#include "qtwnd.h"
#include "restable.h"
#include "wndtypes.h"

#include <QDialog>
#include <QLabel>
#include <QWindow>

#include <memory>
#include <vector>

class CDialog;
class QMenu;
class QPainter;

// An image control: its image at the image's own size from the top-left corner, drawn at the
// scale of the screen it is on; nothing, at the template's size, without an image.
class CQtImageLabel : public QLabel {
public:
    CQtImageLabel(QWidget* pParent, QSize emptySize);
    // nImageID 0 (or an id without an image) shows nothing.
    void SetImage(int nImageID);
    int GetImageID() const { return m_nImageID; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nImageID = 0;
    QSize m_emptySize;
};

// The news a status region announces, seen only by assistive technology: a notification that
// shows once per announcement. A screen reader speaks a notification when it shows, wherever the
// focus is, while a name or description change it speaks only of the focused object, and a
// status region never has the focus. It is a window of its own, never shown, so that it stands
// beside the dialog: inside, it would be read with the dialog, whose description is the status
// region's text.
class CQtNews : public QWindow {
public:
    explicit CQtNews(QLabel* pStatus);
    QAccessibleInterface* accessibleRoot() const override;
    // Tells assistive technology when it changes.
    void Show(bool bShown);

    QLabel* const m_pStatus;
    QObject* const m_pText;  // its one text, as a child object
    QString m_strText;       // the text last announced
    bool m_bShown = false;
};

class CQtDialog : public QDialog, public CDlgWindow {
public:
    // The window of pDlg from tmpl; pOwner (may be null) is its owner and Qt parent.
    CQtDialog(CDialog* pDlg, const CResDialog& tmpl, CQtDialog* pOwner);
    ~CQtDialog() override;

    // The widget of control nIndex, a child of the dialog widget, which deletes it.
    QWidget* WidgetAt(int nIndex) const;
    int IndexOfWidget(const QObject* pObject) const;  // -1 for none

    bool IsIconic() const override;
    RECT GetClientRect() const override;
    // Painting during WM_PAINT only; null outside it or while a painter is open.
    HDC BeginPaint() override;
    void EndPaint() override;
    bool DrawIcon(int x, int y, HICON hIcon) override;

protected:
    void RunLoop() override;
    void QuitLoop() override;
    void OnFocus(int nIndex, bool bByKey) override;
    void OnControlChanged(CDlgControl& control, DlgChange change) override;
    void OnCaptionChanged() override;
    void OnDescriptionChanged() override;
    // News from the status region shows as its notification, once the handler is done; only
    // a status region has one, so news from another control goes unshown.
    void OnAnnounce(CDlgControl& control, std::string_view strText) override;
    void OnPushed(int nIndex, bool bPushed) override;
    void OnIconChanged() override;
    void OnMenuChanged() override;
    bool OpenMenuByKey() override;
    LRESULT EraseIconBackground(HDC hDC) override;
    void DefaultPaint() override;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    // Qt's own moves of the focus, as when the focused widget is disabled; none while held.
    bool focusNextPrevChild(bool bNext) override;
    void reject() override;

private:
    QWidget* CreateWidget(const CDlgControl& control);
    QRect ToPixels(int x, int y, int cx, int cy) const;
    void PlaceCentred();
    QPoint CentredFrameOrigin(const QMargins& frame) const;
    void PlaceAgainOnceFramed();
    void ShowFocus(int nIndex, Qt::FocusReason reason);
    // Moves the default look to the push button the dialog manager gives it now.
    void ShowDefaultLook();
    void OnClicked(int nIndex);
    bool OnKey(const QKeyEvent& event);
    bool OnMouse(CDlgNode* pTarget, const QMouseEvent& event);
    // bByKey: opened from the keyboard, with its first item selected.
    void OpenMenu(const QPoint& globalPos, bool bByKey);
    // Once the pointer first moves over the dialog: the buttons' looks yet to be shown, and the
    // images the program draws ahead, at the screen's scale, where there are image controls,
    // made ready off the screen.
    void PrepareFirstClick();
    // Shows the news due as the notification, unless the focus is where the status region's
    // text is read anyway.
    void Announce();

    CDialogUnits m_units{};
    std::vector<QWidget*> m_widgets;  // template order
    QMenu* m_pMenu = nullptr;         // built when it first opens
    bool m_bHoldFocus = false;        // Qt moves the focus for its own reasons meanwhile
    int m_nDefaultLook = -1;          // the push button shown with the default look
    bool m_bGuessedFrame = false;     // placed centred with a frame not known yet
    bool m_bNewsDue = false;          // an announcement waits for the handler to end
    QString m_strNewsDue;             // and what it says
    bool m_bPrepared = false;         // PrepareFirstClick has been asked for
    QMargins m_placedFrame;           // the frame it was placed with
    QPaintEvent* m_pPaintEvent = nullptr;
    std::unique_ptr<QPainter> m_pPainter;
    std::unique_ptr<CQtNews> m_pNews;  // the status region's announcement, once there is one
};
