/*
 * Asks who referred the patient and shows one input for the selected kind. The kind and the
 * partnership id live in members of their own, while the patient and the note are read straight
 * from their widgets. setType() is the one place that stores the kind, rebuilds the segments and
 * switches the inputs, and both a tap and write() go through it. Hidden inputs keep their
 * contents, and read() returns them too.
 */
#include "features/patients/form/patient_referral_block.h"

#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_select_choices.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_form_values.h"
#include "features/patients/patient_picker_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace oravela {

// The closing calls put the block in a valid state before any data arrives: a partnership list
// holding just "Selecione", and no stored kind.
PatientReferralBlock::PatientReferralBlock(QWidget* parent)
    : QWidget(parent)
    , m_patient(new PatientPickerField(QStringLiteral("Paciente que indicou"), false, this))
    , m_partnership(new AppSelectField(QStringLiteral("Parceria que indicou"), this))
    , m_note(new PatientTextField(QStringLiteral("Quem indicou"), QString(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("Quem indicou?"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    row->addWidget(title);
    row->addSpacing(8);
    AppSegmentedBarOptions options;
    options.bottomSpacing = 0;
    m_segments = new AppSegmentedBar({}, options, this);
    m_segments->setObjectName(QStringLiteral("patientReferralKinds"));
    row->addWidget(m_segments);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_patient);
    layout->addWidget(m_partnership);
    layout->addWidget(m_note);
    m_patient->setObjectName(QStringLiteral("patientReferralPatient"));
    m_partnership->setObjectName(QStringLiteral("patientReferralPartnership"));
    m_note->edit()->setObjectName(QStringLiteral("patientReferralNote"));
    m_note->edit()->setPlaceholderText(QStringLiteral("Escreva o nome de quem indicou"));
    connect(m_partnership, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString id = value.toString();
        // The "Selecione" entry carries an empty QVariant, whose text is empty, so choosing it
        // clears the id instead of storing an empty string.
        m_partnershipId = id.isEmpty() ? std::nullopt : std::optional(id);
    });
    setPartnerships({});
    setType(std::nullopt);
}

// Finds a segment by the object name that setType() gives its item, for example
// "patientReferral-other". An unknown kind gives null, so callers must check.
QWidget* PatientReferralBlock::segment(const QString& type) const
{
    for (QWidget* segment : m_segments->segments()) {
        if (segment->objectName() == QStringLiteral("patientReferral-") + type)
            return segment;
    }
    return nullptr;
}

QLineEdit* PatientReferralBlock::note() const { return m_note->edit(); }

void PatientReferralBlock::setType(const std::optional<QString>& type)
{
    m_type = type;
    // With no kind stored, the patient input is shown but m_type stays empty. So read() reports no
    // kind until the user taps a segment, even if that is "Paciente".
    const QString shown = type.value_or(QStringLiteral("patient"));
    // The first string of each pair is the value kept in referralType and also ends the object
    // name; the second is what the user sees. The order here is the order of the segments.
    static const QList<QPair<QString, QString>> kinds { { QStringLiteral("patient"), QStringLiteral("Paciente") },
        { QStringLiteral("partnership"), QStringLiteral("Parceria") },
        { QStringLiteral("other"), QStringLiteral("Outro") } };
    QList<AppSegmentedItem> items;
    for (const auto& [kind, text] : kinds) {
        items.append({ .label = text,
            .selected = kind == shown,
            .onTap = [this, kind] { setType(kind); },
            .objectName = QStringLiteral("patientReferral-") + kind });
    }
    m_segments->setItems(items);
    // A kind outside the list selects no segment and hides all three inputs, but is still kept and
    // returned by read().
    m_patient->setVisible(shown == u"patient");
    m_partnership->setVisible(shown == u"partnership");
    m_note->setVisible(shown == u"other");
}

// Replaces the whole list and can be called again whenever the partnerships change. An entry
// without an id gets an empty one, which counts as no choice.
void PatientReferralBlock::setPartnerships(const JsonList& partnerships)
{
    QList<AppSelectOption> options { patientChoice(QVariant(), QStringLiteral("Selecione")) };
    for (const QJsonObject& partnership : partnerships)
        options.append(patientChoice(
            jsonIdAsString(partnership.value(u"id")).value_or(QString()), readText(partnership, u"name")));
    m_partnership->setOptions(options);
    m_partnership->setHelperText(partnerships.isEmpty() ? QStringLiteral("Nenhuma parceria cadastrada") : QString());
    // The selection is set again from m_partnershipId once the new options are in, so an id
    // written before the list arrived can still be matched.
    m_partnership->setValue(m_partnershipId ? QVariant(*m_partnershipId) : QVariant());
}

void PatientReferralBlock::setManage(std::function<void()> onManage, bool enabled)
{
    m_partnership->setManage(AppSelectManage { std::move(onManage), enabled, QStringLiteral("Gerenciar parcerias") });
}

// Fills all three inputs whatever the kind, then lets setType() decide which one is seen.
void PatientReferralBlock::write(const PatientFormValues& values)
{
    m_partnershipId = values.referralPartnershipId;
    m_partnership->setValue(m_partnershipId ? QVariant(*m_partnershipId) : QVariant());
    m_patient->setPatient(values.referralPatient);
    note()->setText(values.referralNote);
    setType(values.referralType);
}

// Copies the hidden inputs as well, so whoever uses the values has to go by referralType. The note
// is passed on untrimmed.
void PatientReferralBlock::read(PatientFormValues& values) const
{
    values.referralType = m_type;
    values.referralPartnershipId = m_partnershipId;
    values.referralPatient = m_patient->patient();
    values.referralNote = note()->text();
}

} // namespace oravela

#include "moc_patient_referral_block.cpp"
