// The design window's list data: "데이터 보기" (the work area shows the current record's values),
// the record side list with its print marks, the choice of the field it shows, and the
// field-combine window.

#include "editor/frmDesign.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/db/Recordset.h"
#include "document/LabelDocument.h"
#include "editor/DataSideList.h"
#include "editor/DesignCanvas.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmFieldInput.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "lists/ListManager.h"
#include "lists/ui/ListTableModel.h"
#include "lists/ui/frmDataInput.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>

namespace {

// Lists above this many records are shown in the side list only when the user agrees.
constexpr qint64 kSideListAskAbove = 500;

}  // namespace

// The record side list at the right of the work area, hidden until "데이터 목록 보기".
void frmDesign::buildDataSideList() {
    lstSelData = new DataSideList(*mList, mUi, centralWidget());
    lstSelData->setFixedWidth(lstSelData->fontMetrics().averageCharWidth() * 26);
    lstSelData->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(centralWidget()->layout()))
        grid->addWidget(lstSelData, 1, 2);
    connect(lstSelData, &DataSideList::recordChosen, this, &frmDesign::ShowDataRecord);
    connect(&lstSelData->Model(), &DataSideListModel::markWritten, this,
            [this](qint64 key, bool selected) {
                // The list manager's window shows the mark the side list wrote.
                if (!mListManager || !mListManager->Manager().HasCurrent()) return;
                if (ListTableModel* grid = mListManager->GridModel()) grid->RowChanged(-1);
                const QVariant current = mListManager->Manager().Value(ListFile::kIndexColumn);
                if (current.isValid() && current.toLongLong() == key)
                    mListManager->chkPrnSel->setChecked(selected);
            });

    picWork->DataFields = [this] {
        return mDoc.ListSourceKind() == kListAvery
                   ? FieldReader::ByPosition(mList.get(), mList->AveryFieldNames)
                   : FieldReader(mList.get());
    };
}

frmFieldInput* frmDesign::FieldInputWindow() const {
    return mFieldInput;
}

bool frmDesign::DataView() const {
    return mEditor->State.DataView;
}

void frmDesign::ToggleDataView() {
    mEditor->State.DataView = mnu_Data->isChecked();
    picWork->wlPaintObj(-1, true);
}

void frmDesign::ToggleDataList() {
    RefreshDataList();
}

void frmDesign::SwitchOffDataListView() {
    if (mnu_Datalist->isChecked()) {
        mnu_Datalist->setChecked(false);
        ToggleDataList();
    }
}

void frmDesign::RefreshDataList() {
    mDataListGeneration = mList->Generation();
    db::Recordset* records = mList->ListRecordset();
    const bool open = mDoc.DataUsed && records && records->IsOpen();
    auto hideList = [this] {
        lstSelData->hide();
        lstSelData->Model().Clear();
        mnu_Datalist->setChecked(false);
    };
    if (!open) {
        hideList();
        // Without a list there is nothing to combine or to show in place of the field names.
        if (mFieldInput) mFieldInput->close();
        if (mnu_Data->isChecked()) {
            mnu_Data->setChecked(false);
            ToggleDataView();
        }
        return;
    }
    if (!mnu_Datalist->isChecked()) {
        if (records->RecordCount() > 0) mList->PositionCurrentRecord();
        hideList();
        picWork->wlPaintObj(-1, true);
        return;
    }
    if (mDoc.ListSourceKind() != kListProgramFile) {
        hideList();
        return;
    }
    // Counted on a copy, so the current record stays.
    const auto copy = records->Clone();
    const qint64 count = copy ? copy->RecordCount() : 0;
    if (count > kSideListAskAbove &&
        mUi.Ask(wlGetText(2171) + QLatin1Char('\n') + wlGetText(2172) + QLatin1Char('\n') +
                    wlGetText(2173),
                wlGetText(2174), Interaction::Buttons::YesNo,
                Interaction::Icon::Question) != Interaction::Answer::Yes) {
        hideList();
        return;
    }
    // Until a field is chosen the entries show the list's first text field.
    QString field = lstSelDataField;
    if (field.isEmpty())
        for (const QString& name : mList->FieldNames(true)) {
            const int at = records->FieldIndex(name);
            if (at >= 0 && records->Field(at).def.type == db::FieldType::Text) {
                field = name;
                break;
            }
        }
    lstSelData->Model().Reload(field);
    lstSelData->show();
    // The entry of the current record is the list's current entry.
    if (mList->HasRecord()) {
        const QVariant key = records->Value(ListFile::kIndexColumn);
        const int row = key.isValid() ? lstSelData->Model().RowOf(key.toLongLong()) : -1;
        if (row >= 0) {
            const QSignalBlocker quiet(lstSelData->selectionModel());
            lstSelData->setCurrentIndex(lstSelData->Model().index(row));
            lstSelData->scrollTo(lstSelData->currentIndex());
        }
    }
    picWork->wlPaintObj(-1, true);
}

void frmDesign::ShowDataRecord(qint64 key) {
    db::Recordset* records = mList->ListRecordset();
    if (!records || !records->IsOpen()) return;
    // Found on a copy: a record that is not there leaves the current record alone.
    auto finder = records->Clone();
    if (!finder || finder->FindFirst(ListFile::kIndexColumn + QStringLiteral(" = ?"), {key}) ||
        finder->NoMatch())
        return;
    if (records->SetBookmark(finder->Bookmark())) return;
    mnu_Data->setChecked(true);
    mEditor->State.DataView = true;
    picWork->wlPaintObj(-1, true);
}

void frmDesign::SelectDataListField() {
    if (!mDoc.DataUsed || !mList->ListRecordset()) return;
    const QString chosen =
        mUi.SelectListAsking(mList->FieldNames(true), true, wlGetText(4450), wlGetText(4451));
    if (chosen.isEmpty()) return;
    lstSelDataField = chosen;
    if (lstSelData->isVisible()) RefreshDataList();
}

void frmDesign::FieldCombine() {
    if (!mDoc.DataUsed || !mList->ListRecordset()) return;
    if (!mFieldInput) {
        mFieldInput = new frmFieldInput(*mEditor, *picWork, mUi, this);
        mFieldInput->setAttribute(Qt::WA_DeleteOnClose);
        picWork->KeepTextBoxFor(mFieldInput);
    }
    mFieldInput->Open(mList->FieldNames(false));
}

void frmDesign::showDataListStatus() {
    if (!mnu_Data) return;
    const bool bound = mDoc.DataUsed;
    mnu_Data->setEnabled(bound);
    mnu_SelDatalistField->setEnabled(bound);
    mnu_DBComb->setEnabled(bound);
    mnu_Datalist->setEnabled(bound && mDoc.ListSourceKind() == kListProgramFile);
    // Another list (or none) since the side list was filled.
    if (mList->Generation() != mDataListGeneration) RefreshDataList();
}

bool frmDesign::event(QEvent* e) {
    // Coming back from the list manager: the marks and values it wrote show in the side list.
    if (e->type() == QEvent::WindowActivate && lstSelData && lstSelData->isVisible())
        lstSelData->Model().Refresh();
    return QMainWindow::event(e);
}
