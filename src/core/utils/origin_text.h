#pragma once

#include <QString>

namespace oravela {

// Where a lead or a patient came from, as a person reads it: the keys integrations store ("indicacao",
// "google_ads") by their names, anything a person typed as typed.
QString originText(const QString& stored);

} // namespace oravela
