#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The address of a patient's clinical record; the id is one encoded path segment.
QString patientRecordPath(const QString& patientId);
// The record opened on its treatment plans tab ("tratamento", the one key every address of it uses; the
// record pages also read "planos"), with the plan to open first when given.
QString patientPlansTabPath(const QString& patientId, const std::optional<QString>& planId = std::nullopt);

} // namespace oravela
