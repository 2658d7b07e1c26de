#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

namespace oravela {

class TreatmentReportPreview;

// "Layout do relatório do plano": which parts of the treatment plan's report each layout shows.
class ReportLayoutDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("report_layout");

    explicit ReportLayoutDialog(QWidget* context);

    TreatmentReportPreview* preview() const { return m_preview; }

private:
    TreatmentReportPreview* m_preview = nullptr;
};

QCoro::Task<> showTreatmentReportLayoutDialog(QWidget* context);

} // namespace oravela
