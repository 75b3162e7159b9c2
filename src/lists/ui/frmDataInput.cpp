#include "frmDataInput.h"

#include "Messages.h"
#include "ProgramEnvironment.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

frmDataInput::frmDataInput(const ProgramEnvironment& env, QWidget* parent)
    : QMainWindow(parent), mEnv(env) {
    setObjectName(QStringLiteral("frmDataInput"));
    setWindowIcon(QIcon(QStringLiteral(":/tavlo/images/tavlo.svg")));
    setWindowTitle(wlGetText(2201) + QStringLiteral(" - ") + mEnv.ProductName);
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("fraData"));
    area->setAutoFillBackground(true);
    setCentralWidget(area);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    statusBar()->addWidget(lblStatus, 1);
    resize(900, 600);
}
