/*
 * Builds the dialog that pairs the tab of report options with a live preview of the page. The tab
 * emits optionsShown with the options it displays; the dialog hands them to the preview and uses
 * the same signal to reveal the tab bar and the preview, both hidden until then. The tab bar and
 * the save button belong to the tab's logic but sit in the dialog's own layouts.
 */
#include "features/clinical_notes/widgets/report_layout_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_notes/widgets/report_layout_tab.h"
#include "features/clinical_notes/widgets/treatment_report_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QScrollArea* previewArea(TreatmentReportPreview* preview)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("treatmentReportPreviewArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the view's width and wraps its text to it, so there is nothing to scroll
    // sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(preview);
    return scroll;
}

} // namespace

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
    auto* tab = new ReportLayoutTab(this);
    // Until the layouts are read only the tab's spinner shows: the layout tabs and the preview come with them.
    AppTabBar* layouts = tab->layoutTabs();
    layouts->hide();
    // This moves the bar out of the tab's form into the dialog's column. The tab keeps its pointer
    // and still reads the current index from it.
    column->addWidget(layouts);
    column->addSpacing(12);
    m_preview = new TreatmentReportPreview;
    QScrollArea* preview = previewArea(m_preview);
    preview->hide();
    // Connected before the lambda below, so the preview already holds its options when it is first
    // shown.
    connect(tab, &ReportLayoutTab::optionsShown, m_preview, &TreatmentReportPreview::setOptions);
    connect(tab, &ReportLayoutTab::optionsShown, this, [layouts, preview] {
        layouts->show();
        preview->show();
    });
    // Beside the options on wide windows; on others below them, in the one column that scrolls.
    const QWidget* window = dialogParentFor(context);
    // Decided once, at construction: a window 901 pixels wide gets two columns, one of 900 gets
    // one, and no window at all counts as wide.
    if (!window || window->width() > 900) {
        auto* body = new QHBoxLayout;
        body->setSpacing(16);
        body->addWidget(tab, 5);
        body->addWidget(preview, 6);
        column->addLayout(body, 1);
    } else {
        // In the narrow case the preview keeps a height of its own inside the options' column and
        // scrolls its page within it.
        preview->setFixedHeight(360);
        tab->addBelowOptions(preview);
        column->addWidget(tab, 1);
    }
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* done = makeTextButton(QStringLiteral("Fechar"), this);
    // Like the icon in the header, this leaves through reject() and does not send the options.
    connect(done, &QPushButton::clicked, this, &ReportLayoutDialog::reject);
    actions->addWidget(done);
    actions->addWidget(tab->saveButton());
    column->addLayout(actions);
}

QCoro::Task<> showTreatmentReportLayoutDialog(QWidget* context)
{
    co_await runAppDialog(new ReportLayoutDialog(context), ReportLayoutDialog::dialogKey);
}

} // namespace oravela

#include "moc_report_layout_dialog.cpp"
