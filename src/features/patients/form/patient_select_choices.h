#pragma once

#include "core/utils/app_select_option.h"

#include <QStringList>

namespace oravela {

// One choice of a patient form select.
AppSelectOption patientChoice(const QVariant& value, const QString& label);
// A choice without a value labelled `noneLabel`, then each text as its own value and label.
QList<AppSelectOption> patientTextChoices(const QString& noneLabel, const QStringList& texts);

} // namespace oravela
