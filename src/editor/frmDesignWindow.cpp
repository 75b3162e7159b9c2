// The design window's frame: the status bar panel widths, a new design's first text frame, the
// closing of the program's other windows, the help viewer, the banner strip and the link-execute
// requests of other programs.

#include "editor/frmDesign.h"

#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "app/Units.h"
#include "app/ui/frmSplash.h"
#include "document/DesignStorage.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/link/LinkRequest.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "render/FieldReferences.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The banner page is a small HTML page; anything larger is not shown.
constexpr qint64 kBannerMaxBytes = 256 * 1024;
// Link-execute requests are one short line. A longer one is read to its end, up to a limit, and
// refused.
constexpr qint64 kLinkReadMaxBytes = 1024 * 1024;

// Records the order in which the program's windows are shown, so that closing can go from the
// last opened back to the first.
class WindowEvents : public QObject {
public:
    WindowEvents(QObject* parent, QWidget* main, QList<QPointer<QWidget>>& order)
        : QObject(parent), mMain(main), mOrder(order) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        if (e->type() != QEvent::Show) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w == mMain || qobject_cast<frmSplash*>(w)) return false;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
        mOrder.removeAll(w);
        mOrder.append(w);
        return false;
    }

private:
    QWidget* mMain;
    QList<QPointer<QWidget>>& mOrder;
};

}  // namespace

void frmDesign::FinishTextEditing() {
    if (picWork) picWork->EndRtfInput();
}

std::array<int, 2> frmDesign::StatusPanelWidths(int barWidth, double twipsPerPixel) {
    const double tpp = twipsPerPixel > 0 ? twipsPerPixel : 15.0;
    const int width = std::max(0, barWidth);
    const int list = std::min(RoundHalfEven(width * 0.25), RoundHalfEven(2500 / tpp));
    const int sheet = std::min(RoundHalfEven(width * 0.30), RoundHalfEven(3000 / tpp));
    return {list, sheet};
}

void frmDesign::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMinimized() || !keyDBName) return;
    const int dpi = std::max(1, logicalDpiX());
    const auto widths = StatusPanelWidths(statusBar()->width(), 1440.0 / dpi);
    keyDBName->setFixedWidth(widths[0]);
    keyLabelStyle->setFixedWidth(widths[1]);
    layoutWorkArea();
}

void frmDesign::NewDesignCommand() {
    FinishTextEditing();
    if (picWork->rtfInput) picWork->rtfInput->KeepOnFocusLoss = false;
    if (!mStorage->NewDesign()) {
        picWork->update();
        return;
    }
    // Sheets with a shape overlay and whole-page designs start empty; any other sheet starts with
    // one text frame over most of the label, open for typing.
    if (!mDoc.SheetSettings.HasShapes()) {
        const QSizeF area = mEditor->WorkArea();
        FrameRecord f;
        f.Type = kFrameText;
        SetTextWraps(f, true);
        f.Left = float(RoundHalfEven(area.width() * 0.08));
        f.Top = float(RoundHalfEven(area.height() * 0.08));
        f.Width = float(RoundHalfEven(area.width() * 0.84));
        f.Height = float(RoundHalfEven(area.height() * 0.84));
        f.ColorB = 0;
        f.ColorF = 0xFFFFFF;
        f.IsSelected = true;
        mDoc.Frames.push_back(f);
        mEditor->SelectOnly(int(mDoc.Frames.size()) - 1);
        picWork->wlPaintObj(-1, true);
        picWork->StartTextEdit();
        tbProperty->ShowPropertyBar();
        QCoreApplication::processEvents();
    }
    picWork->wlPaintObj(-1, true);
    RefreshEditCommands();
    UpdateCommandStates();
    if (mDoc.DataUsed) BringListManagerToFront();
}

void frmDesign::buildHelpAndBanner() {
    qApp->installEventFilter(new WindowEvents(this, this, mProgramWindows));

    // The banner strip below the work area: only with a configured address, fetched in the
    // background, and shown once a page has arrived.
    picBanner = new QTextBrowser(centralWidget());
    picBanner->setObjectName(QStringLiteral("picBanner"));
    picBanner->setOpenLinks(false);
    picBanner->setFixedHeight(60);
    picBanner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picBanner->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(centralWidget()->layout()))
        grid->addWidget(picBanner, 2, 0, 1, 2);
    connect(picBanner, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
}

QUrl frmDesign::BannerAddress() const {
    const QUrl url(mSettings.Read(QStringLiteral("Banner"), QStringLiteral("Address")).trimmed(),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
    return url;
}

void frmDesign::LoadBanner() {
    const QUrl url = BannerAddress();
    if (url.isEmpty()) return;
    if (!mBannerNet) {
        mBannerNet = new QNetworkAccessManager(this);
        // Every 60 seconds, while the strip shows, the page is renewed when it is over five
        // minutes old.
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("tmrBanner"));
        timer->start(60 * 1000);
        connect(timer, &QTimer::timeout, this, [this] {
            if (picBanner->isVisible() && mBannerLoaded.isValid() &&
                mBannerLoaded.elapsed() > 5 * 60 * 1000)
                LoadBanner();
        });
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(15 * 1000);
    QNetworkReply* reply = mBannerNet->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kBannerMaxBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        mBannerLoaded.start();
        if (reply->error() != QNetworkReply::NoError) return;
        const QByteArray page = reply->readAll();
        if (page.isEmpty() || page.size() > kBannerMaxBytes) return;
        picBanner->setHtml(QString::fromUtf8(page));
        picBanner->show();
        layoutWorkArea();
    });
}

bool frmDesign::closeProgramWindows() {
    // Last opened first; a window that refuses to close keeps the program running.
    for (qsizetype i = mProgramWindows.size() - 1; i >= 0; --i) {
        QWidget* w = mProgramWindows[i];
        if (!w || !w->isVisible()) continue;
        if (!w->close()) return false;
    }
    mProgramWindows.clear();
    return true;
}

void frmDesign::ShowHelp(const QString& page) {
    if (!mHelp) {
        auto* window = new QWidget(this, Qt::Window);
        window->setObjectName(QStringLiteral("frmHelp"));
        window->setWindowTitle(wlGetText(1063) + QStringLiteral(" - ") + mEnv.ProductName);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("txtHelp"));
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(true);
        browser->setSearchPaths({QStringLiteral(":/tavlo/help")});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        window->resize(720, 640);
        mHelp = window;
    }
    auto* browser = mHelp->findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
    browser->setSource(
        QUrl(QStringLiteral("qrc:/tavlo/help/") +
             (page.isEmpty() ? QStringLiteral("index.html") : QFileInfo(page).fileName())));
    mHelp->show();
    mHelp->raise();
    mHelp->activateWindow();
}

bool frmDesign::LinkExecute(const QString& request) {
    const auto r = ParseLinkRequest(request);
    // One request at a time: a second one arriving while the first waits for an answer of the
    // user is refused, and so is one arriving while a dialog of the program is open (it may be
    // working on the design or the list the request would replace).
    if (!r || mLinkBusy || QApplication::activeModalWidget()) return false;
    QScopedValueRollback busy(mLinkBusy, true);
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    FinishTextEditing();
    if (!r->design.isEmpty() && !mStorage->OpenNamedDesign(r->design)) return false;
    const bool bound = mListCommands->OpenLinkedSource(r->source, r->kind, r->table,
                                                       [this] { RenameMemoFields(); });
    if (!bound) return false;
    RefreshDataList();
    picWork->wlPaintObj(-1, true);
    return true;
}

bool frmDesign::RenameMemoFields() {
    const QStringList fields = mList->FieldNames(true);
    // The list's own spelling of a field, empty when it has none of that name.
    auto spelled = [&](const char* name) {
        for (const QString& f : fields)
            if (f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return f;
        return QString();
    };
    static const struct {
        std::vector<const char*> fields;
        const char *name, *address, *zip;
    } memoKinds[] = {
        {{"ksName", "kkname", "ktelnum", "kzip", "kadd"}, "ksName", "kadd", "kzip"},
        {{"ename", "elev1", "elev2", "elev3", "elev4", "elev5", "ezip", "eadd", "etel", "efax",
          "eurl"},
         "ename",
         "eadd",
         "ezip"},
    };
    QHash<QString, QString> renames;
    for (const auto& kind : memoKinds) {
        if (!std::all_of(kind.fields.begin(), kind.fields.end(),
                         [&](const char* f) { return !spelled(f).isEmpty(); }))
            continue;
        renames = {{QStringLiteral("comname"), spelled(kind.name)},
                   {QStringLiteral("comadd"), spelled(kind.address)},
                   {QStringLiteral("comzip"), spelled(kind.zip)}};
        break;
    }
    if (renames.isEmpty()) return false;

    std::vector<std::pair<size_t, QString>> changes;
    for (size_t i = 0; i < mDoc.Frames.size(); ++i) {
        const FrameRecord& f = mDoc.Frames[i];
        if (f.Type != kFrameText || f.IsDeleted()) continue;
        QString renamed = RenameFieldReferences(f.Cont, renames);
        if (renamed != f.Cont) changes.emplace_back(i, std::move(renamed));
    }
    if (changes.empty()) return false;
    mEditor->mPreUndo(UndoStep::FieldNames);
    for (auto& [i, content] : changes) mDoc.Frames[i].Cont = std::move(content);
    mDoc.DesignChanged = true;
    return true;
}

QString frmDesign::LinkServerName() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(QStringLiteral("tavlo-link"));
}

// Reads a client's request line. Everything the client sends is read, also past the limit of a
// request and after the line: bytes left unread when the socket closes would reset the client's
// connection before it reads the answer.
void frmDesign::ReadLinkRequest(QLocalSocket* socket, LinkClient& client) {
    while (socket->bytesAvailable() > 0 && client.received <= kLinkReadMaxBytes) {
        const QByteArray chunk = socket->read(64 * 1024);
        if (chunk.isEmpty()) break;
        client.received += chunk.size();
        if (client.complete) continue;  // after the line: ignored
        const qsizetype end = chunk.indexOf('\n');
        if (!client.tooLong) {
            client.line += end < 0 ? chunk : chunk.left(end + 1);
            // A line cut at the limit is no request: the rest of a path might name another file.
            if (client.line.size() > kLinkRequestMaxBytes) {
                client.tooLong = true;
                client.line.clear();
            }
        }
        if (end < 0) continue;
        client.complete = true;
        // Carried out after the socket's signal has returned: the request may wait for the user's
        // answers, and the other program may hang up meanwhile (its socket is then deleted).
        QMetaObject::invokeMethod(
            this,
            [this, guard = QPointer<QLocalSocket>(socket), line = client.line] {
                const bool done = !line.isEmpty() && LinkExecute(QString::fromUtf8(line));
                if (guard) AnswerLinkRequest(guard, done);  // else the answer goes nowhere
            },
            Qt::QueuedConnection);
    }
    // A client sending without end: refused once the limit is read, or no longer read after its
    // request.
    if (client.received > kLinkReadMaxBytes) {
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        if (!client.complete) {
            client.complete = true;
            AnswerLinkRequest(socket, false);
        }
    }
}

void frmDesign::AnswerLinkRequest(QLocalSocket* socket, bool done) {
    socket->readAll();  // whatever came after the request
    socket->write(done ? "OK\n" : "NO\n");
    socket->disconnectFromServer();
}

bool frmDesign::StartLinkServer() {
    if (mLinkServer) return true;
    const QString name = LinkServerName();
    if (name.isEmpty()) return false;
    auto* server = new QLocalServer(this);
    server->setObjectName(QStringLiteral("srvLink"));
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // A socket left behind by a program that ended without closing it.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            delete server;
            return false;  // another copy of the program answers these requests
        }
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto client = std::make_shared<LinkClient>();
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket, client] { ReadLinkRequest(socket, *client); });
        }
    });
    mLinkServer = server;
    return true;
}
