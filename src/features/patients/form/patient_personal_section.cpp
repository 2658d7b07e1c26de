#include "features/patients/form/patient_personal_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_country_code_select.h"
#include "features/patients/form/patient_document_field.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_photo_picker.h"
#include "features/patients/form/patient_select_choices.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_payload.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace oravela {

namespace {

std::optional<QString> personalNameError(const QLineEdit* edit, const QString& message)
{
    return edit->text().trimmed().size() < 2 ? std::optional(message) : std::nullopt;
}

} // namespace

PatientPersonalSection::PatientPersonalSection(bool newPatient, const PatientFieldSettings* settings, QWidget* parent)
    : PatientFormSection(QStringLiteral("Dados pessoais"), parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("patientPersonalSection"));
    buildNames();
    m_document = new PatientDocumentField(newPatient, settings, pairParent());
    m_rg = new PatientTextField(QStringLiteral("RG"), QStringLiteral("rg"), pairParent());
    m_rg->requireBySettings(settings, QStringLiteral("Informe o RG"));
    addPair(m_document, m_rg);

    m_birthDate
        = new PatientTextField(QStringLiteral("Data de nascimento"), QStringLiteral("birth_date"), pairParent());
    m_birthDate->edit()->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(m_birthDate->edit(), AppMasks::newDate());
    m_birthDate->setValidator([this]() -> std::optional<QString> {
        const QString text = m_birthDate->edit()->text();
        const QString digits = AppMasks::strip(text);
        if (digits.isEmpty())
            return m_settings->isRequired(QStringLiteral("birth_date"))
                ? std::optional(QStringLiteral("Informe a data de nascimento"))
                : std::nullopt;
        // A stored text left as it was is the record's own, whatever its shape.
        if (!formattedFieldEdited(m_birthDate->edit()))
            return std::nullopt;
        if (digits.size() != 8)
            return QStringLiteral("Informe a data completa (dd/mm/aaaa)");
        return parsePatientBirthDate(text) ? std::nullopt : std::optional(QStringLiteral("Data inválida"));
    });
    m_gender = new AppSelectField(QStringLiteral("Sexo"), pairParent());
    m_gender->setObjectName(QStringLiteral("patientGender"));
    m_gender->setOptions({ patientChoice(QVariant(), QStringLiteral("Não informado")),
        patientChoice(QStringLiteral("male"), QStringLiteral("Masculino")),
        patientChoice(QStringLiteral("female"), QStringLiteral("Feminino")) });
    connect(m_gender, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString code = value.toString();
        m_genderCode = code.isEmpty() ? std::nullopt : std::optional(code);
    });
    addPair(m_birthDate, m_gender, Qt::AlignVCenter);
    buildContact();

    m_responsible = new AppSelectField(QStringLiteral("Médico responsável"), this);
    m_responsible->setObjectName(QStringLiteral("patientResponsibleUser"));
    m_responsible->setPlaceholder(QStringLiteral("Profissional que acompanha este paciente"));
    m_responsible->setHelperText(QStringLiteral("Médico que acompanha este paciente"));
    auto* doctorIcon = new QLabel(m_responsible);
    doctorIcon->setObjectName(QStringLiteral("patientResponsibleIcon"));
    doctorIcon->setPixmap(iconPixmap(u"medical_services", appColors().inkMuted, 20));
    m_responsible->setLeadingIcon(doctorIcon);
    m_responsible->setOptions(memberSelectOptionsInt({}, QStringLiteral("Nenhum")));
    addRow(m_responsible);
}

void PatientPersonalSection::buildNames()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_photo = new PatientPhotoPicker(80, QStringLiteral("Foto do paciente. Toque para alterar."), row);
    layout->addWidget(m_photo, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(8);
    m_firstName = new PatientTextField(QStringLiteral("Primeiro nome *"), QStringLiteral("first_name"), row);
    m_lastName = new PatientTextField(QStringLiteral("Sobrenome *"), QStringLiteral("last_name"), row);
    m_firstName->setValidator(
        [this] { return personalNameError(firstName(), QStringLiteral("Informe o primeiro nome")); });
    m_lastName->setValidator([this] { return personalNameError(lastName(), QStringLiteral("Informe o sobrenome")); });
    names->addWidget(m_firstName);
    names->addWidget(m_lastName);
    layout->addLayout(names, 1);
    addRow(row);
}

void PatientPersonalSection::buildContact()
{
    m_motherName = new PatientTextField(QStringLiteral("Nome da mãe"), QStringLiteral("mother_name"), pairParent());
    m_motherName->requireBySettings(m_settings, QStringLiteral("Informe o nome da mãe"));
    m_phone = new PatientTextField(QStringLiteral("Telefone"), QStringLiteral("phone"), pairParent());
    m_phoneCode = new PatientCountryCodeSelect(m_phone->edit());
    m_phone->addInnerLeading(m_phoneCode);
    installInputFormatter(m_phone->edit(), AppMasks::phone());
    m_phone->setValidator([this]() -> std::optional<QString> {
        if (m_settings->isMasked(QStringLiteral("phone")))
            return std::nullopt;
        const QString digits = AppMasks::strip(m_phone->edit()->text());
        if (digits.isEmpty())
            return m_settings->isRequired(QStringLiteral("phone"))
                ? std::optional(QStringLiteral("Informe um telefone"))
                : std::nullopt;
        return digits.size() < 10 ? std::optional(QStringLiteral("Informe um telefone válido")) : std::nullopt;
    });
    addPair(m_motherName, m_phone);

    m_whatsappBlock = new QWidget(this);
    auto* block = new QVBoxLayout(m_whatsappBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(2);
    m_whatsapp = new PatientTextField(QStringLiteral("WhatsApp"), QStringLiteral("whatsapp"), m_whatsappBlock);
    m_whatsappCode = new PatientCountryCodeSelect(m_whatsapp->edit());
    m_whatsapp->addInnerLeading(m_whatsappCode);
    installInputFormatter(m_whatsapp->edit(), AppMasks::phone());
    m_sameWhatsapp = new QCheckBox(QStringLiteral("Mesmo que telefone"), m_whatsappBlock);
    m_sameWhatsapp->setObjectName(QStringLiteral("patientSameWhatsapp"));
    block->addWidget(m_whatsapp);
    block->addWidget(m_sameWhatsapp);
    connect(m_sameWhatsapp, &QCheckBox::toggled, this, &PatientPersonalSection::setSameWhatsapp);
    connect(m_phone->edit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_sameWhatsapp->isChecked())
            m_whatsapp->edit()->setText(text);
    });
    connect(m_phoneCode, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (m_sameWhatsapp->isChecked())
            m_whatsappCode->setCode(code);
    });
    addRow(m_whatsappBlock);

    auto* emailHolder = new QWidget(this);
    m_email = new PatientTextField(QStringLiteral("E-mail"), QStringLiteral("email"), nullptr);
    m_email->setValidator([this]() -> std::optional<QString> {
        if (m_settings->isMasked(QStringLiteral("email")))
            return std::nullopt;
        const QString text = m_email->edit()->text().trimmed();
        if (text.isEmpty())
            return m_settings->isRequired(QStringLiteral("email")) ? std::optional(QStringLiteral("Informe o e-mail"))
                                                                   : std::nullopt;
        return text.contains(u'@') ? std::nullopt : std::optional(QStringLiteral("E-mail inválido"));
    });
    auto* emailLayout = new QVBoxLayout(emailHolder);
    emailLayout->setContentsMargins(0, 0, 0, 0);
    emailLayout->addWidget(new EmailTypoHint(m_email->edit(), m_email, emailHolder));
    m_emailBlock = emailHolder;
    addRow(m_emailBlock);
}

void PatientPersonalSection::setSameWhatsapp(bool on)
{
    if (on) {
        m_storedWhatsappCode = m_whatsappCode->code();
        m_whatsapp->edit()->setText(m_phone->edit()->text());
        m_whatsappCode->setCode(m_phoneCode->code());
    } else {
        m_whatsappCode->setCode(m_storedWhatsappCode);
    }
    m_whatsapp->edit()->setReadOnly(on || m_settings->isMasked(QStringLiteral("whatsapp")));
    m_whatsapp->edit()->setEnabled(!on);
    m_whatsappCode->setEnabled(!on);
}

void PatientPersonalSection::applySettings(const PatientFieldSettings& settings)
{
    for (PatientTextField* field :
        { m_firstName, m_lastName, m_document->field(), m_rg, m_birthDate, m_motherName, m_phone, m_whatsapp, m_email })
        field->applySettings(settings);
    // The names are always asked for, whatever the clinic's settings say.
    m_firstName->setLabel(QStringLiteral("Primeiro nome *"));
    m_lastName->setLabel(QStringLiteral("Sobrenome *"));
    m_firstName->show();
    m_lastName->show();
    m_document->setHidden(m_document->field()->isHidden());
    m_gender->setHidden(!settings.isVisible(QStringLiteral("gender")));
    m_gender->frame()->setLabel(settings.label(QStringLiteral("Sexo"), QStringLiteral("gender")));
    m_whatsappBlock->setHidden(m_whatsapp->isHidden());
    m_whatsapp->show();
    m_emailBlock->setHidden(m_email->isHidden());
    m_email->show();
    m_phoneCode->setEnabled(!settings.isMasked(QStringLiteral("phone")));
    updateShown();
}

void PatientPersonalSection::setMembers(const JsonList& members)
{
    const QVariant chosen = m_responsible->value();
    m_responsible->setOptions(memberSelectOptionsInt(members, QStringLiteral("Nenhum")));
    m_responsible->setValue(chosen);
}

void PatientPersonalSection::write(const PatientFormValues& v)
{
    firstName()->setText(v.firstName);
    lastName()->setText(v.lastName);
    m_email->edit()->setText(v.email);
    m_phoneCode->setCode(v.phoneCountryCode);
    m_whatsappCode->setCode(v.whatsappCountryCode);
    m_storedWhatsappCode = v.whatsappCountryCode;
    setMaskedText(m_phone->edit(), v.phone);
    setMaskedText(m_whatsapp->edit(), v.whatsapp);
    m_sameWhatsapp->setChecked(v.sameWhatsapp);
    setMaskedText(m_document->edit(), v.document);
    rg()->setText(v.rg);
    setMaskedText(birthDate(), v.birthDate);
    m_motherName->edit()->setText(v.motherName);
    m_genderCode = v.gender;
    m_gender->setValue(v.gender ? QVariant(*v.gender) : QVariant());
    m_responsible->setValue(v.responsibleUserId ? QVariant(*v.responsibleUserId) : QVariant());
    m_photo->setPhotoUrl(v.storedPhotoUrl.value_or(QString()));
}

void PatientPersonalSection::read(PatientFormValues& v) const
{
    v.firstName = firstName()->text();
    v.lastName = lastName()->text();
    v.email = m_email->edit()->text();
    v.phone = formattedFieldValue(m_phone->edit());
    v.whatsapp = formattedFieldValue(m_whatsapp->edit());
    v.phoneCountryCode = m_phoneCode->code();
    v.whatsappCountryCode = m_sameWhatsapp->isChecked() ? m_storedWhatsappCode : m_whatsappCode->code();
    v.sameWhatsapp = m_sameWhatsapp->isChecked();
    v.document = formattedFieldValue(m_document->edit());
    v.rg = rg()->text();
    v.birthDate = birthDate()->text();
    v.motherName = m_motherName->edit()->text();
    v.gender = m_genderCode;
    const QVariant doctor = m_responsible->value();
    v.responsibleUserId = doctor.isNull() ? std::nullopt : std::optional<qint64>(doctor.toLongLong());
}

QList<QObject*> PatientPersonalSection::nameAndContactFields() const
{
    return { firstName(), lastName(), m_email->edit(), m_phone->edit(), m_whatsapp->edit(), m_document->edit(), rg(),
        birthDate(), m_motherName->edit() };
}

QLineEdit* PatientPersonalSection::firstName() const { return m_firstName->edit(); }
QLineEdit* PatientPersonalSection::lastName() const { return m_lastName->edit(); }
QLineEdit* PatientPersonalSection::rg() const { return m_rg->edit(); }
QLineEdit* PatientPersonalSection::birthDate() const { return m_birthDate->edit(); }

} // namespace oravela

#include "moc_patient_personal_section.cpp"
