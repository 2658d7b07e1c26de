#pragma once

#include "core/widgets/data/record_card_content.h"

namespace oravela {

// The painted cards of the documents waiting for a patient: what each is, where it came from and when, what
// it says of its patient, and the buttons "Ver" (only with a stored file), "Descartar" and the filled
// "Escolher paciente"; narrow, "Escolher paciente" and "Mais ações" with "Ver documento" and "Descartar".
// Clicking the card itself chooses the patient too.
namespace PendingExamCards {

inline const QString openKey = QStringLiteral("open");
inline const QString discardKey = QStringLiteral("discard");
inline const QString chooseKey = QStringLiteral("choose");

inline constexpr int narrowBelow = 420;

RecordCardContent content(bool narrow);

} // namespace PendingExamCards

} // namespace oravela
