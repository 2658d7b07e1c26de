/*
 * Shows the controller's current medication draft in six fields and keeps the two in step. When
 * the controller reports a change, bindCurrentLine() rebuilds the fields if another draft is
 * current, and in either case refreshes the title, buttons and option lists. The connections made
 * by bind() carry edits from field to draft and back. arrange() places the frames in one of two
 * layouts, chosen by the form's width.
 */
#include "features/documents/widgets/medication_form.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/documents/models/medication_suggestions.h"
#include "features/documents/models/prescription_medications_controller.h"
#include "features/documents/widgets/medication_option_field.h"
#include "features/documents/widgets/medication_search_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The controller is used right here, so it must not be null.
MedicationForm::MedicationForm(PrescriptionMedicationsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_title(new QLabel(this))
    , m_remove(makeTextButton(QStringLiteral("Remover"), this))
    , m_next(makeTextButton(QStringLiteral("Medicamento"), this))
    , m_fieldsHost(new QWidget(this))
{
    setObjectName(QStringLiteral("prescription-form"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("prescriptionFormTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("textRole", QStringLiteral("subtitle"));
    top->addWidget(m_title, 1);
    m_remove->setObjectName(QStringLiteral("prescriptionFormRemove"));
    m_remove->setIcon(themedIcon(QStringLiteral("backspace"), appColors().inkSoft));
    m_remove->setIconSize(QSize(18, 18));
    // The index is read at the click, so the line removed is the one current at that moment.
    connect(m_remove, &QPushButton::clicked, this, [this] { m_controller->removeAt(m_controller->currentIndex()); });
    top->addWidget(m_remove);
    column->addLayout(top);
    column->addWidget(m_fieldsHost);
    m_next->setObjectName(QStringLiteral("prescriptionFormNext"));
    m_next->setIcon(themedIcon(QStringLiteral("add"), appColors().inkSoft));
    connect(m_next, &QPushButton::clicked, this, [this] {
        // Focus is set after add(), because a change of current line rebuilds the fields and
        // replaces m_search.
        m_controller->add();
        if (m_search)
            m_search->setFocus(Qt::OtherFocusReason);
    });
    column->addWidget(m_next, 0, Qt::AlignLeft);
    connect(m_controller, &PrescriptionMedicationsController::changed, this, &MedicationForm::bindCurrentLine);
    bindCurrentLine();
}

void MedicationForm::bindCurrentLine()
{
    // m_bound turns null when its draft is destroyed, so a new draft that happens to get the same
    // address still causes a rebuild.
    if (m_bound != m_controller->current())
        buildFields();
    refresh();
}

// Ties one field to one text of the draft, in both directions. `field` carries a MedicationField
// value as an int. Each connection uses its receiver as context, so it ends when the draft or the
// field is destroyed.
void MedicationForm::bind(QLineEdit* edit, MedicationDraft* draft, int field)
{
    const auto which = MedicationField(field);
    // Filled before the connections exist, so the initial text is not written back to the draft.
    edit->setText(draft->text(which));
    connect(edit, &QLineEdit::textChanged, draft, [draft, which](const QString& text) { draft->setText(which, text); });
    connect(draft, &MedicationDraft::fieldChanged, edit, [edit, draft, which](MedicationField changed) {
        // The comparison stops an edit from echoing back; a needless setText() would also move the
        // cursor to the end while the user types in the middle.
        if (changed == which && edit->text() != draft->text(which))
            edit->setText(draft->text(which));
    });
}

// Each line gets fields of its own, so a search or a pick of another line never carries over.
void MedicationForm::buildFields()
{
    qDeleteAll(m_frames);
    m_frames.clear();
    MedicationDraft* draft = m_controller->current();
    // Set before the refresh() that follows, which does nothing unless the bound draft is the
    // current one.
    m_bound = draft;
    m_search = new MedicationSearchField(
        [this](const QJsonObject& suggestion) { m_controller->completeCurrent(suggestion); }, m_fieldsHost);
    m_dosage = new MedicationOptionField(m_fieldsHost);
    m_dosage->setPlaceholderText(QStringLiteral("500mg"));
    m_quantity = new QLineEdit(m_fieldsHost);
    m_quantity->setPlaceholderText(QStringLiteral("20 comprimidos"));
    m_frequency = new MedicationOptionField(m_fieldsHost);
    m_frequency->setPlaceholderText(QStringLiteral("1 comprimido de 6/6h por 5 dias"));
    m_route = new MedicationOptionField(m_fieldsHost);
    m_route->setPlaceholderText(QStringLiteral("via oral"));
    m_notes = new QLineEdit(m_fieldsHost);
    m_notes->setPlaceholderText(QStringLiteral("tomar após as refeições"));
    // This list, `order` and `names` are matched by index and must change together. The sequence
    // also sets the Tab order and the positions that arrange() relies on.
    const QList<std::pair<QString, QLineEdit*>> fields { { QStringLiteral("Medicamento"), m_search },
        { QStringLiteral("Dosagem"), m_dosage }, { QStringLiteral("Quantidade"), m_quantity },
        { QStringLiteral("Posologia"), m_frequency }, { QStringLiteral("Via"), m_route },
        { QStringLiteral("Observações"), m_notes } };
    const QList<MedicationField> order { MedicationField::name, MedicationField::dosage, MedicationField::quantity,
        MedicationField::frequency, MedicationField::route, MedicationField::notes };
    static const char* const names[] { "medicationName", "medicationDosage", "medicationQuantity",
        "medicationFrequency", "medicationRoute", "medicationNotes" };
    for (int i = 0; i < fields.size(); ++i) {
        fields[i].second->setAccessibleName(fields[i].first);
        fields[i].second->setObjectName(QLatin1String(names[i]));
        bind(fields[i].second, draft, int(order[i]));
        m_frames.append(new AppFieldFrame(fields[i].first, fields[i].second, m_fieldsHost));
    }
    // The title, both buttons and the options depend on what the draft holds, so a change to one
    // field updates them all.
    connect(draft, &MedicationDraft::fieldChanged, this, &MedicationForm::refresh);
    // Fields made after the buttons would come after them from the keyboard: Tab follows the reading order.
    QWidget* previous = m_remove;
    for (const auto& field : fields) {
        QWidget::setTabOrder(previous, field.second);
        previous = field.second;
    }
    QWidget::setTabOrder(previous, m_next);
    // A width of 0 counts as wide; resizeEvent() corrects the choice when the form gets another
    // width.
    arrange(width() >= wideFrom || width() == 0);
    // Fields made for a line while the form is on screen are shown at once, not after the next turn.
    for (AppFieldFrame* frame : std::as_const(m_frames))
        frame->setVisible(true);
}

// Wide: medication, dosage and quantity; posology and route; the notes across. Narrow: one column in the
// order medication, dosage, quantity, posology, route, notes.
void MedicationForm::arrange(bool wide)
{
    m_wide = wide;
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting it leaves the frames alive, as they belong to their parent widget.
    delete m_fieldsHost->layout();
    auto* rows = new QVBoxLayout(m_fieldsHost);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // The wide layout uses fixed indices 0 to 5, so it needs the full set of frames.
    if (m_frames.size() != 6)
        return;
    if (!wide) {
        for (AppFieldFrame* frame : std::as_const(m_frames))
            rows->addWidget(frame);
        return;
    }
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    // Stretch 4:2:2 gives the medication about half the row: of 800 px left after spacing, roughly
    // 400, 200 and 200. The second row's 4:2 gives posology about two thirds.
    first->addWidget(m_frames[0], 4);
    first->addWidget(m_frames[1], 2);
    first->addWidget(m_frames[2], 2);
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    second->addWidget(m_frames[3], 4);
    second->addWidget(m_frames[4], 2);
    rows->addLayout(first);
    rows->addLayout(second);
    rows->addWidget(m_frames[5]);
}

void MedicationForm::refresh()
{
    MedicationDraft* draft = m_controller->current();
    // Between a change of current line and the rebuild, the fields still belong to the old draft
    // and must not get the new one's options.
    if (draft != m_bound)
        return;
    const QList<MedicationDraft*> written = m_controller->written();
    // A draft that is not among the written lines gives -1 and the title for a new one; index 1
    // gives "Medicamento 2".
    const qsizetype number = written.indexOf(draft);
    m_title->setText(
        number < 0 ? QStringLiteral("Novo medicamento") : QStringLiteral("Medicamento %1").arg(number + 1));
    m_remove->setVisible(!draft->isEmpty());
    // The next line can be started only once this one has a name.
    m_next->setEnabled(draft->isNamed());
    m_dosage->setOptions(draft->optionsFor(draft->dosageOptions()));
    m_frequency->setOptions(draft->optionsFor(draft->frequencyOptions()));
    m_route->setOptions(medicationRouteOptions(draft->optionsFor(draft->routeOptions())));
}

void MedicationForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideFrom;
    // Rebuilds the layout only when the threshold is crossed: going from 559 to 560 rearranges,
    // going from 600 to 700 does not.
    if (wide != m_wide)
        arrange(wide);
}

void MedicationForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // refresh() may enable m_next while the form itself is disabled; Qt keeps the button disabled
    // until its parent is enabled again.
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

} // namespace oravela

#include "moc_medication_form.cpp"
