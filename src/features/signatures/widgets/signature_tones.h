#pragma once

#include "features/signatures/models/signature_records.h"

#include <QColor>

namespace oravela {

// Signed in the success green, pending in the dark gold, anything else muted.
QColor signatureToneColor(SignatureTone tone);

} // namespace oravela
