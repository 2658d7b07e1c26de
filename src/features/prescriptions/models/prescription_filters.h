#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QString>

#include <optional>

namespace oravela {

// What the prescriptions list is narrowed to; every value starts at "all", none and "".
struct PrescriptionFilter
{
    QString search {};
    QString type = QStringLiteral("all"); // "all", "controlled", "common"
    QString signature = QStringLiteral("all"); // "all", "signed", "unsigned"
    std::optional<QString> tagId {};
};

// The prescriptions the filter lets through, newest `prescription_date` first (an undated one last).
JsonList filteredPrescriptions(const JsonList& prescriptions, const PrescriptionFilter& filter);
// "Todas as tags", then each tag id of the loaded prescriptions in order of first appearance, labelled
// with the last name seen for it.
QList<AppSelectOption> prescriptionTagOptions(const JsonList& prescriptions);

} // namespace oravela
