#pragma once

#include "core/api/patient/patient_api.h"
#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

struct PatientAgeBucket
{
    QString key;
    QString label;
    int lowest = 0;
    std::optional<int> highest;
};

// The five age ranges of the age filter.
const QList<PatientAgeBucket>& patientAgeBuckets();
std::optional<PatientAgeBucket> patientAgeBucket(const QString& key);

// What the patients page asks the service for: page, search, filters and order. Everything here is
// sent as it is; the page only changes it and reloads.
struct PatientListQuery
{
    static constexpr int pageSize = 20;

    int page = 1;
    QString search;
    std::optional<QString> status;
    std::optional<QString> tag;
    std::optional<QString> responsibleUserId;
    std::optional<QString> gender;
    std::optional<QString> ageBucket;
    std::optional<QString> lastAppointment;
    std::optional<QString> createdFrom;
    std::optional<QString> createdTo;
    QString sort = QStringLiteral("full_name");
    QString order = QStringLiteral("asc");

    PatientFilters filters() const;
    // The export asks for active patients only when the list hides the inactive ones.
    PatientFilters exportFilters() const;
    // The sort chip's value, "full_name:asc".
    QString sortValue() const;
    // Applies a sort chip value: field before ":", order after it ("asc" when absent).
    void applySortValue(const QString& value);
    // The sort does not count.
    bool hasActiveFilters() const;
    // Every filter, the search and the registration range cleared and the order back to names A to Z;
    // the page number stays.
    void clearFilters();
};

// "pacientes_07-03-2025.csv" for an export made on that day.
QString patientExportFileName(const QDate& day);

// Pages needed for `total` patients, never fewer than one.
int patientPageCount(qint64 total);

// The rows to show. With a status filter, the service's rows as they are; with a search and no status
// filter, active rows first and inactive ones after them; with neither, only active rows.
JsonList applyInactivePolicy(const JsonList& rows, const QString& search, const std::optional<QString>& status);
bool isInactivePatient(const QJsonObject& patient);

// The options of the sort chip and of the fixed filter chips.
QList<AppSelectOption> patientSortOptions();
QList<AppSelectOption> patientStatusOptions();
QList<AppSelectOption> patientGenderOptions();
QList<AppSelectOption> patientAgeOptions();
QList<AppSelectOption> patientLastAppointmentOptions();

} // namespace oravela
