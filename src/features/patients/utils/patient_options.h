#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

namespace oravela {

// Options and short texts of patients (the service's patient maps).

// The patient's document (or CPF when "document" is absent) in its CPF/CNPJ form, or "•••.•••.•••-••"
// when `masked`; else the legacy id unless it is a UUID; else nothing.
std::optional<QString> patientCode(const QJsonObject& patient, bool masked);
// The code, else the birth date written dd/MM/yyyy.
std::optional<QString> patientSubtitle(const QJsonObject& patient, bool masked);

AppSelectOption patientOption(const QJsonObject& patient);
QList<AppSelectOption> patientSelectOptions(const JsonList& patients);

// The line under a capped list of matches; nothing when every match is listed.
std::optional<QString> morePatientsHint(qint64 shown, qint64 total);

} // namespace oravela
