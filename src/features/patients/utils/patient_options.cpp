/*
 * Builds the short texts and selection entries that show a patient, from the service's JSON maps.
 * One function picks an identifying code; the subtitle and the option both build on it, the
 * subtitle with the birth date as its fallback. A missing name or code becomes a default label or
 * an empty text, so a sparse map still gives an entry.
 */
#include "features/patients/utils/patient_options.h"

#include "core/utils/app_masks.h"

#include <QRegularExpression>

namespace oravela {

namespace {

bool isUuid(const QString& text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return uuid.match(text).hasMatch();
}

} // namespace

std::optional<QString> patientCode(const QJsonObject& patient, bool masked)
{
    // Only an absent or null document gives way to the CPF.
    const QJsonValue document = patient.contains(u"document") && !patient.value(u"document").isNull()
        ? patient.value(u"document")
        : patient.value(u"cpf");
    const QString trimmed = document.toString().trimmed();
    // The masked form is one fixed text, so it shows neither the digits nor how many there are.
    if (!trimmed.isEmpty())
        return masked ? QStringLiteral("•••.•••.•••-••") : AppMasks::formatDocument(trimmed);
    const QString legacy = patient.value(u"legacy_patient_id").toString().trimmed();
    if (!legacy.isEmpty() && !isUuid(legacy))
        return legacy;
    return std::nullopt;
}

std::optional<QString> patientSubtitle(const QJsonObject& patient, bool masked)
{
    const auto code = patientCode(patient, masked);
    if (code && !code->isEmpty())
        return code;
    const QString birth = patient.value(u"birth_date").toString();
    if (birth.size() < 10)
        return std::nullopt;
    // Cuts by position from a year-first text: "1990-05-17" gives "17", "05" and "1990", joined as
    // "17/05/1990". Anything after the tenth character is ignored, and a shorter text was turned
    // away above.
    return birth.mid(8, 2) + u'/' + birth.mid(5, 2) + u'/' + birth.left(4);
}

AppSelectOption patientOption(const QJsonObject& patient)
{
    AppSelectOption option;
    const auto id = jsonIdAsString(patient.value(u"id"));
    option.value = id ? QVariant(*id) : QVariant();
    option.label = readOptionalText(patient, u"full_name").value_or(QStringLiteral("Paciente"));
    option.subtitle = patientCode(patient, false).value_or(QString());
    option.avatarUrl = readText(patient, u"photo_url");
    option.showAvatar = true;
    return option;
}

QList<AppSelectOption> patientSelectOptions(const JsonList& patients)
{
    QList<AppSelectOption> options;
    options.reserve(patients.size());
    for (const QJsonObject& patient : patients)
        options.append(patientOption(patient));
    return options;
}

std::optional<QString> morePatientsHint(qint64 shown, qint64 total)
{
    // 100 shown of 240 gives the hint; 8 of 8 gives none.
    if (shown >= total)
        return std::nullopt;
    return QStringLiteral("Mostrando %1 de %2. Digite também o sobrenome.").arg(shown).arg(total);
}

} // namespace oravela
