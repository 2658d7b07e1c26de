#pragma once

#include "core/widgets/data/record_card_content.h"

namespace oravela {

// The one card of a plan template (copy icon, title, description · sessions · validity · day) and of a plan
// (progress in the circle, patient · status · sessions · day, progress bar), for every list of them.
RecordCardContent planTemplateCardContent(QList<RecordAction> actions);
RecordCardContent planRowCardContent(QList<RecordAction> actions);

} // namespace oravela
