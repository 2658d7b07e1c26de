#pragma once

#include <QString>

namespace oravela {

// One of `count` equal instalments of `totalCents`, to the nearest cent with halves away from zero (1001 in 2
// is 501); the total itself for a count below 2.
qint64 installmentShareCents(qint64 totalCents, int count);

// The label of an instalment choice: "À vista (1x)" for one (or fewer), else "3x de R$ 33,33".
QString installmentOptionLabel(qint64 totalCents, int count);

} // namespace oravela
