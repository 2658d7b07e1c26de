#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"

#include <QString>

#include <vector>

namespace oravela {

class ClinicClock;

// A registration's line of contacts: its phone and e-mail joined by " · " (empty without both).
// Whether the row has a contacts line, without joining it.
bool crmRegistrationHasContacts(const QJsonObject& patient);
QString crmRegistrationContacts(const QJsonObject& patient);
// "Cadastrado em 16/12/2026", the day on the clinic's clock; empty when "created_at" is no instant.
QString crmRegistrationDate(const QJsonObject& patient, const ClinicClock& clock);
// Whether that line is there, without the clock: a zone moves the day, never whether there is one.
bool crmRegistrationHasDate(const QJsonObject& patient);

// The lines under a registration's name: what its row's height depends on.
struct CrmRegistrationRowLines
{
    bool contacts = false;
    bool date = false;
};

CrmRegistrationRowLines crmRegistrationRowLines(const QJsonObject& patient);
std::vector<CrmRegistrationRowLines> crmRegistrationRowLinesOf(const JsonList& patients);

// What the open registrations page knows, without widgets: the patients marked "Lead" of the newest load
// (an older answer is dropped) and the search applied to it.
class CrmPatientLeadsState : public Notifier
{
    Q_OBJECT

public:
    static inline const QString loadError = QStringLiteral("Não foi possível carregar os cadastros.");

    explicit CrmPatientLeadsState(QObject* parent = nullptr);

    const LoadState<JsonList>& patients() const { return m_patients; }
    const JsonList& patientList() const;
    const QString& search() const { return m_search; }
    // The placeholder: a load runs while no patient is listed.
    bool isLoading() const { return m_patients.isLoading() && patientList().isEmpty(); }
    bool hasFailed() const { return m_patients.status() == LoadStatus::failed; }

    void load();
    // Trimmed, then loaded.
    void applySearch(const QString& text);
    void clearSearch();

Q_SIGNALS:
    // A list arrived (the rows change).
    void rowsReplaced();
    // The newest load ended; `ok` when it brought the list.
    void loadEnded(bool ok);

private:
    LoadState<JsonList> m_patients;
    QString m_search;
};

} // namespace oravela
