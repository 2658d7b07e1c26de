#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// "Alterações do registro": what a corrected record said before each correction, oldest first as the
// service lists them.
class RecordVersionsDialog : public AppDialog
{
    Q_OBJECT

public:
    RecordVersionsDialog(QWidget* context, const JsonList& versions);

    // Loads the versions, then shows them; a failed load says why and opens nothing.
    static QCoro::Task<> showFor(QWidget* context, QString patientId, QString recordId);
};

} // namespace oravela
