/*
 * Holds the data that the parts of one panel share and announces changes through signals. Setters
 * store the new value before they emit, so a listener that reads back sees the current state.
 * Derived values such as the tokens and the session key are computed on each call from the
 * providers, not stored.
 */
#include "features/patient_documents_panel/models/documents_panel_state.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/patient_documents_panel/models/document_kind.h"

namespace oravela {

DocumentsPanelState::DocumentsPanelState(PatientDocumentsPanelInputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

bool DocumentsPanelState::isPrescription() const { return document_kind::isPrescription(m_inputs.kind); }

QString DocumentsPanelState::sessionKey() const { return userAndClinicKey(readProvider(authProvider).user()); }

void DocumentsPanelState::setFolders(JsonList folders)
{
    m_folders = std::move(folders);
    Q_EMIT foldersChanged();
}

void DocumentsPanelState::setTypes(JsonList types)
{
    m_types = std::move(types);
    // Derived again with each new list and before the signal, so listeners never see an id from
    // the previous types. It becomes empty when no slug matches, and kindName() then falls back to
    // its general label.
    m_documentTypeId = document_kind::documentTypeIdOf(m_types, m_inputs.kind);
    Q_EMIT typesChanged();
}

QString DocumentsPanelState::kindName() const { return document_kind::kindName(m_types, m_documentTypeId); }

void DocumentsPanelState::setTags(JsonList tags)
{
    m_tags = std::move(tags);
    Q_EMIT tagsChanged();
}

VariableValues DocumentsPanelState::tokens() const
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    std::optional<QJsonObject> clinic;
    if (user && user->value(u"tenant").isObject())
        clinic = user->value(u"tenant").toObject();
    VariableValues values
        = document_variables::buildTokens(clinic, user, m_inputs.patient, readProvider(clinicClockProvider).now());
    // Inserted last so that a consultation value replaces a general one of the same name; names
    // found only in the general set remain.
    for (auto it = m_appointmentTokens.cbegin(); it != m_appointmentTokens.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

void DocumentsPanelState::setAppointmentTokens(VariableValues tokens)
{
    m_appointmentTokens = std::move(tokens);
    Q_EMIT tokensChanged();
}

QString DocumentsPanelState::patientFileName() const
{
    // Goes through tokens(), so a "patient_name" among the appointment tokens also decides the
    // file name.
    return tokens().value(QStringLiteral("patient_name")).trimmed();
}

std::optional<QString> DocumentsPanelState::templateKind() const
{
    if (!isPrescription())
        return std::nullopt;
    return m_topicTemplates ? QStringLiteral("topic") : QStringLiteral("text");
}

void DocumentsPanelState::setTopicTemplates(bool topic)
{
    // Setting the same mode again emits nothing, so listeners are not made to react without a
    // change.
    if (m_topicTemplates == topic)
        return;
    m_topicTemplates = topic;
    Q_EMIT templateKindChanged();
}

void DocumentsPanelState::setCloudAvailability(bool vidaas, bool birdId)
{
    m_vidaasAvailable = vidaas;
    m_birdIdAvailable = birdId;
    Q_EMIT cloudAvailabilityChanged();
}

void DocumentsPanelState::noteSigning(const QString& recordId, bool started)
{
    // A count rather than a flag, since signatures of one record can overlap: two starts give 2,
    // the first end gives 1 and isSigning() stays true, the second gives 0 and removes the entry.
    // Because isSigning() only tests for the key, a zero must never be stored.
    const int running = m_signing.value(recordId) + (started ? 1 : -1);
    if (running > 0)
        m_signing.insert(recordId, running);
    else
        m_signing.remove(recordId);
}

void DocumentsPanelState::rememberPrintTemplate(const QString& recordId, const std::optional<QString>& templateId)
{
    // Only one record is remembered; noting another replaces it.
    m_printTemplateDocId = recordId;
    m_printTemplateId = templateId;
}

std::optional<QString> DocumentsPanelState::printTemplateFor(const QString& recordId) const
{
    // The id check keeps one record's template from being applied to another. None can also mean
    // that this record was remembered without a template.
    return recordId == m_printTemplateDocId ? m_printTemplateId : std::nullopt;
}

} // namespace oravela

#include "moc_documents_panel_state.cpp"
