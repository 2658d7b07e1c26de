#include "features/clinical_notes/widgets/report_layout_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/clinical_notes/widgets/report_layout_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ReportLayoutDialog::ReportLayoutDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("reportLayoutDialog"));
    setWindowTitle(QStringLiteral("Layout do relatório do plano"));
    resize(int(DialogMetrics::dialogWidth(context, 640)), 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Layout do relatório do plano"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
    connect(close, &AppIconButton::clicked, this, &ReportLayoutDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new ReportLayoutTab(this), 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* done = makeTextButton(QStringLiteral("Fechar"), this);
    connect(done, &QPushButton::clicked, this, &ReportLayoutDialog::reject);
    actions->addWidget(done);
    column->addLayout(actions);
}

QCoro::Task<> showTreatmentReportLayoutDialog(QWidget* context)
{
    co_await runAppDialog(new ReportLayoutDialog(context), ReportLayoutDialog::dialogKey);
}

} // namespace oravela

#include "moc_report_layout_dialog.cpp"
