#pragma once

#include <QStringView>

namespace oravela {

// Whether a run of ASCII digits ends in a valid check digit (the mod-10 rule of payment card numbers).
bool passesLuhn(QStringView digits);

} // namespace oravela
