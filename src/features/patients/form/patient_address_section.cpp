/*
 * Wraps a governed PatientAddressBlock as a form section and copies its texts to and from
 * PatientFormValues. Width changes of the section are passed to the block, and a failed lookup
 * appears as an error notice.
 */
#include "features/patients/form/patient_address_section.h"

#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/form/patient_address_block.h"
#include "features/patients/models/patient_form_values.h"

#include <QLineEdit>

namespace oravela {

PatientAddressSection::PatientAddressSection(const PatientFieldSettings* settings, QWidget* parent)
    : PatientFormSection(QStringLiteral("Endereço"), parent)
    , m_block(new PatientAddressBlock(true, settings, this))
{
    setObjectName(QStringLiteral("patientAddressSection"));
    addRow(m_block);
    connect(this, &PatientFormSection::wideChanged, m_block, &PatientAddressBlock::setWide);
    connect(m_block, &PatientAddressBlock::lookupFailed, this,
        [this](const QString& message) { AppNotice::error(this, message); });
}

void PatientAddressSection::applySettings(const PatientFieldSettings& settings)
{
    m_block->applySettings(settings);
    // Runs after the block has applied the settings, because the block may have just hidden or
    // shown itself.
    updateShown();
}

void PatientAddressSection::write(const PatientFormValues& v)
{
    // The CEP goes in through setStoredCep, not setText, so that opening a patient starts no
    // lookup that could replace the stored street or city written below.
    m_block->setStoredCep(v.cep);
    m_block->number()->setText(v.number);
    m_block->street()->setText(v.street);
    m_block->complement()->setText(v.complement);
    m_block->neighborhood()->setText(v.neighborhood);
    m_block->city()->setText(v.city);
    m_block->state()->setText(v.state);
}

void PatientAddressSection::read(PatientFormValues& v) const
{
    // The CEP field has an input mask, so its value is read through formattedFieldValue; the
    // others are plain text.
    v.cep = formattedFieldValue(m_block->cep());
    v.number = m_block->number()->text();
    v.street = m_block->street()->text();
    v.complement = m_block->complement()->text();
    v.neighborhood = m_block->neighborhood()->text();
    v.city = m_block->city()->text();
    v.state = m_block->state()->text();
}

} // namespace oravela

#include "moc_patient_address_section.cpp"
