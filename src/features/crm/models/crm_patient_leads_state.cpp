/*
 * Reads the registration rows (contacts, date and which of these lines exist) and holds the state
 * of the page that lists them. A search is stored first and then loaded, and the answer goes into
 * m_patients, from which patientList serves the rows. The checks for whether a line exists must
 * agree with the functions that write its text, because the row's height relies on them.
 */
#include "features/crm/models/crm_patient_leads_state.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "features/crm/models/crm_rows_in_pieces.h"

#include <array>

namespace oravela {

namespace {

// Shared by the check and the text, so both look at the same fields; the order is the order shown.
constexpr std::array<const char16_t*, 2> crmRegistrationContactKeys { u"phone", u"email" };

} // namespace

bool crmRegistrationHasContacts(const QJsonObject& patient)
{
    for (const char16_t* key : crmRegistrationContactKeys) {
        if (!readText(patient, key).trimmed().isEmpty())
            return true;
    }
    return false;
}

QString crmRegistrationContacts(const QJsonObject& patient)
{
    QStringList parts;
    for (const char16_t* key : crmRegistrationContactKeys) {
        const QString text = readText(patient, key).trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    // Blank parts were left out above, so the separator stands only between two contacts.
    return parts.join(QStringLiteral(" · "));
}

QString crmRegistrationDate(const QJsonObject& patient, const ClinicClock& clock)
{
    const std::optional<QDate> day = serviceClinicDay(patient.value(u"created_at"), clock);
    return day ? QStringLiteral("Cadastrado em ") + day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool crmRegistrationHasDate(const QJsonObject& patient)
{
    const QJsonValue created = patient.value(u"created_at");
    // Either form is enough: a full instant or a plain date.
    return parseServiceInstant(created) || parseServiceDate(created);
}

CrmRegistrationRowLines crmRegistrationRowLines(const QJsonObject& patient)
{
    return { .contacts = crmRegistrationHasContacts(patient), .date = crmRegistrationHasDate(patient) };
}

std::vector<CrmRegistrationRowLines> crmRegistrationRowLinesOf(const JsonList& patients)
{
    return crmReadRowsInPieces<CrmRegistrationRowLines>(patients, crmRegistrationRowLines);
}

CrmPatientLeadsState::CrmPatientLeadsState(QObject* parent)
    : Notifier(parent)
{
}

const JsonList& CrmPatientLeadsState::patientList() const
{
    static const JsonList none;
    // A reference is returned, so the empty list has to be a static one.
    return m_patients.hasValue() ? *m_patients.value() : none;
}

void CrmPatientLeadsState::load()
{
    // The search is optional, but the status and the order, newest registration first, are the
    // same for every load.
    PatientListOptions options;
    options.status = QStringLiteral("Lead");
    options.sort = QStringLiteral("created_at");
    options.order = QStringLiteral("desc");
    const std::optional<QString> search = m_search.isEmpty() ? std::nullopt : std::optional<QString>(m_search);
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientApiProvider).getPatients(search, options));
    }
    // On success the signals come as rowsReplaced, changed, loadEnded(true). A failure leaves out
    // the first and ends with loadEnded(false).
    loadInto(this, m_patients, std::move(*task), [this](std::exception_ptr error) {
        if (!error)
            Q_EMIT rowsReplaced();
        notifyChanged();
        Q_EMIT loadEnded(!error);
    });
    notifyChanged();
}

void CrmPatientLeadsState::applySearch(const QString& text)
{
    // Not compared with the search already applied: the same text loads again.
    m_search = text.trimmed();
    load();
}

void CrmPatientLeadsState::clearSearch()
{
    m_search.clear();
    load();
}

} // namespace oravela

#include "moc_crm_patient_leads_state.cpp"
