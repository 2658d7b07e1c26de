#pragma once

#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

// Blocks the page while a sheet is being imported; only the page closes it, once the service answered.
class PatientImportProgressDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit PatientImportProgressDialog(QWidget* context);

    // Closes it past its guard.
    void finish();
};

} // namespace oravela
