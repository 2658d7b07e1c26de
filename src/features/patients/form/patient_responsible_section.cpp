/*
 * Asks whether someone else pays for the patient and, on yes, collects that person's details and
 * optionally a separate address. Two answers drive what is seen: the question shows or hides the
 * whole details block, and the address checkbox the address inside it. updateShownFields() applies
 * both after a user's change and after write(). Hiding clears nothing, so read() returns the typed
 * details along with the two answers that say whether they count.
 */
#include "features/patients/form/patient_responsible_section.h"

#include "core/utils/app_masks.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/patients/form/patient_address_block.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/form/patient_yes_no_question.h"
#include "features/patients/models/patient_form_values.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// Creates the detail inputs as children of m_details, so hiding that one widget hides them all.
// The signals are connected after the checkbox gets its default, and the final updateShownFields()
// brings the visibility in line.
PatientResponsibleSection::PatientResponsibleSection(QWidget* parent)
    : PatientFormSection(QStringLiteral("Responsável financeiro"), parent)
    , m_question(new PatientYesNoQuestion(QStringLiteral("O paciente tem um responsável financeiro?"), this))
    , m_details(new QWidget(this))
    , m_name(new PatientTextField(QStringLiteral("Nome do responsável *"), QString(), m_details))
    , m_relationship(new PatientTextField(QStringLiteral("Parentesco"), QString(), m_details))
    , m_document(new PatientTextField(QStringLiteral("CPF ou CNPJ do responsável"), QString(), m_details))
    , m_phone(new PatientTextField(QStringLiteral("Telefone do responsável"), QString(), m_details))
    , m_email(new PatientTextField(QStringLiteral("E-mail do responsável"), QString(), m_details))
    , m_sameAddress(new QCheckBox(QStringLiteral("Usar o mesmo endereço do paciente"), m_details))
    , m_address(new PatientAddressBlock(false, nullptr, m_details))
{
    setObjectName(QStringLiteral("patientResponsibleSection"));
    m_question->setObjectName(QStringLiteral("patientResponsibleQuestion"));
    m_question->setYesObjectName(QStringLiteral("patientResponsibleYes"));
    name()->setObjectName(QStringLiteral("patientResponsibleName"));
    m_relationship->edit()->setObjectName(QStringLiteral("patientResponsibleRelationship"));
    m_document->edit()->setObjectName(QStringLiteral("patientResponsibleDocument"));
    m_phone->edit()->setObjectName(QStringLiteral("patientResponsiblePhone"));
    m_email->edit()->setObjectName(QStringLiteral("patientResponsibleEmail"));
    m_sameAddress->setObjectName(QStringLiteral("patientResponsibleSameAddress"));
    m_address->nameFields(QStringLiteral("patientResponsible-"));
    addRow(m_question);
    auto* layout = new QVBoxLayout(m_details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* names = new PatientFieldPair(m_name, m_relationship, m_details);
    auto* contact = new PatientFieldPair(m_document, m_phone, m_details);
    layout->addWidget(names);
    layout->addWidget(contact);
    layout->addWidget(m_email);
    layout->addWidget(m_sameAddress);
    layout->addWidget(m_address);
    addRow(m_details);
    m_relationship->edit()->setPlaceholderText(QStringLiteral("Mãe, pai, cônjuge…"));
    installInputFormatter(m_document->edit(), AppMasks::cpfCnpj());
    installInputFormatter(m_phone->edit(), AppMasks::phone());
    // The rule looks at the question each time it runs, so a hidden name can't block the form. On
    // yes, spaces at the ends don't count: " A " has one character left and gets the message,
    // while "Jo" passes.
    m_name->setValidator([this]() -> std::optional<QString> {
        if (!m_question->value() || name()->text().trimmed().size() >= 2)
            return std::nullopt;
        return QStringLiteral("Informe o nome do responsável");
    });
    // A new form starts with the patient's address reused, so the address block is hidden until
    // the box is cleared.
    m_sameAddress->setChecked(true);
    connect(m_question, &PatientYesNoQuestion::answered, this, &PatientResponsibleSection::updateShownFields);
    connect(m_sameAddress, &QCheckBox::toggled, this, &PatientResponsibleSection::updateShownFields);
    // The two pairs are local variables, so their pointers are copied into the lambda. The widgets
    // themselves belong to m_details and remain after the constructor ends.
    connect(this, &PatientFormSection::wideChanged, this, [names, contact, this](bool wide) {
        names->setWide(wide);
        contact->setWide(wide);
        m_address->setWide(wide);
    });
    updateShownFields();
}

QLineEdit* PatientResponsibleSection::name() const { return m_name->edit(); }

// The address is seen only when the question is answered yes and the box is cleared. With the
// answer no, m_details hides it whatever the box says, and the box keeps its state for a later
// yes.
void PatientResponsibleSection::updateShownFields()
{
    m_details->setVisible(m_question->value());
    m_address->setVisible(!m_sameAddress->isChecked());
}

// Overwrites every input, also those that end up hidden, so nothing from previously shown values
// remains.
void PatientResponsibleSection::write(const PatientFormValues& values)
{
    const PatientResponsibleValues& r = values.responsible;
    m_question->setValue(values.hasFinancialResponsible);
    m_sameAddress->setChecked(values.responsibleSameAddress);
    name()->setText(r.name);
    m_relationship->edit()->setText(r.relationship);
    // Document and phone carry an input formatter, so they go through setMaskedText() rather than
    // a plain setText(); read() takes them back with formattedFieldValue().
    setMaskedText(m_document->edit(), r.document);
    setMaskedText(m_phone->edit(), r.phone);
    m_email->edit()->setText(r.email);
    m_address->setStoredCep(r.cep);
    m_address->street()->setText(r.street);
    m_address->number()->setText(r.number);
    m_address->complement()->setText(r.complement);
    m_address->neighborhood()->setText(r.neighborhood);
    m_address->city()->setText(r.city);
    m_address->state()->setText(r.state);
    // A checkbox emits toggled only when its state really changes, so writing the same value again
    // would trigger nothing. The direct call makes the visibility right in that case too.
    updateShownFields();
}

// Fills the details even when the answer is no or the patient's address is reused. Whoever uses
// the values must check hasFinancialResponsible and responsibleSameAddress first.
void PatientResponsibleSection::read(PatientFormValues& values) const
{
    values.hasFinancialResponsible = m_question->value();
    values.responsibleSameAddress = m_sameAddress->isChecked();
    // A reference, so the assignments below land in the caller's values and not in a copy.
    PatientResponsibleValues& r = values.responsible;
    r.name = name()->text();
    r.relationship = m_relationship->edit()->text();
    r.document = formattedFieldValue(m_document->edit());
    r.phone = formattedFieldValue(m_phone->edit());
    r.email = m_email->edit()->text();
    r.cep = formattedFieldValue(m_address->cep());
    r.street = m_address->street()->text();
    r.number = m_address->number()->text();
    r.complement = m_address->complement()->text();
    r.neighborhood = m_address->neighborhood()->text();
    r.city = m_address->city()->text();
    r.state = m_address->state()->text();
}

// Lists the inputs from top to bottom, hidden ones included, with the address inputs last. The
// question and the checkbox are not text inputs, so a caller that watches for changes has to
// follow them separately.
QList<QObject*> PatientResponsibleSection::textFields() const
{
    QList<QObject*> fields { name(), m_relationship->edit(), m_document->edit(), m_phone->edit(), m_email->edit() };
    fields.append(m_address->textFields());
    return fields;
}

} // namespace oravela

#include "moc_patient_responsible_section.cpp"
