#include "features/patients/form/patient_origin_section.h"

#include "core/rich_text/delta.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_referral_block.h"
#include "features/patients/form/patient_select_choices.h"
#include "features/patients/form/patient_tag_chips.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_payload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString originAiOn
    = QStringLiteral("Gravação da consulta, resumo por IA e Secretária IA liberados para este paciente.");
const QString originAiOff = QStringLiteral("Recusou: este paciente não é gravado, não tem resumo por IA e a "
                                           "Secretária IA não responde a ele. Confirmação e lembretes continuam "
                                           "normalmente.");

std::optional<QString> originChoice(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QVariant originValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

} // namespace

PatientOriginSection::PatientOriginSection(QWidget* parent)
    : PatientFormSection(QStringLiteral("Origem"), parent)
    , m_howFound(new AppSelectField(QStringLiteral("Como conheceu a clínica?"), pairParent()))
    , m_status(new AppSelectField(QStringLiteral("Status"), pairParent()))
    , m_referral(new PatientReferralBlock(this))
{
    setObjectName(QStringLiteral("patientOriginSection"));
    m_howFound->setObjectName(QStringLiteral("patientHowFound"));
    m_status->setObjectName(QStringLiteral("patientStatus"));
    m_status->setOptions({ patientChoice(QStringLiteral("Ativo"), QStringLiteral("Ativo")),
        patientChoice(QStringLiteral("Inativo"), QStringLiteral("Inativo")) });
    m_status->setValue(m_statusValue);
    connect(m_status, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.toString().isEmpty())
            m_statusValue = value.toString();
    });
    connect(m_howFound, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_howFoundValue = originChoice(value);
        updateReferralShown();
    });
    addPair(m_howFound, m_status);
    addRow(m_referral);
    buildClinical();
    buildConsent();
    setHowFoundOptions({});
    updateReferralShown();
}

void PatientOriginSection::buildClinical()
{
    m_bloodType = new AppSelectField(QStringLiteral("Tipo sanguíneo"), pairParent());
    m_bloodType->setObjectName(QStringLiteral("patientBloodType"));
    m_bloodType->setOptions(patientTextChoices(QStringLiteral("Não informado"),
        { QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"), QStringLiteral("B-"), QStringLiteral("AB+"),
            QStringLiteral("AB-"), QStringLiteral("O+"), QStringLiteral("O-") }));
    m_bloodType->setValue(QVariant());
    connect(m_bloodType, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_bloodTypeValue = originChoice(value); });
    m_allergies = new PatientTextField(QStringLiteral("Alergias"), QStringLiteral("allergies"), pairParent());
    addPair(m_bloodType, m_allergies);
    m_medications
        = new PatientTextField(QStringLiteral("Medicações em uso"), QStringLiteral("medications_in_use"), pairParent());
    m_importantNotes = new PatientTextField(
        QStringLiteral("Outras informações importantes"), QStringLiteral("important_notes"), pairParent());
    addPair(m_medications, m_importantNotes);
}

void PatientOriginSection::buildConsent()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new QLabel(QStringLiteral("Aceita o uso de inteligência artificial no atendimento"), row));
    m_aiSubtitle = new QLabel(originAiOff, row);
    m_aiSubtitle->setProperty("textRole", QStringLiteral("muted"));
    m_aiSubtitle->setWordWrap(true);
    texts->addWidget(m_aiSubtitle);
    layout->addLayout(texts, 1);
    m_ai = new AppSwitch(row);
    m_ai->setObjectName(QStringLiteral("patient-ai-assistants"));
    layout->addWidget(m_ai, 0, Qt::AlignVCenter);
    connect(m_ai, &AppSwitch::toggled, this, [this](bool on) {
        m_aiSubtitle->setText(on ? originAiOn : originAiOff);
        Q_EMIT aiAllowedChanged(on);
    });
    // Only the user's own click answers for the patient.
    connect(m_ai, &AppSwitch::clicked, this, [this](bool on) { m_aiAnswer = on; });
    addRow(row);

    m_tags = new PatientTagChips(this);
    addRow(m_tags);

    buildNotes();
}

void PatientOriginSection::buildNotes()
{
    auto* notesBlock = new QWidget(this);
    auto* notesLayout = new QVBoxLayout(notesBlock);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Observações"), notesBlock);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    notesLayout->addWidget(title);
    m_notesController = new RichTextController(Delta(), this);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Anotações gerais sobre o paciente…");
    options.minHeight = 140;
    options.maxHeight = 320;
    m_notes = new RichTextEditor(m_notesController, options, notesBlock);
    m_notes->setObjectName(QStringLiteral("patient-notes"));
    notesLayout->addWidget(m_notes);
    addRow(notesBlock);
}

QTextEdit* PatientOriginSection::notes() const { return m_notes->textEdit(); }

void PatientOriginSection::setNotes(const QString& stored)
{
    const Delta loaded = RichTextContent::documentFromHtmlOrText(stored);
    Delta change;
    for (const DeltaOp& op : loaded.ops())
        change.push(op);
    change.remove(m_notesController->length());
    m_notesController->compose(change, TextSelection::collapsed(0));
}

std::optional<QString> PatientOriginSection::notesHtml() const
{
    return RichTextContent::htmlOrNullFromController(*m_notesController);
}

void PatientOriginSection::updateReferralShown() { m_referral->setVisible(isReferralAnswer(m_howFoundValue)); }

void PatientOriginSection::applySettings(const PatientFieldSettings& settings)
{
    m_howFound->setHidden(!settings.isVisible(QStringLiteral("how_found")));
    m_howFound->frame()->setLabel(
        settings.label(QStringLiteral("Como conheceu a clínica?"), QStringLiteral("how_found")));
    m_bloodType->setHidden(!settings.isVisible(QStringLiteral("blood_type")));
    m_bloodType->frame()->setLabel(settings.label(QStringLiteral("Tipo sanguíneo"), QStringLiteral("blood_type")));
    for (PatientTextField* field : { m_allergies, m_medications, m_importantNotes })
        field->applySettings(settings);
    updateShown();
    updateReferralShown();
}

void PatientOriginSection::setHowFoundOptions(const QStringList& options)
{
    m_howFound->setOptions(patientTextChoices(QStringLiteral("Selecione"), options));
    m_howFound->setValue(originValue(m_howFoundValue));
}

void PatientOriginSection::setTagOptions(const QStringList& options) { m_tags->setOptions(options); }

void PatientOriginSection::setManageLists(std::function<void()> onManage, bool enabled)
{
    m_howFound->setManage(AppSelectManage { std::move(onManage), enabled, QStringLiteral("Gerenciar origens") });
}

void PatientOriginSection::write(const PatientFormValues& v)
{
    m_howFoundValue = v.howFound;
    m_howFound->setValue(originValue(v.howFound));
    m_statusValue = v.status;
    m_status->setValue(v.status);
    m_bloodTypeValue = v.bloodType;
    m_bloodType->setValue(originValue(v.bloodType));
    m_allergies->edit()->setText(v.allergies);
    m_medications->edit()->setText(v.medicationsInUse);
    m_importantNotes->edit()->setText(v.importantNotes);
    m_aiAnswer = v.aiAllowed;
    m_ai->setChecked(v.aiAllowed.value_or(false));
    m_tags->setTags(v.tags);
    m_referral->write(v);
    updateReferralShown();
}

void PatientOriginSection::read(PatientFormValues& v) const
{
    v.howFound = m_howFoundValue;
    v.status = m_statusValue;
    v.bloodType = m_bloodTypeValue;
    v.allergies = m_allergies->edit()->text();
    v.medicationsInUse = m_medications->edit()->text();
    v.importantNotes = m_importantNotes->edit()->text();
    v.aiAllowed = m_aiAnswer;
    v.tags = m_tags->tags();
    m_referral->read(v);
}

QList<QObject*> PatientOriginSection::textFields() const
{
    return { m_allergies->edit(), m_medications->edit(), m_importantNotes->edit(), m_referral->note() };
}

} // namespace oravela

#include "moc_patient_origin_section.cpp"
