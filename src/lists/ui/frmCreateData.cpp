/*
 * Runs the dialog in which the user lists the fields of a new list, for either a new file
 * (CreateDB) or a new server table (CreateServerList). Each entry point resets the target, shows
 * the dialog modally and returns mCreated, which only onOK sets. Each field is an item of
 * lstFields whose UserRole data holds its type code, and Fields() reads them back in list order.
 * AddField is the only way a name gets in, whether typed or taken from the frequent-fields
 * chooser, and it checks each name against those already listed.
 */
#include "lists/ui/frmCreateData.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "lists/ListCommands.h"
#include "lists/ui/frmCreateDataTemplate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The type code given to fields added from the frequent-fields chooser, and used when the type box
// has no current entry.
constexpr int kTextType = int(db::FieldType::Text);

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, Enter presses only cmdAdd, which the constructor makes the default
    // button, so Enter in txtName adds the typed name.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmCreateData::frmCreateData(ListCommands& commands, QWidget* parent)
    : QDialog(parent), mCommands(commands) {
    setObjectName(QStringLiteral("frmCreateData"));
    setWindowTitle(wlGetText(2561));

    lblPathCaption = new QLabel(wlGetText(2568), this);
    lblPathCaption->setObjectName(QStringLiteral("lblPathCaption"));
    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    // The type box keeps its four entries with their type codes, but it stays hidden, so its
    // current index 0 (Text) sets the type of every typed field.
    const std::pair<const char*, db::FieldType> types[] = {{"문자", db::FieldType::Text},
                                                           {"숫자", db::FieldType::Long},
                                                           {"메모", db::FieldType::Memo},
                                                           {"그림", db::FieldType::LongBinary}};
    for (const auto& [caption, type] : types)
        cboType->addItem(QString::fromUtf8(caption), int(type));
    // Every field defined here is a text field.
    cboType->setVisible(false);

    // Being the default button, Enter anywhere in the dialog adds the name rather than closing the
    // dialog.
    cmdAdd = button(this, wlGetText(2566), "cmdAdd");
    cmdAdd->setDefault(true);
    cmdDelete = button(this, wlGetText(2565), "cmdDelete");
    fraOrder = new QGroupBox(wlGetText(2562), this);
    fraOrder->setObjectName(QStringLiteral("fraOrder"));
    cmdUp = button(fraOrder, wlGetText(2563), "cmdUp");
    cmdDown = button(fraOrder, wlGetText(2564), "cmdDown");
    cmdOftenFields = button(this, wlGetText(2573), "cmdOftenFields");
    cmdOK = button(this, wlGetText(9002), "cmdOK");
    cmdCancel = button(this, wlGetText(9003), "cmdCancel");
    lblHint = new QLabel(wlGetText(2567), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    auto* order = new QVBoxLayout(fraOrder);
    order->addWidget(cmdUp);
    order->addWidget(cmdDown);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdAdd);
    side->addWidget(cmdDelete);
    side->addWidget(fraOrder);
    side->addWidget(cmdOftenFields);
    side->addStretch(1);
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(lblPathCaption);
    pathRow->addWidget(lblPath, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(lstFields, 1);
    left->addWidget(txtName);
    left->addWidget(cboType);
    left->addWidget(lblHint);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(body, 1);
    resize(460, 380);

    connect(cmdAdd, &QPushButton::clicked, this, &frmCreateData::onAdd);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCreateData::onDelete);
    // Both buttons share onMove, with -1 moving the selected field up and 1 moving it down.
    connect(cmdUp, &QPushButton::clicked, this, [this] { onMove(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { onMove(1); });
    connect(cmdOftenFields, &QPushButton::clicked, this, &frmCreateData::onOftenFields);
    connect(cmdOK, &QPushButton::clicked, this, &frmCreateData::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmCreateData::CreateServerList(const ServerAddress& address, const QString& table) {
    // Clearing mPath makes Path() empty for a server table, and setting mServer makes onOK create
    // the table on the server.
    mCreated = false;
    mServer = address;
    mServerTable = table;
    mPath.clear();
    lblPath->setText(address.Display() + QStringLiteral(" : ") + table);
    cboType->setCurrentIndex(0);
    txtName->setFocus();
    // exec() returns only after onOK or Cancel has closed the dialog, and by then mCreated holds
    // the result.
    exec();
    return mCreated;
}

bool frmCreateData::CreateDB() {
    mCreated = false;
    // Without a server address, onOK creates the file at mPath.
    mServer.reset();
    mPath = mCommands.PickNewListFile();
    // Cancelling the file picker ends the call before the dialog is ever shown.
    if (mPath.isEmpty()) return false;
    lblPath->setText(mPath);
    cboType->setCurrentIndex(0);
    txtName->setFocus();
    exec();
    return mCreated;
}

std::vector<ListFile::FieldDefinition> frmCreateData::Fields() const {
    std::vector<ListFile::FieldDefinition> fields;
    for (int i = 0; i < lstFields->count(); ++i) {
        const QListWidgetItem* item = lstFields->item(i);
        // The type comes from the item's UserRole data, which AddField set, so moving an item
        // keeps its type.
        fields.push_back({item->text(), db::FieldType(item->data(Qt::UserRole).toInt())});
    }
    return fields;
}

bool frmCreateData::AddField(const QString& name, int typeCode) {
    QStringList listed;
    for (int i = 0; i < lstFields->count(); ++i) listed << lstFields->item(i)->text();
    // The name is checked against every name listed so far. An internal name gets an error message
    // here, and any other outcome except Accepted is refused without a message from this method.
    switch (ListFile::CheckNewFieldName(listed, name)) {
        case ListFile::NameCheck::Internal:
            mCommands.Ui().Tell(ListFile::InternalNameMessage(name),
                                mCommands.Environment().ProductName, Interaction::Icon::Error);
            return false;
        case ListFile::NameCheck::Accepted: {
            auto* item = new QListWidgetItem(name, lstFields);
            item->setData(Qt::UserRole, typeCode);
            return true;
        }
        default:
            return false;
    }
}

void frmCreateData::onAdd() {
    // An empty type box falls back to Text. The box is never empty in practice, since the dialog
    // fills it, but the code keeps the fallback.
    const int type = cboType->currentIndex() >= 0 ? cboType->currentData().toInt() : kTextType;
    // The name is trimmed first, and the box is cleared only when the name was added, so a refused
    // name stays there to be corrected.
    if (AddField(txtName->text().trimmed(), type)) txtName->clear();
    txtName->setFocus();
}

void frmCreateData::onDelete() {
    const int row = lstFields->currentRow();
    // takeItem hands the item over, so it is deleted here. With no current row, nothing happens.
    if (row >= 0) delete lstFields->takeItem(row);
}

void frmCreateData::onMove(int step) {
    const int row = lstFields->currentRow();
    const int target = row + step;
    // Moves that would leave the list are ignored. For example, Up on row 0 gives target -1, and
    // Down on the last row gives target == count.
    if (row < 0 || target < 0 || target >= lstFields->count()) return;
    QListWidgetItem* item = lstFields->takeItem(row);
    // The same item object is reinserted, so its text and type data travel with it, and it stays
    // selected at its new row.
    lstFields->insertItem(target, item);
    lstFields->setCurrentRow(target);
}

void frmCreateData::onOftenFields() {
    frmCreateDataTemplate chooser(this);
    // Each chosen name passes AddField as a text field, so a name already listed is refused and
    // added only once.
    for (const QString& name : chooser.GetAddingField()) AddField(name, kTextType);
}

void frmCreateData::onOK() {
    // An empty field list keeps the dialog open with a warning, since no list is created without
    // fields.
    if (lstFields->count() == 0) {
        mCommands.Ui().Tell(wlGetText(2571), mCommands.Environment().ProductName,
                            Interaction::Icon::Warning);
        return;
    }
    // Creation and binding happen together, in ListBinding, for the target the entry point chose.
    const db::DbError e =
        mServer ? mCommands.Binding().CreateServerListAndBind(*mServer, mServerTable, Fields())
                : mCommands.Binding().CreateAndBind(mPath, Fields());
    if (e) {
        // An invalid-name error gets the program's own message, and any other error shows its
        // description. Either way the dialog closes with mCreated still false.
        mCommands.Ui().Tell(e.number == db::kInvalidName ? wlGetText(2572) : e.description,
                            mCommands.Environment().ProductName, Interaction::Icon::Error);
        reject();
        return;
    }
    mCreated = true;
    accept();
}
