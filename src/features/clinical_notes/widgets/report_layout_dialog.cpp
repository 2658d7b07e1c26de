#include "features/clinical_notes/widgets/report_layout_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/clinical_notes/widgets/report_layout_tab.h"
#include "features/clinical_notes/widgets/treatment_report_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

ReportLayoutDialog::ReportLayoutDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("reportLayoutDialog"));
    setWindowTitle(QStringLiteral("Layout do relatório do plano"));
    resize(int(DialogMetrics::dialogWidth(context, 980)), 560);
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
    // Beside the options on wide windows, under them otherwise.
    const QWidget* window = dialogParentFor(context);
    const bool sideBySide = !window || window->width() > 900;
    auto* body = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    body->setSpacing(sideBySide ? 16 : 12);
    auto* tab = new ReportLayoutTab(this);
    body->addWidget(tab, 5);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("treatmentReportPreviewArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview = new TreatmentReportPreview(scroll);
    scroll->setWidget(m_preview);
    if (!sideBySide)
        scroll->setFixedHeight(360);
    body->addWidget(scroll, sideBySide ? 6 : 0);
    connect(tab, &ReportLayoutTab::optionsShown, m_preview, &TreatmentReportPreview::setOptions);
    column->addLayout(body, 1);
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
