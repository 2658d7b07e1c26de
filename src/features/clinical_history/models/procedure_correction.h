#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// What the user typed in "Editar procedimento".
struct ProcedureCorrection
{
    QString dosage;
    QString unit;
    QString additional;
    QString observations;
    // The supplies as loaded (none when the details did not load), each with the quantity typed for it.
    std::optional<QList<std::pair<QJsonObject, QString>>> supplies;
};

// The update of a procedure record: the dose, additional procedures and observations over the record's
// whole metadata, and the supplies as they were (lot, expiry, kit components) with their new quantities;
// a supply without a stock item or with no quantity above zero is left out.
QJsonObject procedureCorrectionPayload(const QJsonObject& entry, const ProcedureCorrection& correction);

} // namespace oravela
