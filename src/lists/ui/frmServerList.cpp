/*
 * The dialog collects a server address, and ConnectServer opens a ServerDatabase to list its
 * tables and remember the address in mConnected. updateButtons enables the table list, the
 * new-name box and OK only while the typed address still equals mConnected, compared through
 * ToStored. Editing any address field after connecting therefore forces a new connection. onOK
 * builds a Choice from the connected address and either the selected table or the new name,
 * refusing a name that already exists. Ask runs the dialog modally and returns that Choice.
 */
#include "lists/ui/frmServerList.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "lists/ServerDatabase.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Longer values are not a server's address (ServerAddress::FromStored refuses them).
constexpr int kMaxValue = 255;

// Every line edit here, including the new table name, is capped at kMaxValue characters.
QLineEdit* field(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(kMaxValue);
    return e;
}

// Not auto-default. updateButtons decides which button is the default.
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmServerList::frmServerList(Interaction& ui, bool newList, QWidget* parent)
    : QDialog(parent), mUi(ui), mNewList(newList) {
    setObjectName(QStringLiteral("frmServerList"));
    setWindowTitle(wlGetText(4712));

    txtService = field(this, "txtService");
    txtHost = field(this, "txtHost");
    txtPort = field(this, "txtPort");
    txtDatabase = field(this, "txtDatabase");
    txtUser = field(this, "txtUser");
    lblPassword = new QLabel(wlGetText(4718), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setWordWrap(true);
    cmdConnect = button(this, wlGetText(4719), "cmdConnect");
    cmdConnect->setDefault(true);
    lstTables = new QListWidget(this);
    lstTables->setObjectName(QStringLiteral("lstTables"));
    txtNewTable = field(this, "txtNewTable");
    cmdOK = button(this, wlGetText(9002), "cmdOK");
    cmdCancel = button(this, wlGetText(9003), "cmdCancel");

    auto* server = new QFormLayout;
    server->addRow(wlGetText(4713), txtService);
    server->addRow(wlGetText(4714), txtHost);
    server->addRow(wlGetText(4715), txtPort);
    server->addRow(wlGetText(4716), txtDatabase);
    server->addRow(wlGetText(4717), txtUser);
    auto* connectRow = new QHBoxLayout;
    connectRow->addWidget(lblPassword, 1);
    connectRow->addWidget(cmdConnect, 0, Qt::AlignTop);
    // One form, so that the table list lines up with the server's fields.
    server->addRow(connectRow);
    server->addRow(wlGetText(4720), lstTables);
    // The new-name row is added only for a new list. The widget exists either way, so it is hidden
    // as well; otherwise, as an unlaid child, it would still appear at the dialog's corner.
    if (mNewList) server->addRow(wlGetText(4721), txtNewTable);
    txtNewTable->setVisible(mNewList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(server, 1);
    layout->addLayout(buttons);
    resize(440, 460);

    for (QLineEdit* e : {txtService, txtHost, txtPort, txtDatabase, txtUser, txtNewTable})
        connect(e, &QLineEdit::textChanged, this, &frmServerList::updateButtons);
    connect(lstTables, &QListWidget::currentRowChanged, this, &frmServerList::updateButtons);
    // A double-click accepts only when an existing table is being chosen.
    connect(lstTables, &QListWidget::itemDoubleClicked, this, [this] {
        if (!mNewList) onOK();
    });
    connect(cmdConnect, &QPushButton::clicked, this, &frmServerList::ConnectServer);
    connect(cmdOK, &QPushButton::clicked, this, &frmServerList::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

// A named service takes precedence, and host, port, database and user are then left out entirely.
ServerAddress frmServerList::Address() const {
    ServerAddress a;
    a.service = txtService->text().trimmed();
    if (!a.service.isEmpty()) return a;
    a.host = txtHost->text().trimmed();
    a.port = txtPort->text().trimmed();
    a.database = txtDatabase->text().trimmed();
    a.user = txtUser->text().trimmed();
    return a;
}

bool frmServerList::ConnectServer() {
    // Earlier results are dropped before trying, so a failed connection leaves no stale list and
    // OK disabled.
    mConnected.reset();
    mTables.clear();
    lstTables->clear();
    updateButtons();
    const ServerAddress address = Address();
    if (address.IsEmpty()) {
        mUi.Tell(wlGetText(4722), windowTitle(), Interaction::Icon::Warning);
        return false;
    }
    // The server is opened only to list its tables and is destroyed at the end of the block.
    // Errors from Open and from ListTables both land in e.
    db::DbError e;
    QStringList tables;
    {
        std::unique_ptr<ServerDatabase> server = ServerDatabase::Open(address, &e);
        if (server) tables = server->ListTables(&e);
    }
    if (e) {
        mUi.Tell(e.description, windowTitle(), Interaction::Icon::Error);
        return false;
    }
    mConnected = address;
    mTables = tables;
    lstTables->addItems(tables);
    if (!tables.isEmpty()) lstTables->setCurrentRow(0);
    // An empty table list is reported only when an existing table must be picked; a new list needs
    // none.
    if (tables.isEmpty() && !mNewList)
        mUi.Tell(wlGetText(4723), windowTitle(), Interaction::Icon::Information);
    if (mNewList) txtNewTable->setFocus();
    updateButtons();
    return true;
}

void frmServerList::updateButtons() {
    // For example, connecting and then changing the port makes this false, which disables the list
    // and OK until the user connects again.
    const bool connected = mConnected && mConnected->ToStored() == Address().ToStored();
    lstTables->setEnabled(connected);
    txtNewTable->setEnabled(connected);
    cmdOK->setEnabled(connected && (mNewList ? !txtNewTable->text().trimmed().isEmpty()
                                             : lstTables->currentRow() >= 0));
    // The default swaps so that Enter connects until OK becomes usable, then presses OK.
    cmdOK->setDefault(cmdOK->isEnabled());
    cmdConnect->setDefault(!cmdOK->isEnabled());
}

void frmServerList::onOK() {
    if (!cmdOK->isEnabled()) return;
    QString table;
    if (mNewList) {
        table = txtNewTable->text().trimmed();
        // Compared without case, so "Names" is refused when "names" exists.
        if (mTables.contains(table, Qt::CaseInsensitive)) {
            mUi.Tell(wlGetText(4724), windowTitle(), Interaction::Icon::Warning);
            return;
        }
    } else {
        const QListWidgetItem* item = lstTables->currentItem();
        if (!item) return;
        table = item->text();
    }
    // mConnected is used, not the fields as typed. The enabled check guarantees the two match.
    mChoice = Choice{*mConnected, table};
    accept();
}

// The previous choice is cleared so that a cancel after an earlier acceptance returns nothing.
std::optional<frmServerList::Choice> frmServerList::Ask() {
    mChoice.reset();
    exec();
    return mChoice;
}
