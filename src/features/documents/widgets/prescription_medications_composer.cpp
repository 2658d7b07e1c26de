/*
 * Edits the controller's entries through one framed row of fields each. The controller holds the
 * data: typing sends the whole row to setEntry(), and the buttons call addEntry() and
 * removeEntry(). When it emits entriesChanged, redraw() throws the rows away and builds new ones
 * from entries(). Rows know their entry just by its index, which that rebuild keeps right.
 */
#include "features/documents/widgets/prescription_medications_composer.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/documents/models/prescription_medications_controller.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLineEdit* medicationField(const QString& placeholder, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

PrescriptionMedicationsComposer::PrescriptionMedicationsComposer(
    PrescriptionMedicationsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("medicationsComposer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // A layout of its own keeps the rows above the add button however often redraw() refills it.
    // It must exist before the first redraw() at the end of the constructor.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(10);
    layout->addLayout(m_rows);
    QPushButton* add = makeOutlinedButton(QStringLiteral("Adicionar medicamento"), this);
    add->setObjectName(QStringLiteral("medicationAdd"));
    add->setIcon(themedIcon(QStringLiteral("add"), appColors().ink));
    connect(add, &QPushButton::clicked, m_controller, &PrescriptionMedicationsController::addEntry);
    layout->addWidget(add, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(m_controller, &PrescriptionMedicationsController::entriesChanged, this,
        &PrescriptionMedicationsComposer::redraw);
    redraw();
}

void PrescriptionMedicationsComposer::setLocked(bool locked)
{
    m_locked = locked;
    // Qt passes the disabled state on to children, so this covers the fields and the buttons
    // together, and also rows that redraw() makes while the composer is locked.
    setEnabled(!locked);
}

void PrescriptionMedicationsComposer::redraw()
{
    // A row's own button may have asked for this: rows go after the click is over.
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        // Hidden at once, so that the old rows take no room beside the new ones until the event
        // loop deletes them.
        row->hide();
        row->deleteLater();
    }
    // The old rows are still alive here but already due for deletion; keeping them listed would
    // let the next redraw() touch deleted widgets.
    m_rowWidgets.clear();
    for (int index = 0; index < m_controller->entries().size(); ++index) {
        QWidget* row = entryRow(index);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
        // Rows made while the editor is on screen are not shown with it.
        row->show();
    }
}

// The handlers capture `index` by value. After a removal the entries behind it move up by one, so
// old rows would write to the wrong entry if they were kept.
QWidget* PrescriptionMedicationsComposer::entryRow(int index)
{
    const MedicationEntry entry = m_controller->entries().at(index);
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("medicationEntry"));
    row->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(10, 8, 10, 8);
    QLineEdit* name = medicationField(QStringLiteral("Medicamento"), entry.name, row);
    name->setObjectName(QStringLiteral("medicationName"));
    QLineEdit* dosage = medicationField(QStringLiteral("Posologia"), entry.dosage, row);
    QLineEdit* quantity = medicationField(QStringLiteral("Quantidade"), entry.quantity, row);
    QLineEdit* route = medicationField(QStringLiteral("Via"), entry.route, row);
    QLineEdit* frequency = medicationField(QStringLiteral("Frequência"), entry.frequency, row);
    QLineEdit* notes = medicationField(QStringLiteral("Observações"), entry.notes, row);
    grid->addWidget(name, 0, 0, 1, 2);
    auto* remove = new QToolButton(row);
    remove->setIcon(themedIcon(QStringLiteral("delete"), appColors().inkMuted));
    remove->setToolTip(QStringLiteral("Remover medicamento"));
    remove->setAutoRaise(true);
    grid->addWidget(remove, 0, 2);
    grid->addWidget(dosage, 1, 0);
    grid->addWidget(quantity, 1, 1);
    grid->addWidget(route, 2, 0);
    grid->addWidget(frequency, 2, 1);
    grid->addWidget(notes, 3, 0, 1, 2);
    // Reads the six fields afresh each time, so an edit to one sends the current text of the
    // others too. The braces fill the entry by position: keep their order in step with
    // MedicationEntry.
    const auto store = [this, index, name, dosage, quantity, route, frequency, notes] {
        m_controller->setEntry(
            index, { name->text(), dosage->text(), quantity->text(), route->text(), frequency->text(), notes->text() });
    };
    // textEdited comes from the user's edits and not from setText(), so filling a field from code
    // does not write back. An entriesChanged during typing would replace the field in use and lose
    // its focus.
    for (QLineEdit* field : { name, dosage, quantity, route, frequency, notes })
        connect(field, &QLineEdit::textEdited, this, store);
    connect(name, &QLineEdit::selectionChanged, this, [this, index] { m_controller->setFocusedEntry(index); });
    connect(remove, &QToolButton::clicked, this, [this, index] { m_controller->removeEntry(index); });
    return row;
}

} // namespace oravela

#include "moc_prescription_medications_composer.cpp"
