#pragma once

#include "core/json/json_read.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_values.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

namespace oravela {

// Eight digits of a typed date read as day, month, year; none when they are not eight or no real date.
std::optional<QDate> parsePatientBirthDate(const QString& text);
// The digits of `text` laid into `pattern` ("0" for a digit), stopping where the digits run out.
QString maskDigits(const QString& text, const QString& pattern);
// True when how-found is the referral answer.
bool isReferralAnswer(const std::optional<QString>& howFound);
// The insurer saved: the chosen option, or for "Outros" the typed name; none when empty.
std::optional<QString> resolvedInsuranceName(const PatientFormValues& values);

// The patient record sent on save. Keys of categories withheld from the user, and withheld placeholders,
// are left out so the stored values are never overwritten with them.
QJsonObject patientFormPayload(const PatientFormValues& values, const JsonList& customDefinitions,
    const PatientFieldSettings& settings, const std::optional<QString>& patientId);
QJsonObject customFieldsPayload(const QJsonObject& values, const JsonList& definitions);

// The form's values of a loaded patient; `insuranceOptions` decide whether the insurer is one of the list.
PatientFormValues patientFormValuesFromRecord(const QJsonObject& patient, const QStringList& insuranceOptions);
// A new patient's values from a caller's name and phone (a name that looks like a phone fills nothing).
void prefillPatientFormValues(PatientFormValues& values, const QString& initialName, const QString& initialPhone);
// A date value as the form shows it: an ISO date as dd/MM/yyyy, any other text unchanged.
QString customDateText(const QJsonValue& value);

} // namespace oravela
