#pragma once

#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// Screens of other modules the record's panels open; the program fills them at start-up. An empty one
// hides its entry.
struct MedicalRecordHooks
{
    // The clinic's record tags of one kind ("annotation", …) in the manage dialog; ends when it closes, so
    // the caller reads its tags again.
    std::function<QCoro::Task<>(QWidget* context, QString recordType)> manageRecordTags {};
};

extern const Provider<MedicalRecordHooks> medicalRecordHooksProvider;

} // namespace oravela
