#pragma once
// The list manager window: the records of the bound list, edited one by one or in a grid.

#include <QMainWindow>

class QLabel;
struct ProgramEnvironment;

class frmDataInput : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDataInput(const ProgramEnvironment& env, QWidget* parent = nullptr);

    QLabel* lblStatus = nullptr;

private:
    const ProgramEnvironment& mEnv;
};
