/*
 * Builds a form with a name field, three choice boxes and ten value fields. On save it gathers
 * them into a SheetCatalogue::NewSheet and hands it to the catalogue's AddUserSheet, which either
 * accepts it or refuses with a message number. The dialog closes with accept only when Save
 * returns true, so after a refusal the entered values stay on screen for correction.
 */
#include "frmSetLabel.h"

#include "Interaction.h"
#include "Messages.h"
#include "SheetCatalogue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

frmSetLabel::frmSetLabel(SheetCatalogue& catalogue, Interaction& ui, QWidget* parent)
    : QDialog(parent), mCatalogue(catalogue), mUi(ui) {
    setObjectName(QStringLiteral("frmSetLabel"));
    setWindowTitle(wlGetText(2403) + QStringLiteral(" - ") + wlGetText(2430));
    auto* form = new QFormLayout;
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    // Save trims the name, so leading and trailing spaces count against this limit but are not
    // stored.
    txtTitle->setMaxLength(50);
    form->addRow(QStringLiteral("이름"), txtTitle);
    const QStringList choices[3] = {
        {wlGetText(8004), wlGetText(8003)},
        {QStringLiteral("쉬트"), QStringLiteral("연속")},
        {QStringLiteral("사각형"), QStringLiteral("둥근사각형"), QStringLiteral("원형")}};
    const int choiceLabels[3] = {2423, 2424, 2425};
    for (int i = 0; i < 3; ++i) {
        cboDirect[size_t(i)] = new QComboBox(this);
        cboDirect[size_t(i)]->setObjectName(QStringLiteral("cboDirect%1").arg(i));
        cboDirect[size_t(i)]->addItems(choices[i]);
        // Only the first two boxes get rows here; the shape box is made in this loop but placed
        // after the value rows, which is why the third choiceLabels entry goes unused.
        if (i < 2) form->addRow(wlGetText(choiceLabels[i]), cboDirect[size_t(i)]);
    }
    const int labels[10] = {2421, 2420, 2412, 2413, 2414, 2415, 2416, 2417, 2419, 2418};
    for (int i = 0; i < 10; ++i) {
        txtCont[size_t(i)] = new QLineEdit(this);
        txtCont[size_t(i)]->setObjectName(QStringLiteral("txtCont%1").arg(i));
        QString caption = wlGetText(labels[i]);
        // Example: field 0 is captioned text 2401, a space, text 2421 and " (mm)". Fields 4 and 5
        // hold the column and row counts, so they carry no unit.
        if (i < 2) caption = wlGetText(2401) + QLatin1Char(' ') + caption;
        if (i == 6 || i == 7) caption = wlGetText(2410) + QLatin1Char(' ') + caption;
        form->addRow(caption + (i == 4 || i == 5 ? QString() : QStringLiteral(" (mm)")),
                     txtCont[size_t(i)]);
    }
    form->addRow(wlGetText(2425), cboDirect[2]);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("저장"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSave"));
    QPushButton* cancel = buttons->addButton(wlGetText(9003), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(save, &QPushButton::clicked, this, [this] {
        if (Save()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
}

bool frmSetLabel::Save() {
    SheetCatalogue::NewSheet s;
    s.name = txtTitle->text().trimmed();
    // Each box's index is stored as it is, so its meaning follows the order of the matching
    // choices list above.
    s.direction = cboDirect[0]->currentIndex();
    s.paper = cboDirect[1]->currentIndex();
    s.shape = cboDirect[2]->currentIndex();
    // The values go over as unparsed text in txtCont order; any check of them is left to
    // AddUserSheet.
    for (QLineEdit* t : txtCont) s.values << t->text();
    const int refusal = mCatalogue.AddUserSheet(s);
    // A nonzero result is the number of the message that is shown. 5088 gets the error icon and
    // every other refusal gets a warning.
    if (refusal == 0) return true;
    mUi.Tell(wlGetText(refusal), windowTitle(),
             refusal == 5088 ? Interaction::Icon::Error : Interaction::Icon::Warning);
    return false;
}
