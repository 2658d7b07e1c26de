/*
 * Translates the patient list's search, filter and sort choices into the filters sent to the
 * service, and supplies the options for those choices. The age buckets are the shared table: the
 * options offer their keys and filters() turns a chosen key back into age limits.
 * applyInactivePolicy then arranges the returned rows, and exportFilters follows the same idea for
 * the exported sheet, so a change to how inactive patients are treated concerns both.
 */
#include "features/patients/models/patient_list_query.h"

#include <algorithm>

namespace oravela {

const QList<PatientAgeBucket>& patientAgeBuckets()
{
    // Both limits are inclusive, so each bucket starts one year after the previous one ends; the
    // last has no upper limit.
    static const QList<PatientAgeBucket> buckets {
        { QStringLiteral("0-17"), QStringLiteral("0 a 17 anos"), 0, 17 },
        { QStringLiteral("18-29"), QStringLiteral("18 a 29 anos"), 18, 29 },
        { QStringLiteral("30-44"), QStringLiteral("30 a 44 anos"), 30, 44 },
        { QStringLiteral("45-59"), QStringLiteral("45 a 59 anos"), 45, 59 },
        { QStringLiteral("60+"), QStringLiteral("60 anos ou mais"), 60, std::nullopt },
    };
    return buckets;
}

std::optional<PatientAgeBucket> patientAgeBucket(const QString& key)
{
    for (const PatientAgeBucket& bucket : patientAgeBuckets()) {
        if (bucket.key == key)
            return bucket;
    }
    return std::nullopt;
}

PatientFilters PatientListQuery::filters() const
{
    PatientFilters filters;
    if (!search.isEmpty())
        filters.q = search;
    filters.status = status;
    if (tag)
        filters.tags = QStringList { *tag };
    filters.responsibleUserId = responsibleUserId;
    filters.gender = gender;
    // "30-44" becomes ageMin 30 and ageMax 44, while "60+" sets only ageMin. A key that matches no
    // bucket sets no age limit at all.
    if (const auto bucket = ageBucket ? patientAgeBucket(*ageBucket) : std::nullopt) {
        filters.ageMin = bucket->lowest;
        if (bucket->highest)
            filters.ageMax = *bucket->highest;
    }
    filters.lastAppointment = lastAppointment;
    filters.createdFrom = createdFrom;
    filters.createdTo = createdTo;
    return filters;
}

PatientFilters PatientListQuery::exportFilters() const
{
    PatientFilters shown = filters();
    // Matches what the list shows: without a status or a search, applyInactivePolicy drops
    // inactive patients, so the export asks for active ones only. During a search they are listed,
    // and the export leaves them in.
    if (!status && search.isEmpty())
        shown.isActive = true;
    return shown;
}

QString patientExportFileName(const QDate& day)
{
    // The day is written with dashes because a slash would act as a path separator.
    return QStringLiteral("pacientes_") + day.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".csv");
}

QString PatientListQuery::sortValue() const { return sort + u':' + order; }

void PatientListQuery::applySortValue(const QString& value)
{
    const qsizetype colon = value.indexOf(u':');
    // Splits at the first colon, undoing sortValue: "created_at:desc" gives "created_at" and
    // "desc". A value without a colon is taken whole as the field, in ascending order.
    sort = colon < 0 ? value : value.left(colon);
    order = colon < 0 ? QStringLiteral("asc") : value.mid(colon + 1);
}

bool PatientListQuery::hasActiveFilters() const
{
    // Sort and page are not filters and do not count here.
    return !search.isEmpty() || status || tag || responsibleUserId || gender || ageBucket || lastAppointment
        || createdFrom || createdTo;
}

void PatientListQuery::clearFilters()
{
    // The reset replaces the whole object, so the sort goes back to its default too; only the page
    // is carried over.
    const int keptPage = page;
    *this = PatientListQuery {};
    page = keptPage;
}

int patientPageCount(qint64 total)
{
    // Rounds up, so one row more than a full page makes two pages. An empty list still has one
    // page.
    return total <= PatientListQuery::pageSize
        ? 1
        : int((total + PatientListQuery::pageSize - 1) / PatientListQuery::pageSize);
}

bool isInactivePatient(const QJsonObject& patient)
{
    const QJsonValue status = patient.value(u"status");
    // A status text decides alone, even against is_active. Without one, only an explicit false
    // makes the patient inactive; a missing or null is_active counts as active.
    if (status.isString())
        return status.toString() == u"Inativo";
    const QJsonValue active = patient.value(u"is_active");
    return !(active.isUndefined() || active.isNull() || active.toBool(true));
}

JsonList applyInactivePolicy(const JsonList& rows, const QString& search, const std::optional<QString>& status)
{
    // With a status chosen the filter has already settled which patients belong, so the rows pass
    // unchanged.
    if (status)
        return rows;
    JsonList active;
    JsonList inactive;
    for (const QJsonObject& row : rows)
        (isInactivePatient(row) ? inactive : active).append(row);
    // A search still finds inactive patients but lists them last: inactive A followed by active B
    // becomes B, A. Without a search only B remains. Within each group the order received is kept.
    if (!search.isEmpty())
        active.append(inactive);
    return active;
}

QList<AppSelectOption> patientSortOptions()
{
    // Each value has the "field:order" form that applySortValue takes apart.
    return { labeledValueOption(QStringLiteral("Nome (A → Z)"), QStringLiteral("full_name:asc")),
        labeledValueOption(QStringLiteral("Nome (Z → A)"), QStringLiteral("full_name:desc")),
        labeledValueOption(QStringLiteral("Mais recentes"), QStringLiteral("created_at:desc")),
        labeledValueOption(QStringLiteral("Mais antigos"), QStringLiteral("created_at:asc")) };
}

QList<AppSelectOption> patientStatusOptions()
{
    return { labeledValueOption(QStringLiteral("Todos os status"), {}),
        labeledValueOption(QStringLiteral("Ativo"), QStringLiteral("Ativo")),
        labeledValueOption(QStringLiteral("Inativo"), QStringLiteral("Inativo")) };
}

QList<AppSelectOption> patientGenderOptions()
{
    return { labeledValueOption(QStringLiteral("Todos os sexos"), {}),
        labeledValueOption(QStringLiteral("Feminino"), QStringLiteral("female")),
        labeledValueOption(QStringLiteral("Masculino"), QStringLiteral("male")) };
}

QList<AppSelectOption> patientAgeOptions()
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Todas as idades"), {}) };
    // Built from the bucket table, so each key offered here is one patientAgeBucket can find.
    for (const PatientAgeBucket& bucket : patientAgeBuckets())
        options.append(labeledValueOption(bucket.label, bucket.key));
    return options;
}

QList<AppSelectOption> patientLastAppointmentOptions()
{
    return { labeledValueOption(QStringLiteral("Qualquer consulta"), {}),
        labeledValueOption(QStringLiteral("Atendidos nos últimos 30 dias"), QStringLiteral("last_30")),
        labeledValueOption(QStringLiteral("Atendidos nos últimos 90 dias"), QStringLiteral("last_90")),
        labeledValueOption(QStringLiteral("Sem consulta há +90 dias"), QStringLiteral("over_90")),
        labeledValueOption(QStringLiteral("Sem consulta há +180 dias"), QStringLiteral("over_180")),
        labeledValueOption(QStringLiteral("Nunca atendidos"), QStringLiteral("never")) };
}

} // namespace oravela
