#include "features/patients/form/patient_insurance_section.h"

#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_select_choices.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/form/patient_yes_no_question.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_values.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

PatientInsuranceSection::PatientInsuranceSection(const PatientFieldSettings* settings, QWidget* parent)
    : PatientFormSection(QStringLiteral("Convênio"), parent)
    , m_question(new PatientYesNoQuestion(QStringLiteral("O paciente tem convênio?"), this))
    , m_insurerBlock(new QWidget(this))
    , m_insurer(new AppSelectField(QStringLiteral("Nome do convênio"), m_insurerBlock))
    , m_other(new PatientTextField(QStringLiteral("Digite o nome do convênio"), QString(), m_insurerBlock))
    , m_card(
          new PatientTextField(QStringLiteral("Número da carteirinha"), QStringLiteral("insurance_card_number"), this))
{
    setObjectName(QStringLiteral("patientInsuranceSection"));
    m_question->setObjectName(QStringLiteral("patientInsuranceQuestion"));
    m_question->setYesObjectName(QStringLiteral("patientInsuranceYes"));
    m_insurer->setObjectName(QStringLiteral("patientInsurer"));
    otherName()->setObjectName(QStringLiteral("patientInsurerOther"));
    addRow(m_question);
    auto* block = new QVBoxLayout(m_insurerBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    block->addWidget(m_insurer);
    block->addWidget(m_other);
    m_card->requireBySettings(settings, QStringLiteral("Informe a carteirinha"));
    m_details = addPair(m_insurerBlock, m_card);
    connect(m_question, &PatientYesNoQuestion::answered, this, &PatientInsuranceSection::updateShownFields);
    connect(m_insurer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString chosen = value.toString();
        m_selected = chosen.isEmpty() ? std::nullopt : std::optional(chosen);
        if (chosen != u"Outros")
            otherName()->clear();
        updateShownFields();
    });
    setOptions({});
    updateShownFields();
}

QLineEdit* PatientInsuranceSection::otherName() const { return m_other->edit(); }
QLineEdit* PatientInsuranceSection::cardNumber() const { return m_card->edit(); }

void PatientInsuranceSection::setOptions(const QStringList& options)
{
    m_insurer->setOptions(patientTextChoices(QStringLiteral("Selecione"), options));
    m_insurer->setValue(m_selected ? QVariant(*m_selected) : QVariant());
}

void PatientInsuranceSection::setManage(std::function<void()> onManage, bool enabled)
{
    m_insurer->setManage(AppSelectManage { std::move(onManage), enabled, QStringLiteral("Gerenciar convênios") });
}

void PatientInsuranceSection::applySettings(const PatientFieldSettings& settings)
{
    m_insurerVisible = settings.isVisible(QStringLiteral("insurance_name"));
    m_insurer->frame()->setLabel(settings.label(QStringLiteral("Nome do convênio"), QStringLiteral("insurance_name")));
    m_card->applySettings(settings);
    setHidden(!m_insurerVisible && m_card->isHidden());
    updateShownFields();
}

void PatientInsuranceSection::updateShownFields()
{
    m_insurerBlock->setHidden(!m_insurerVisible);
    m_other->setVisible(m_selected == QStringLiteral("Outros"));
    m_details->setVisible(m_question->value() && (m_insurerVisible || !m_card->isHidden()));
}

void PatientInsuranceSection::write(const PatientFormValues& values)
{
    m_question->setValue(values.hasInsurance);
    m_selected = values.selectedInsurance;
    m_insurer->setValue(m_selected ? QVariant(*m_selected) : QVariant());
    otherName()->setText(values.otherInsuranceName);
    cardNumber()->setText(values.insuranceCardNumber);
    updateShownFields();
}

void PatientInsuranceSection::read(PatientFormValues& values) const
{
    values.hasInsurance = m_question->value();
    values.selectedInsurance = m_selected;
    values.otherInsuranceName = otherName()->text();
    values.insuranceCardNumber = cardNumber()->text();
}

} // namespace oravela

#include "moc_patient_insurance_section.cpp"
