#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// "Layout do relatório do plano": which parts of the treatment plan's report each layout shows.
class ReportLayoutDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("report_layout");

    explicit ReportLayoutDialog(QWidget* context);
};

QCoro::Task<> showTreatmentReportLayoutDialog(QWidget* context);

} // namespace oravela
