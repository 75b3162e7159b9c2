#pragma once
// The print preview: one page of what the print pass would print, at a chosen zoom, with page
// navigation when a list is bound. Every page is drawn by a preview pass of the engine, started at
// the nearest page whose start an earlier pass saw.

#include "printing/PrintPreview.h"
#include "printing/ui/PrintSession.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;

class frmPreView : public QDialog {
    Q_OBJECT
public:
    // `reset`: the design window's preview, with the preview's defaults; otherwise the options as
    // the print dialog stored them.
    frmPreView(PrintSession& session, bool reset);
    ~frmPreView() override;

    // Shows the window modally (maximised). Print when its print button closed it. Not shown when
    // printing with fields the list lacks was declined (the question comes with the first page).
    PrintStep ShowModal();

    // The page shown (from 1) and the page count.
    qint64 Page() const { return mPage; }
    qint64 PageCount() const { return mPageCount; }
    double Zoom() const;
    const QImage& PageImage() const { return mImage; }
    // Shows page `page` (1 … the page count).
    void ShowPage(qint64 page);

    // The zoom entries, largest first, and their zoom; the last entry, "맞춤", fits the page
    // to the window.
    static const std::array<double, 8>& ZoomSteps();
    static QString ZoomText(int index);

    QComboBox* cboReduce = nullptr;
    std::array<QPushButton*, 4> cmdPreView{};
    QLineEdit* txtPageNum = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Label2 = nullptr;
    QScrollArea* picOut = nullptr;
    QWidget* picPView = nullptr;
    QScrollBar* HScrPreView = nullptr;
    QScrollBar* VScrPreView = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void zoomChosen();
    void pageTyped();
    void showPageBox();
    void setSteps();
    bool fitChosen() const;
    double fitZoom() const;
    void stepZoom(int step);

    PrintSession& mSession;
    PrintJob mJob;
    PreviewPages mPages;
    QImage mImage;
    qint64 mPage = 1;
    qint64 mPageCount = 1;
    QSizeF mPageAtFullSize;  // the page's picture at 100 %, in pixels
    double mDrawnZoom = 0;
    bool mReady = false;
    bool mDeclined = false;  // the question before the first page was answered No
    PrintStep mNext = PrintStep::None;
};
