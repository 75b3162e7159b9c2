/*
 * Builds the postal book window. It holds a lazily filled tree of the ZipBook (province, district,
 * row) and, when the road-name table has rows, a second lazily filled road tree. Load opens the
 * book and lists the provinces, and it must run before the tree is useful. Expanding or clicking a
 * node loads its children once, marked by LoadedRole. Find, add and delete act through mBook, then
 * reshape only the parts of the tree already loaded. The road import closes mRoads, rebuilds the
 * road table and reloads the road tree, and every message goes through the Interaction given at
 * construction.
 */
#include "postal/ui/frmZipManager.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/ui/QtInteraction.h"
#include "postal/RoadTableImport.h"
#include "postal/ui/frmZipAdd.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept in LevelRole on zip-tree nodes only. Road-tree nodes carry no level, and their depth is
// read from their parents.
enum Level { Province = 1, District = 2, RowLevel = 3 };

QString title() {
    return QStringLiteral("우편번호부");
}

}  // namespace

namespace {

// Row nodes hold "address<TAB>code": the address is drawn on the left and the code right-aligned at
// the end of the row, so the codes form one column whatever the address's length.
class RowTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Nodes without a tab get the default painting. For a row, the background, selection and focus
    // are drawn first with the text cleared, then the two halves of the text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data().toString();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QPalette::ColorRole role =
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        const QString code = text.mid(tab + 1);
        const int codeWidth = opt.fontMetrics.horizontalAdvance(code) + 4;
        // The address loses the code's width plus 4 px and one average character. With a 200-px
        // text rect, a 50-px code and 7-px characters, it gets 200-54-7 = 139 px before eliding.
        const QRect left = r.adjusted(0, 0, -codeWidth - opt.fontMetrics.averageCharWidth(), 0);
        style->drawItemText(
            painter, left, Qt::AlignLeft | Qt::AlignVCenter, opt.palette, true,
            opt.fontMetrics.elidedText(text.left(tab), Qt::ElideRight, left.width()), role);
        style->drawItemText(painter, r, Qt::AlignRight | Qt::AlignVCenter, opt.palette, true, code,
                            role);
    }
};

}  // namespace

frmZipManager::frmZipManager(const QString& zipPath, Interaction& ui, QWidget* parent)
    : QDialog(parent), mPath(zipPath), mUi(ui) {
    setObjectName(QStringLiteral("frmZipManager"));
    setWindowTitle(title());
    lblAddress = new QLabel(this);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setMinimumHeight(24);
    lblAddress->setFrameShape(QFrame::StyledPanel);
    tvwZip = new QTreeWidget(this);
    tvwZip->setObjectName(QStringLiteral("tvwZip"));
    tvwZip->setHeaderHidden(true);
    tvwZip->setColumnCount(1);
    tvwZip->setItemDelegate(new RowTextDelegate(tvwZip));
    lblRoad = new QLabel(wlGetText(4505), this);
    lblRoad->setObjectName(QStringLiteral("lblRoad"));
    tvwRoad = new QTreeWidget(this);
    tvwRoad->setObjectName(QStringLiteral("tvwRoad"));
    tvwRoad->setHeaderHidden(true);
    tvwRoad->setColumnCount(1);
    // Both road widgets stay hidden until loadRoadTree finds rows.
    lblRoad->hide();
    tvwRoad->hide();
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, Enter in txtFind runs only the find wired to returnPressed and
        // presses no button.
        b->setAutoDefault(false);
        return b;
    };
    cmdFind = button(QStringLiteral("찾기(&F)"), "cmdFind");
    cmdAdd = button(QStringLiteral("추가(&A)"), "cmdAdd");
    cmdDelete = button(QStringLiteral("삭제(&D)"), "cmdDelete");
    cmdClose = button(QStringLiteral("닫기(&C)"), "cmdClose");
    cmdImportRoad = button(wlGetText(4510), "cmdImportRoad");

    // The address label at the top, the tree between, the command bar at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(lblAddress);
    layout->addWidget(tvwZip, 1);
    layout->addWidget(lblRoad);
    layout->addWidget(tvwRoad, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(txtFind, 1);
    for (QPushButton* b : {cmdFind, cmdAdd, cmdDelete, cmdClose}) bar->addWidget(b);
    layout->addLayout(bar);
    auto* roadBar = new QHBoxLayout;
    roadBar->addStretch(1);
    roadBar->addWidget(cmdImportRoad);
    layout->addLayout(roadBar);
    resize(520, 480);

    connect(cmdFind, &QPushButton::clicked, this, &frmZipManager::FindCommand);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmZipManager::FindCommand);
    connect(cmdAdd, &QPushButton::clicked, this, &frmZipManager::AddCommand);
    connect(cmdDelete, &QPushButton::clicked, this, &frmZipManager::DeleteCommand);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdImportRoad, &QPushButton::clicked, this, &frmZipManager::ImportRoadCommand);
    connect(tvwZip, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { NodeClicked(node); });
    // Expanding a node in either tree loads its children on first expansion.
    connect(tvwZip, &QTreeWidget::itemExpanded, this, &frmZipManager::LoadChildren);
    connect(tvwRoad, &QTreeWidget::itemExpanded, this, &frmZipManager::LoadRoadChildren);
}

// The road tree has three depths: province, district and road. LoadedRole is set before loading,
// so a failed load is not retried on the next expansion. An empty district name is shown as the
// province's name but keyed as empty, and Roads receives that empty key.
void frmZipManager::LoadRoadChildren(QTreeWidgetItem* node) {
    if (!node || node->data(0, LoadedRole).toBool()) return;
    node->setData(0, LoadedRole, true);
    QString why;
    if (!node->parent()) {
        for (const QString& d : mRoads.Districts(node->text(0), &why)) {
            auto* child = new QTreeWidgetItem(node, {d.isEmpty() ? node->text(0) : d});
            child->setData(0, KeyRole, d);
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    } else if (!node->parent()->parent()) {
        for (const QString& r :
             mRoads.Roads(node->parent()->text(0), node->data(0, KeyRole).toString(), &why))
            new QTreeWidgetItem(node, {r});
    }
    // When nothing was loaded, the expand arrow is removed.
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (!why.isEmpty()) mUi.Tell(why, title(), Interaction::Icon::Error);
}

void frmZipManager::loadRoadTree() {
    // The road-name table, when it is there and holds rows.
    tvwRoad->clear();
    // The table is reopened on each call, so after an import the tree shows the new file. With no
    // rows, the label and the tree are both hidden.
    const bool roads = mRoads.Open(RoadPostalDatabasePath(mPath)) && mRoads.RowCount() > 0;
    if (roads) {
        for (const QString& p : mRoads.Provinces()) {
            auto* node = new QTreeWidgetItem(tvwRoad, {p});
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
    lblRoad->setVisible(roads);
    tvwRoad->setVisible(roads);
}

void frmZipManager::ImportRoadCommand() {
    // askRoadFiles, when set, replaces the file dialog. An empty selection returns before the open
    // table is closed.
    const QStringList files =
        askRoadFiles ? askRoadFiles()
                     : QFileDialog::getOpenFileNames(
                           this, wlGetText(4511), QString(),
                           QtInteraction::QtFilters(wlGetText(4512)).join(QStringLiteral(";;")));
    if (files.isEmpty()) return;
    // The finder holds the old file open; the import moves the new one into its place.
    mRoads.Close();
    bool stopped = false;
    // The progress callback latches stopped once ShowProgress returns false, and the second
    // callback reports it so the import can end early.
    const RoadImportResult r = ImportRoadTable(
        files, RoadPostalDatabasePath(mPath),
        [&](qint64 rows) {
            if (!mUi.ShowProgress(title(), wlGetText(4513, QString::number(rows)), -1))
                stopped = true;
        },
        [&] { return stopped; });
    // Ending the progress and reloading the road tree run whatever the outcome. An interruption is
    // checked before failure, so a stopped import is reported as stopped.
    mUi.EndProgress();
    loadRoadTree();
    if (r.interrupted)
        mUi.Tell(wlGetText(4515), title(), Interaction::Icon::Information);
    else if (!r.ok)
        mUi.Tell(wlGetText(4514, r.error), title(), Interaction::Icon::Error);
    else
        mUi.Tell(wlGetText(4516, QString::number(r.rows)), title(), Interaction::Icon::Information);
}

void frmZipManager::tellError(const db::DbError& e) {
    mUi.Tell(e.description, title(), Interaction::Icon::Error);
}

// An error in opening the book or listing its provinces is told and leaves both trees as they
// were. The road tree loads only after the book succeeds.
bool frmZipManager::Load() {
    db::DbError e;
    if (!mBook.Open(mPath, &e)) {
        tellError(e);
        return false;
    }
    const QStringList provinces = mBook.Provinces(&e);
    if (e) {
        tellError(e);
        return false;
    }
    loadRoadTree();
    tvwZip->clear();
    for (const QString& p : provinces) {
        auto* node = new QTreeWidgetItem(tvwZip, {p});
        node->setData(0, KeyRole, p);
        node->setData(0, LevelRole, Province);
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return true;
}

// The node text is ZipBook::RowText of the six values. KeyRole and the tooltip hold value 0, the
// code, and RowIdRole holds the id that find and delete match on.
QTreeWidgetItem* frmZipManager::addRowNode(QTreeWidgetItem* district, const ZipBook::Row& row) {
    auto* node = new QTreeWidgetItem(district, {ZipBook::RowText(row.zip)});
    node->setData(0, KeyRole, row.zip[0]);
    node->setData(0, RowIdRole, row.id);
    node->setData(0, LevelRole, RowLevel);
    node->setToolTip(0, row.zip[0]);
    return node;
}

// Row nodes and nodes without a level are ignored. Districts are keyed by province text plus
// district text, and rows are fetched by the parent's text and the node's text. An error is told
// after any children already made are kept.
void frmZipManager::LoadChildren(QTreeWidgetItem* node) {
    if (!node || node->data(0, LoadedRole).toBool()) return;
    const int level = node->data(0, LevelRole).toInt();
    if (level != Province && level != District) return;
    node->setData(0, LoadedRole, true);
    db::DbError e;
    if (level == Province) {
        const QString province = node->text(0);
        for (const QString& d : mBook.Districts(province, &e)) {
            auto* child = new QTreeWidgetItem(node, {d});
            child->setData(0, KeyRole, QString(province + d));
            child->setData(0, LevelRole, District);
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    } else {
        for (const ZipBook::Row& r : mBook.Rows(node->parent()->text(0), node->text(0), &e))
            addRowNode(node, r);
    }
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (e) tellError(e);
}

// A row fills the label with province, district and row text, the tab widened to four spaces. A
// province or district with no children yet is loaded and expanded, so a single click opens it.
void frmZipManager::NodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    if (node->data(0, LevelRole).toInt() == RowLevel) {
        QString text = node->text(0);
        text.replace(QLatin1Char('\t'), QStringLiteral("    "));
        lblAddress->setText(node->parent()->parent()->text(0) + QLatin1Char(' ') +
                            node->parent()->text(0) + QLatin1Char(' ') + text);
        return;
    }
    if (node->childCount() == 0) {
        LoadChildren(node);
        node->setExpanded(true);
    }
}

// A null parent searches the top level. The first exact text match wins, and nullptr is returned
// when nothing matches.
QTreeWidgetItem* frmZipManager::child(QTreeWidgetItem* parent, const QString& text) const {
    const int n = parent ? parent->childCount() : tvwZip->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* c = parent ? parent->child(i) : tvwZip->topLevelItem(i);
        if (c->text(0) == text) return c;
    }
    return nullptr;
}

// Follows the found row's province and district text down the tree, loading each level, then picks
// the row by id. Any missing step ends in the not-found message: no match, no such node, or an id
// not among the loaded rows.
void frmZipManager::FindCommand() {
    const QString text = txtFind->text().trimmed();
    if (text.isEmpty()) return;
    db::DbError e;
    const std::optional<ZipBook::Row> row = mBook.Find(text, &e);
    if (e) {
        tellError(e);
        return;
    }
    QTreeWidgetItem* province = row ? child(nullptr, row->zip[1]) : nullptr;
    if (province) LoadChildren(province);
    QTreeWidgetItem* district = province ? child(province, row->zip[2]) : nullptr;
    if (district) LoadChildren(district);
    QTreeWidgetItem* node = nullptr;
    // The loop stops at the first node whose id matches.
    for (int i = 0; district && i < district->childCount() && !node; ++i)
        if (district->child(i)->data(0, RowIdRole).toLongLong() == row->id)
            node = district->child(i);
    if (!node) {
        mUi.Tell(wlGetText(5090), title(), Interaction::Icon::Information);
        return;
    }
    province->setExpanded(true);
    district->setExpanded(true);
    tvwZip->scrollToItem(node);
    tvwZip->setCurrentItem(node);
    NodeClicked(node);
}

void frmZipManager::AddCommand() {
    // askNewRow, when set, replaces the dialog, and AddRow's result is not used. Otherwise tryAdd
    // ties the dialog's OK to AddRow, and onAddDialog sees the dialog before it opens.
    if (askNewRow) {
        if (const std::optional<PostalRow> row = askNewRow()) AddRow(*row);
        return;
    }
    frmZipAdd dialog(this);
    dialog.tryAdd = [this](const PostalRow& row) { return AddRow(row); };
    if (onAddDialog) onAddDialog(&dialog);
    dialog.NewZip();
}

// Each refusal tells its reason and returns false, which keeps frmZipAdd open with the typed
// values.
bool frmZipManager::AddRow(const PostalRow& newRow) {
    const std::optional<PostalRow> row = newRow;
    QString why;
    db::DbError e;
    switch (mBook.Add(*row, &why, &e)) {
        case ZipBook::AddResult::Duplicate:
            mUi.Tell(wlGetText(5091), title(), Interaction::Icon::Warning);
            return false;
        case ZipBook::AddResult::Invalid:
            mUi.Tell(why, title(), Interaction::Icon::Warning);
            return false;
        case ZipBook::AddResult::Failed:
            tellError(e);
            return false;
        case ZipBook::AddResult::Added:
            break;
    }
    // A district already shown gets the new row at its end; elsewhere it appears when opened.
    QTreeWidgetItem* province = child(nullptr, (*row)[1].trimmed());
    // A province not yet in the tree is added at the top level, and the top level is resorted to
    // keep its order.
    if (!province) {
        province = new QTreeWidgetItem(tvwZip, {(*row)[1].trimmed()});
        province->setData(0, KeyRole, (*row)[1].trimmed());
        province->setData(0, LevelRole, Province);
        province->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        tvwZip->sortItems(0, Qt::AscendingOrder);
    }
    QTreeWidgetItem* district =
        province->data(0, LoadedRole).toBool() ? child(province, (*row)[2].trimmed()) : nullptr;
    // A loaded district is emptied and reloaded from the book, so the new row appears. A loaded
    // province that lacks the district is reloaded the same way, so the new district appears.
    if (district && district->data(0, LoadedRole).toBool()) {
        qDeleteAll(district->takeChildren());
        district->setData(0, LoadedRole, false);
        LoadChildren(district);
    } else if (province->data(0, LoadedRole).toBool() && !district) {
        qDeleteAll(province->takeChildren());
        province->setData(0, LoadedRole, false);
        LoadChildren(province);
    }
    return true;
}

// The user is asked first. Only row nodes touch the table, through their RowIdRole id. A failed
// delete leaves the node in place, and a row already gone is reported, but its node is still
// removed.
void frmZipManager::DeleteCommand() {
    QTreeWidgetItem* node = tvwZip->currentItem();
    if (!node) return;
    if (mUi.Ask(wlGetText(2293), wlGetText(2238), Interaction::Buttons::OkCancel,
                Interaction::Icon::Question) != Interaction::Answer::Ok)
        return;
    if (node->data(0, LevelRole).toInt() == RowLevel) {
        bool deleted = false;
        if (db::DbError e = mBook.Delete(node->data(0, RowIdRole).toLongLong(), &deleted)) {
            tellError(e);
            return;
        }
        if (!deleted)
            mUi.Tell(QStringLiteral("이 우편번호 자료는 데이터베이스에 없어서 삭제하지 "
                                    "않았습니다."),
                     title(), Interaction::Icon::Information);
    }
    // Province and district nodes leave the tree only; the table keeps their rows.
    delete node;
    // The label is cleared because it may show the removed row.
    lblAddress->clear();
}
