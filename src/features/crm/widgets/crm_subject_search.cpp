/*
 * Searches leads or patients by typed text and emits the record picked from the results. An edit
 * goes through m_pause to search(), which asks the service, discards answers that no longer match
 * the field and passes the rest to showRecords(). The list widget holds just the row texts, while
 * m_records holds the records behind them in the same order, so both must change together. Several
 * searches can be under way at once, and m_searching counts them for the spinner.
 */
#include "features/crm/widgets/crm_subject_search.h"

#include "core/api/crm/crm_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

CrmSubjectSearch::CrmSubjectSearch(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("crmSubjectSearchField"));
    m_search->setPlaceholderText(m_options.hint);
    m_search->addAction(themedIcon(QStringLiteral("search"), appColors().inkMuted), QLineEdit::LeadingPosition);
    row->addWidget(m_search, 1);
    m_spinner = new BusySpinner(16, appColors().inkMuted, box);
    m_spinner->hide();
    row->addWidget(m_spinner);
    column->addWidget(new AppFieldFrame(m_options.label, box));

    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("crmSubjectSearchResults"));
    m_results->setMaximumHeight(m_options.listHeight);
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->hide();
    column->addWidget(m_results);
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_results->row(item);
        // The row number is the index into m_records, so row 0 stands for the first record. The
        // range check keeps a row without a record from reading past the list.
        if (row >= 0 && row < m_records.size())
            Q_EMIT chosen(m_records.at(row));
    });
    connect(m_results, &QListWidget::itemClicked, m_results, &QListWidget::itemActivated);
    connect(m_search, &QLineEdit::textChanged, this, &CrmSubjectSearch::textChanged);
    setFocusProxy(m_search);
}

void CrmSubjectSearch::textChanged()
{
    // The text is read when the pause runs the callback, not when the key was pressed, so the
    // search uses what the field holds by then.
    m_pause.call([this] { whileAlive(this, search(m_search->text().trimmed()), [] {}); });
}

QCoro::Task<> CrmSubjectSearch::search(QString text)
{
    // Fewer than two characters ask nothing and empty the list. Returning before the count is
    // raised keeps it balanced.
    if (text.size() < 2) {
        showRecords({});
        co_return;
    }
    // The widget can be destroyed while the answer is awaited, so no member may be touched after
    // the wait until self has been checked.
    QPointer<CrmSubjectSearch> self(this);
    ++m_searching;
    m_spinner->show();
    std::optional<QCoro::Task<JsonList>> asking;
    {
        // The request is made while the guard marks this widget as its owner; the guard ends with
        // the block, before the coroutine suspends.
        const RequestOwnerGuard owner(this);
        if (m_options.leads)
            asking.emplace(readProvider(crmApiProvider).getCrmLeads(text));
        else
            asking.emplace(readProvider(patientApiProvider).getPatients(text));
    }
    std::optional<JsonList> found;
    std::exception_ptr failure;
    try {
        JsonList answer = co_await std::move(*asking);
        found = std::move(answer);
    } catch (...) {
        // The failure is kept rather than handled here, so that success and failure both pass the
        // checks below and both lower the count.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // With two searches running, the first to end takes the count from 2 to 1 and the spinner
    // stays; the second takes it to 0 and hides it. This comes before the text check because
    // outdated searches were counted too.
    m_spinner->setVisible(--m_searching > 0);
    // Answers may arrive out of order. If "an" answers after the field has changed to "ana", its
    // records are dropped, and so is its error.
    if (m_search->text().trimmed() != text)
        co_return;
    // The results of an earlier text would pass for this one's: a failed search clears them and says so.
    if (failure)
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao buscar"), failure));
    showRecords(found.value_or(JsonList {}));
}

void CrmSubjectSearch::showRecords(const JsonList& records)
{
    // The records are cut to the limit before the rows are built: with a limit of 5 and 8 found,
    // both lists hold the first 5. An empty result hides the list widget.
    m_records = records.mid(0, m_options.limit);
    m_results->clear();
    for (const QJsonObject& record : std::as_const(m_records)) {
        auto* item = new QListWidgetItem(m_options.rowText(record));
        m_results->addItem(item);
    }
    m_results->setVisible(!m_records.isEmpty());
}

} // namespace oravela

#include "moc_crm_subject_search.cpp"
