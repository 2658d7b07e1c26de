/*
 * Fetches recurrences and installment series together and draws them as two headed lists in one
 * column. The first show, invalidate(), the refresh button and the retry all lead to load(), which
 * admits one fetch at a time and ends in redraw() on either outcome. redraw() deletes the whole
 * column and builds it again from the lists and from m_loading, m_loaded, m_arrived and m_failure,
 * so those must be set before it runs. Ending or re-splitting never edits the lists here: both
 * emit reloadRequested() and rely on a new fetch.
 */
#include "features/financial/widgets/expense_control_section.h"

#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_header.h"
#include "features/financial/models/expense_control_rules.h"
#include "features/financial/widgets/financial_fields.h"
#include "features/financial/widgets/installment_series_tile.h"
#include "features/payments/resplit_installments_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace oravela {

namespace {

struct ExpenseSeriesLists
{
    JsonList recurrences;
    JsonList series;
};

// A failure of either request is thrown to the caller, so load() gets both lists or neither.
QCoro::Task<ExpenseSeriesLists> fetchExpenseSeries()
{
    const FinancialApi& api = readProvider(financialApiProvider);
    // Both tasks exist before the first await. A QCoro task starts when it is called, so the two
    // requests overlap instead of running one after the other.
    QCoro::Task<JsonList> recurrences = api.getFinancialRecurrences();
    QCoro::Task<JsonList> series = api.getInstallmentSeries();
    ExpenseSeriesLists lists;
    auto awaitedRecurrences = co_await std::move(recurrences);
    lists.recurrences = std::move(awaitedRecurrences);
    auto awaitedSeries = co_await std::move(series);
    lists.series = std::move(awaitedSeries);
    co_return lists;
}

// Ends the recurrence and keeps the service's own words for the notice.
QCoro::Task<> endRecurrence(QString id, std::shared_ptr<QString> message)
{
    auto ending = readProvider(financialApiProvider).endFinancialRecurrence(id);
    // A failed request throws here, so message is written only after success. If it is still empty
    // then, confirmEnd() shows its own wording.
    const QJsonObject reply = co_await std::move(ending);
    *message = readText(reply, u"message");
}

} // namespace

// m_refresh is created once and handed to each new header, while the rest of m_body is rebuilt.
// Nothing is fetched here: the first showEvent() does that.
ExpenseControlSection::ExpenseControlSection(QWidget* parent)
    : QWidget(parent)
    , m_refresh(new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar")))
    , m_body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("expenseControlSection"));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_refresh->setObjectName(QStringLiteral("expenseControlRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &ExpenseControlSection::load);
    redraw();
}

void ExpenseControlSection::invalidate()
{
    // Only the flag falls. The old lists and m_arrived stay, so a reload that fails still has rows
    // to show, and a hidden section fetches when it is next shown.
    m_loaded = false;
    if (isVisible())
        load();
}

void ExpenseControlSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A failed first load leaves m_loaded false, so showing the section again tries once more
    // without a click.
    if (!m_loaded && !m_loading)
        load();
}

void ExpenseControlSection::load()
{
    if (m_loading)
        return;
    // Set before redraw(), which reads it to disable the refresh button and to choose the spinner.
    m_loading = true;
    redraw();
    whileAlive(
        this, fetchExpenseSeries(),
        [this](ExpenseSeriesLists lists) {
            // Lists and flags change together before redraw(). m_arrived is never cleared
            // afterwards, whereas m_loaded falls again with each invalidate().
            m_recurrences = lists.recurrences;
            m_series = lists.series;
            m_loaded = true;
            m_arrived = true;
            m_loading = false;
            m_failure.clear();
            redraw();
        },
        [this](std::exception_ptr error) {
            // m_loaded is left as it was: true after a failed manual refresh, false after a failed
            // load that followed invalidate(), which the next show then repeats.
            m_loading = false;
            const QString notice = errorNotice(QStringLiteral("Erro ao carregar recorrências"), error);
            // Lists that came once stay on show.
            if (!m_arrived)
                m_failure = notice;
            AppNotice::error(this, notice);
            redraw();
        });
}

void ExpenseControlSection::redraw()
{
    // The refresh button sits in the old header and would be deleted with it by the loop below, so
    // it is detached first and placed in the new header later.
    m_refresh->setParent(nullptr);
    while (QLayoutItem* item = m_body->takeAt(0)) {
        // Widgets die at once, not on the next event loop pass, so a child about to be deleted
        // must not call redraw() from its own signal. For the closing stretch widget() is null and
        // the delete does nothing.
        delete item->widget();
        delete item;
    }
    JsonList ordered;
    // Two passes put running recurrences first and keep the service's order within each group:
    // ended A, active B, ended C, active D come out as B, D, A, C.
    for (const bool ended : { false, true }) {
        for (const QJsonObject& recurrence : m_recurrences) {
            if (isEndedRecurrence(recurrence) == ended)
                ordered.append(recurrence);
        }
    }
    const auto active = std::count_if(
        m_recurrences.begin(), m_recurrences.end(), [](const QJsonObject& r) { return !isEndedRecurrence(r); });
    auto* header = new PageHeader(QStringLiteral("Recorrências"));
    header->setSubtitle(QStringLiteral("Contas que repetem sozinhas (energia, aluguel) até você encerrar. Cada "
                                       "ocorrência aparece no cronograma."));
    QList<QWidget*> actions;
    if (active > 0)
        actions.append(new CountBadge(int(active), QStringLiteral("ativa"), QStringLiteral("ativas"), BadgeTone::sage));
    m_refresh->setEnabled(!m_loading);
    actions.append(m_refresh);
    header->setActions(actions);
    m_body->addWidget(header);
    // True on a first load and on one after invalidate(). A manual refresh keeps m_loaded true, so
    // the present rows stay visible until the new ones come.
    const bool waiting = m_loading && !m_loaded;
    // Holds only while no lists have ever come; a later failure shows just the notice and keeps
    // the rows.
    const bool failed = !m_loading && !m_arrived && !m_failure.isEmpty();
    if (failed) {
        auto* error = new ErrorState(m_failure);
        error->setObjectName(QStringLiteral("expenseControlFailed"));
        // Queued: the load redraws the section, and so deletes the button being clicked.
        connect(error, &ErrorState::retryRequested, this, &ExpenseControlSection::load, Qt::QueuedConnection);
        m_body->addWidget(error);
    } else if (waiting) {
        auto* spinner = new BusySpinner(28, appColors().sage600);
        spinner->setObjectName(QStringLiteral("expenseControlLoading"));
        m_body->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (ordered.isEmpty()) {
        m_body->addWidget(
            financialMutedLabel(QStringLiteral("Nenhuma recorrência. Marque \"É recorrente?\" ao lançar uma "
                                               "despesa que repete (energia, aluguel, assinatura).")));
    } else {
        QList<QWidget*> rows;
        for (const QJsonObject& recurrence : ordered)
            rows.append(recurrenceRow(recurrence));
        m_body->addWidget(financialRowsCard(rows));
    }
    auto* seriesHeader = new PageHeader(QStringLiteral("Parcelamentos"));
    seriesHeader->setSubtitle(QStringLiteral(
        "Despesas parceladas: quanto falta para terminar de pagar, e reparcelar o que ainda está em aberto."));
    if (!m_series.isEmpty())
        seriesHeader->setActions({ new CountBadge(
            int(m_series.size()), QStringLiteral("parcelamento"), QStringLiteral("parcelamentos"), BadgeTone::sage) });
    m_body->addWidget(seriesHeader);
    // Both lists come from one fetch, so the spinner or error above already speaks for this half,
    // and only its header is drawn meanwhile.
    const bool listed = !waiting && !failed;
    if (listed && m_series.isEmpty())
        m_body->addWidget(financialMutedLabel(QStringLiteral(
            "Nenhum parcelamento. Marque \"É parcelada?\" ao lançar uma despesa dividida em parcelas.")));
    else if (listed) {
        QList<QWidget*> tiles;
        for (const QJsonObject& series : m_series) {
            auto* tile = new InstallmentSeriesTile(series);
            connect(tile, &InstallmentSeriesTile::resplitRequested, this, &ExpenseControlSection::resplit);
            tiles.append(tile);
        }
        m_body->addWidget(financialRowsCard(tiles));
    }
    // Takes up the spare height so that the cards stay at the top.
    m_body->addStretch(1);
}

// Builds one row without a parent; the card made in redraw() receives it. An ended recurrence gets
// a badge and no button, so confirmEnd() is reachable only for a running one.
QWidget* ExpenseControlSection::recurrenceRow(const QJsonObject& recurrence)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("recurrence_") + jsonIdAsString(recurrence.value(u"id")).value_or(QString()));
    auto* layout = new QHBoxLayout(row);
    auto* texts = new QVBoxLayout;
    const bool ended = isEndedRecurrence(recurrence);
    const QString description = readText(recurrence, u"description");
    auto* title = new QLabel(description.isEmpty() ? QStringLiteral("—") : description, row);
    // The description is free text from the service. As plain text, characters such as < are shown
    // as they are instead of being read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(ended
            ? QStringLiteral("text-decoration: line-through; color: %1").arg(appColors().inkMuted.name())
            : QStringLiteral("font-weight: 600"));
    texts->addWidget(title);
    auto* subtitle = new QLabel(recurrenceSubtitle(recurrence), row);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    if (ended) {
        layout->addWidget(new AppBadge(QStringLiteral("Encerrada"), BadgeTone::neutral, {}, row));
    } else {
        QPushButton* end = makeTextButton(QStringLiteral("Encerrar"));
        // The recurrence is captured by copy: the reference passed in points into a list local to
        // redraw(), which is gone by the time of the click.
        connect(end, &QPushButton::clicked, this, [this, recurrence, end] { confirmEnd(recurrence, end); });
        layout->addWidget(end);
    }
    return row;
}

void ExpenseControlSection::confirmEnd(const QJsonObject& recurrence, QAbstractButton* button)
{
    // Without an id there is nothing to send, so the click ends here with no dialog.
    const std::optional<QString> id = jsonIdAsString(recurrence.value(u"id"));
    if (!id)
        return;
    ConfirmOptions options { QStringLiteral("Encerrar recorrência"),
        QStringLiteral("Encerrar \"%1\"? As contas futuras ainda em aberto saem do cronograma; o que já foi pago (e o "
                       "que já venceu) fica como histórico.")
            .arg(readText(recurrence, u"description")),
        QStringLiteral("Encerrar") };
    options.destructive = true;
    // Shared by the write, which fills it, and the success handler, which reads it after this
    // method has returned.
    auto message = std::make_shared<QString>();
    // m_ending is keyed by id rather than by button, so a row rebuilt by redraw() while the
    // question is open still counts as the same recurrence.
    confirmThenWriteOnce(this, m_ending, *id,
        { options, [id = *id, message] { return endRecurrence(id, message); },
            [this, message] {
                AppNotice::success(this, message->isEmpty() ? QStringLiteral("Recorrência encerrada.") : *message);
                emit reloadRequested();
            },
            [this](std::exception_ptr error) {
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao encerrar recorrência"), error));
            },
            // It may have ended though the answer was lost: the page and the lists show what is stored.
            [this] { emit reloadRequested(); }, buttonBusy(button) });
}

void ExpenseControlSection::resplit(const QJsonObject& series)
{
    // Only a dialog that reports true asks for a reload; closing it with false leaves the lists as
    // they are.
    whileAlive(this, showResplitInstallmentsDialog(this, series), [this](bool done) {
        if (done)
            emit reloadRequested();
    });
}

} // namespace oravela

#include "moc_expense_control_section.cpp"
