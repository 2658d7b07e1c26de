/*
 * Shows a dialog listing what the copilot can do, loaded from the service each time the dialog is
 * opened. The constructor builds four pages in a stack (loading, error, empty and list) and then
 * calls load, which picks the page to show. A good reply is checked by readCatalogue, stored in
 * the members and drawn by showOperations. A failure on the way leads to the error page, whose
 * retry runs load again.
 */
#include "features/copilot/widgets/copilot_operations_dialog.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/copilot/models/copilot_labels.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Builds the sentence under the title. The number appears only when it is above zero: 42 gives
// "Ele opera 42 rotinas...", while zero, the value before loading and when the service sends none,
// gives the sentence without a number.
QString summaryText(qint64 total)
{
    const QString tail = QString::fromUtf8(" Alteração e exclusão só depois de você autorizar.");
    if (total > 0)
        return QStringLiteral("Ele opera %1 rotinas do sistema, sempre dentro do que o seu acesso permite.").arg(total)
            + tail;
    return QStringLiteral("Ele opera o sistema dentro do que o seu acesso permite.") + tail;
}

// The reply after checking. The total is the number the service states and is not counted from the
// operations, so the two may differ.
struct Catalogue
{
    qint64 total = 0;
    QList<QJsonObject> operations;
};

// Turns the reply into a Catalogue. A missing or null field counts as absent and leaves zero or an
// empty list. A field of the wrong type throws ResponseTypeError, which load turns into the error
// page.
Catalogue readCatalogue(const QJsonObject& reply)
{
    Catalogue catalogue;
    const QJsonValue total = reply.value(u"total");
    if (!total.isUndefined() && !total.isNull()) {
        const std::optional<qint64> whole = jsonWholePart(total);
        if (!whole)
            throw ResponseTypeError(QStringLiteral("total"));
        catalogue.total = *whole;
    }
    const QJsonValue operations = reply.value(u"operations");
    if (!operations.isUndefined() && !operations.isNull()) {
        if (!operations.isArray())
            throw ResponseTypeError(QStringLiteral("operations"));
        for (const QJsonValue& operation : operations.toArray()) {
            // An entry that is not an object is skipped, so one odd entry does not cost the user
            // the rest of the list.
            if (operation.isObject())
                catalogue.operations.append(operation.toObject());
        }
    }
    return catalogue;
}

} // namespace

CopilotOperationsDialog::CopilotOperationsDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
    , m_summary(makeWrappedLabel(summaryText(0), this, "caption"))
    , m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("copilotOperationsDialog"));
    const QWidget* window = dialogParentFor(context);
    // Without a parent window a height of 768 is assumed, which gives a dialog int(768 * 0.85) =
    // 652 high.
    const int windowHeight = window ? window->height() : 768;
    resize(int(DialogMetrics::dialogWidth(context, 640)), int(windowHeight * 0.85));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);
    column->addWidget(new AppDialogTitle(QStringLiteral("O que o copiloto faz"), this));
    m_summary->setObjectName(QStringLiteral("copilotOperationsSummary"));
    column->addWidget(m_summary);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(m_body, 1);

    m_loading = LoadingState::list(4, false, m_body);
    m_error = new ErrorState(QString::fromUtf8("Não foi possível carregar a lista agora."), m_body);
    auto* empty = new EmptyState(QStringLiteral("Lista indisponível"),
        QString::fromUtf8("Peça direto na conversa o que você precisa."), PageStateIconKind::inbox, m_body);
    empty->setIconName(QStringLiteral("auto_awesome"));
    m_empty = empty;
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("copilotOperationsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* areas = new QWidget;
    m_areas = new QVBoxLayout(areas);
    m_areas->setContentsMargins(0, 8, 0, 8);
    m_areas->setSpacing(12);
    m_areas->setAlignment(Qt::AlignTop);
    scroll->setWidget(areas);
    m_list = scroll;
    // The cast gives the braced list a single element type; ErrorState* next to QWidget* would not
    // compile here.
    for (QWidget* page : { m_loading, static_cast<QWidget*>(m_error), m_empty, m_list })
        m_body->addWidget(page);
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    // Comes last because load switches to m_loading at once and may later need any of the four
    // pages.
    load();
}

QCoro::Task<> CopilotOperationsDialog::show(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(new CopilotOperationsDialog(context), dialogKey);
    co_await std::move(dialog);
}

// Fetches the catalogue and chooses the page. It serves both the first load and the retry, so it
// starts by going back to the loading page. The dialog may be closed during the wait, hence the
// checks of self before a member is touched.
QCoro::Task<> CopilotOperationsDialog::load()
{
    QPointer<CopilotOperationsDialog> self(this);
    m_body->setCurrentWidget(m_loading);
    try {
        QCoro::Task<QJsonObject> asking = readProvider(conciergeApiProvider).getConciergeCopilotOperations();
        const QJsonObject reply = co_await std::move(asking);
        if (!self)
            co_return;
        // Parsed into a local value first: if this throws, the total and operations of an earlier
        // load remain unchanged.
        const Catalogue catalogue = readCatalogue(reply);
        m_total = catalogue.total;
        m_operations = catalogue.operations;
        showOperations();
    } catch (...) {
        if (self)
            m_body->setCurrentWidget(m_error);
    }
}

// Redraws the summary and the list from the members. The summary is set before the empty check, so
// a stated total is shown even when no operations came with it.
void CopilotOperationsDialog::showOperations()
{
    m_summary->setText(summaryText(m_total));
    // Removes the labels of an earlier run; without this a second load would add its areas below
    // the old ones.
    while (QLayoutItem* item = m_areas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_operations.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Each area becomes two labels, a heading and one line with its items joined by commas: "a",
    // "b" and "c" read "a, b, c".
    for (const CopilotOperationArea& area : copilotOperationsByArea(m_operations)) {
        QLabel* label = makeWrappedLabel(area.label, m_list, "subtitle");
        label->setObjectName(QStringLiteral("copilotOperationArea"));
        m_areas->addWidget(label);
        QLabel* items = makeWrappedLabel(area.items.join(QStringLiteral(", ")), m_list, "muted");
        items->setObjectName(QStringLiteral("copilotOperationItems"));
        m_areas->addWidget(items);
        label->show();
        items->show();
    }
    m_body->setCurrentWidget(m_list);
}

} // namespace oravela

#include "moc_copilot_operations_dialog.cpp"
