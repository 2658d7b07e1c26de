#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/agenda/batch/batch_item.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// The dialogs a batch hands its appointments to; they live elsewhere and are connected by whoever
// builds the page. Each receives the page as its context.
struct BatchExecutionSeams
{
    // Answers the appointments whose activity is defined, asking the user about the pending ones.
    std::function<QCoro::Task<JsonList>(QWidget* context, JsonList appointments)> keepWithDefinedActivity {};
    // Several services of one patient at once; the number executed, or nothing.
    std::function<QCoro::Task<std::optional<int>>(QWidget* context, JsonList appointments, JsonList procedures)>
        executeServices {};
    // True when the appointment was executed.
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject appointment, JsonList procedures)> executeOne {};
};

// What the batch reads from and asks of its page.
struct BatchPageHooks
{
    std::function<JsonList()> appointments {};
    std::function<JsonList()> procedures {};
    std::function<QCoro::Task<>()> reload {};
};

// Executes several appointments in one go: one patient's services together, anyone else's one after
// another with the progress kept in `items()` for the page's bar. Lives as a child of its page, so the
// page being gone ends every walk quietly.
class BatchRunner final : public QObject
{
    Q_OBJECT

public:
    BatchRunner(QWidget* page, BatchPageHooks hooks);

    void setSeams(BatchExecutionSeams seams) { m_seams = std::move(seams); }

    QCoro::Task<> run(JsonList appointments);
    // Runs the failed items again, as the page holds them after its reload. A press while a retry is under way
    // (a double click) does nothing.
    QCoro::Task<> retryFailed();
    // The bar's close: the open dialog finishes, nothing after it opens and nothing is announced.
    void close();

    // Nothing while no bar is due.
    const std::optional<QList<BatchItem>>& items() const { return m_walk.value(); }
    const std::optional<QString>& currentId() const { return m_currentId; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runServices(JsonList appointments, JsonList procedures);
    QCoro::Task<> walk(JsonList appointments, JsonList procedures);
    QCoro::Task<JsonList> keepDefined(JsonList appointments);
    QCoro::Task<> reloadPage();
    using Walk = LoadState<QList<BatchItem>>::Ticket;
    void mark(Walk ticket, int index, BatchItemStatus status, std::optional<QString> error = {});
    bool walkStopped(Walk ticket) const;

    QPointer<QWidget> m_page;
    BatchPageHooks m_hooks;
    BatchExecutionSeams m_seams;
    // The items of the newest walk: an older walk still finishing, or one the bar closed, touches nothing.
    LoadState<QList<BatchItem>> m_walk;
    std::optional<QString> m_currentId;
    bool m_retrying = false;
};

} // namespace oravela
