/*
 * Draws the chosen patient's receivables with their totals and a pay action, and holds the
 * financial summary behind the form's alert signs. setPatient is where a change starts: it drops
 * what belonged to another patient and asks for the summary, while the entries wait for
 * loadEntries unless they had been asked for before. Each load takes a ticket from its LoadState,
 * and the patient id kept beside the data is recorded only once the answer is accepted. Drawing
 * does not update rows in place: render empties the body and builds it again from m_entries.
 */
#include "features/appointment_form/money/widgets/financial_tab.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/page/error_state.h"
#include "features/appointment_form/money/models/financial_summary.h"
#include "features/appointment_form/money/models/patient_schedule.h"
#include "features/appointment_form/money/widgets/charge_shortcuts.h"
#include "features/payments/register_payment_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An empty role leaves textRole unset, so only headings, captions and messages carry the property;
// table cells and amounts pass {}.
QLabel* financialTabLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// The position in this list is the grid column: renderTable puts its cells at fixed columns 0 to 6
// and right-aligns column 3, the amount. Moving or inserting a caption means changing those
// numbers too.
const QStringList financialTabColumns { QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
    QStringLiteral("Referente"), QStringLiteral("Valor"), QStringLiteral("Forma Pgto"), QStringLiteral("Status"),
    QString::fromUtf8("Ações") };

// A receivable already paid, or whose payment is being checked, takes no other payment from here.
bool financialTabTakesPayment(const QString& status) { return status != u"paid" && status != u"in_review"; }

} // namespace

// Builds the parts that stay: shortcuts, heading, refresh button and an empty body. What goes
// inside m_body comes from render, and the closing render call hides the schedule because no
// patient is set yet.
FinancialTab::FinancialTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentFinancialTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    // The shortcuts get a function instead of a patient, so each call returns whoever is chosen at
    // that moment and setPatient has nothing to pass on.
    auto* shortcuts = new ChargeShortcuts([this] { return m_patient; }, this);
    connect(shortcuts, &ChargeShortcuts::chargesChanged, this, [this] {
        loadEntries(true);
        loadSummary();
    });
    layout->addWidget(shortcuts);
    // The schedule is the chosen patient's: without one the tab holds the shortcuts only.
    m_schedule = new QWidget(this);
    m_schedule->setObjectName(QStringLiteral("patientScheduleSection"));
    auto* section = new QVBoxLayout(m_schedule);
    section->setContentsMargins(0, 16, 0, 0);
    auto* heading = new QHBoxLayout;
    section->addLayout(heading);
    heading->addWidget(
        financialTabLabel(QStringLiteral("Cronograma do paciente"), QStringLiteral("title"), m_schedule));
    heading->addStretch(1);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), m_schedule);
    m_refresh->setObjectName(QStringLiteral("financialRefresh"));
    heading->addWidget(m_refresh);
    // Forced, because loadEntries otherwise returns at once when this patient's entries are ready.
    connect(m_refresh, &AppIconButton::clicked, this, [this] { loadEntries(true); });
    m_body = new QWidget(m_schedule);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    section->addWidget(m_body);
    layout->addWidget(m_schedule);
    layout->addStretch(1);
    render();
}

// A record without a readable id counts as no patient: the loads, the schedule's visibility and
// hasPatient test this value, not m_patient.
std::optional<QString> FinancialTab::patientId() const
{
    return m_patient ? jsonIdAsString(m_patient->value("id")) : std::nullopt;
}

// Compares ids rather than records: the same patient with edited fields replaces m_patient but
// keeps the loaded entries and summary.
void FinancialTab::setPatient(const std::optional<QJsonObject>& patient)
{
    const std::optional<QString> before = patientId();
    m_patient = patient;
    const std::optional<QString> id = patientId();
    if (id != before) {
        // Whatever is held or on its way belongs to the previous patient.
        const bool entriesWereLoaded = m_entriesPatientId.has_value() || m_entries.isLoading();
        // entriesWereLoaded has to be read before these resets, which clear what it looks at. It
        // keeps the entries lazy: if they were never asked for, a change of patient does not fetch
        // them.
        m_entries.reset();
        m_entriesPatientId.reset();
        m_summary.reset();
        m_summaryPatientId.reset();
        // Sent after m_patient and the ids have changed, so a listener that calls summary() now
        // gets none instead of the previous patient's figures.
        Q_EMIT summaryChanged();
        if (entriesWereLoaded)
            loadEntries(true);
    }
    // Also runs when the id is unchanged: it returns early if the summary is held, and asks again
    // if the last load failed.
    loadSummary();
    render();
}

// After a failed reload m_entriesPatientId may still name this patient, so the status is tested as
// well; the next unforced call then asks again.
void FinancialTab::loadEntries(bool force)
{
    const std::optional<QString> id = patientId();
    if (!id || (!force && m_entriesPatientId == id && m_entries.status() == LoadStatus::ready))
        return;
    // The load begins before the render, so this draw already shows the spinner and disables the
    // refresh button.
    const auto ticket = m_entries.begin();
    render();
    FinancialEntryFilter filter;
    filter.patientId = id;
    whileAlive(
        this, readProvider(financialApiProvider).getFinancialEntries(filter),
        [this, ticket, id](JsonList entries) {
            // Here id is the patient the request was made for, which may no longer be the current
            // one. It is stored only when the ticket is accepted, so a rejected answer cannot
            // label the entries with its patient.
            if (m_entries.succeed(ticket, std::move(entries)))
                m_entriesPatientId = id;
            render();
        },
        [this, ticket](std::exception_ptr error) {
            // Shown as the schedule's error state: an empty schedule would read as nothing to pay.
            m_entries.fail(ticket, messageFromError(error));
            render();
        });
}

// Asks once per patient: a summary already held or under way ends the call. A caller that needs
// fresh figures first clears m_summaryPatientId and m_summary, as payEntry does.
void FinancialTab::loadSummary()
{
    const std::optional<QString> id = patientId();
    if (!id || m_summaryPatientId == id || m_summary.isLoading())
        return;
    const auto ticket = m_summary.begin();
    // Lets listeners pick up summaryLoading; the answer or the failure sends the signal again.
    Q_EMIT summaryChanged();
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientFinancialSummary(*id),
        [this, ticket, id](QJsonObject summary) {
            if (m_summary.succeed(ticket, std::move(summary)))
                m_summaryPatientId = id;
            Q_EMIT summaryChanged();
        },
        [this, ticket](std::exception_ptr error) {
            // No sign at all rather than a wrong one; the next patient change asks again.
            if (m_summary.fail(ticket, messageFromError(error)))
                m_summary.reset();
            Q_EMIT summaryChanged();
        });
}

// The held value is given out only while its id matches the current patient, and no id on record
// means none.
std::optional<QJsonObject> FinancialTab::summary() const
{
    if (!m_summaryPatientId || m_summaryPatientId != patientId())
        return std::nullopt;
    return m_summary.value();
}

// False also covers a summary that is unknown or failed to load, so it does not prove that the
// patient owes nothing.
bool FinancialTab::hasFinancialAlert() const
{
    const std::optional<QJsonObject> held = summary();
    return held && financialAlertSummary(*held).any();
}

void FinancialTab::render()
{
    // Set before renderBody, because renderSchedule picks the table or the blocks by this value
    // and resizeEvent later compares against it.
    m_compactShown = compact();
    renderBody();
    // At once rather than on the layout's queued show.
    for (int index = 0; index < m_bodyLayout->count(); ++index) {
        QWidget* widget = m_bodyLayout->itemAt(index)->widget();
        if (widget && m_body->isVisible())
            widget->show();
    }
    // Drawn anew with each answer: Tab walks the schedule where it stands, not after the form's buttons.
    keepTabStopsInPlace(m_body);
}

// The states are tested in order: no patient, loading or not asked yet, failed, empty, listed.
// Each of the first four returns, so the body shows one of them at a time.
void FinancialTab::renderBody()
{
    // takeAt hands over the layout item, so it is deleted here; that does not delete its widget,
    // which gets its own deleteLater. This relies on widgets being added to the body layout
    // directly: the contents of a nested layout would stay on screen.
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        // Later: the retry button of the error state may be what asked for this render.
        if (QWidget* widget = item->widget()) {
            // The old widgets live on until the event loop deletes them. Without their names, a
            // lookup by object name cannot find them beside the new ones.
            widget->setObjectName(QString());
            for (QWidget* child : widget->findChildren<QWidget*>())
                child->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Must come before the return below, or clearing the patient would leave the heading and
    // refresh button visible.
    m_schedule->setVisible(patientId().has_value());
    m_refresh->setEnabled(!m_entries.isLoading());
    if (!patientId())
        return;
    // Idle gets the spinner too: nothing has been asked yet, and the empty message would claim
    // that there are no charges.
    if (m_entries.isLoading() || m_entries.status() == LoadStatus::idle) {
        m_bodyLayout->addWidget(new BusySpinner(24, appColors().sage600, m_body), 0, Qt::AlignHCenter);
        return;
    }
    if (m_entries.status() == LoadStatus::failed) {
        auto* error = new ErrorState(
            QStringLiteral("Não foi possível carregar os pagamentos do paciente. ") + m_entries.error(), m_body);
        connect(error, &ErrorState::retryRequested, this, [this] { loadEntries(true); });
        m_bodyLayout->addWidget(error);
        return;
    }
    // The emptiness test looks at what patientScheduleEntries returns, not at the raw answer.
    const JsonList listed = patientScheduleEntries(m_entries.value().value_or(JsonList()));
    if (listed.isEmpty()) {
        m_bodyLayout->addWidget(financialTabLabel(
            QStringLiteral("Nenhum pagamento agendado para este paciente."), QStringLiteral("muted"), m_body));
        return;
    }
    renderSchedule(listed);
}

bool FinancialTab::compact() const { return width() < 600; }

// Rebuilds only when the width crosses the limit: from 700 to 650 nothing is redrawn, from 650 to
// 590 blocks replace the table. The rows come from m_entries, so no request is made.
void FinancialTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (compact() != m_compactShown)
        render();
}

// Each block is a grid of two rows, title and amount above, details and badge below, with the pay
// button in a third column across both.
void FinancialTab::renderCompact(const JsonList& entries, const QDate& today)
{
    for (const QJsonObject& entry : entries) {
        // Comparing addresses finds the first entry without a counter. It needs the loop to go by
        // reference: a copy would never match, and a divider would also stand above the first
        // block.
        if (&entry != &entries.first()) {
            auto* divider = new QFrame(m_body);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
            m_bodyLayout->addWidget(divider);
        }
        const QString status = effectiveEntryStatus(entry, today);
        const bool noDueDate = readText(entry, u"due_date").isEmpty();
        const QString description = readText(entry, u"description").trimmed();
        auto* block = new QWidget(m_body);
        auto* grid = new QGridLayout(block);
        grid->setContentsMargins(0, 6, 0, 6);
        auto* title = new ElidedLabel(description.isEmpty() ? QStringLiteral("Cobrança") : description, block);
        title->setMaxLines(2);
        QFont medium = title->font();
        medium.setWeight(QFont::Medium);
        title->setFont(medium);
        grid->addWidget(title, 0, 0);
        auto* amount = financialTabLabel(formatCents(entryAmountCents(entry)), {}, block);
        amount->setStyleSheet(QStringLiteral("font-weight: 600;"));
        grid->addWidget(amount, 0, 1, Qt::AlignRight);
        // The due date part is always there; payment date and method join only when filled, so the
        // line has no empty separators.
        QStringList parts { QStringLiteral("Venc. ") + scheduleDateText(entry, u"due_date") };
        if (!readText(entry, u"paid_at").isEmpty())
            parts.append(QStringLiteral("Pago ") + scheduleDateText(entry, u"paid_at"));
        if (const QString method = readText(entry, u"payment_method").trimmed(); !method.isEmpty())
            parts.append(method);
        auto* line = new ElidedLabel(parts.join(QStringLiteral(" · ")), block);
        line->setMaxLines(2);
        line->setHeightFollowsText(true);
        line->setColor(appColors().inkMuted);
        grid->addWidget(line, 1, 0);
        grid->addWidget(
            new StatusBadge(entryStatusLabel(status, noDueDate), entryStatusTone(status, noDueDate), {}, block), 1, 1,
            Qt::AlignRight);
        if (financialTabTakesPayment(status))
            grid->addWidget(payButton(entry, block), 0, 2, 2, 1, Qt::AlignVCenter);
        grid->setColumnStretch(0, 1);
        m_bodyLayout->addWidget(block);
    }
}

// The date is read once and handed to both rows and totals, so a draw around midnight cannot judge
// them by different days.
void FinancialTab::renderSchedule(const JsonList& entries)
{
    const QDate today = readProvider(clinicClockProvider).now().date();
    if (m_compactShown)
        renderCompact(entries, today);
    else
        renderTable(entries, today);
    addTotals(entries, today);
}

void FinancialTab::renderTable(const JsonList& entries, const QDate& today)
{
    auto* table = new QWidget(m_body);
    table->setObjectName(QStringLiteral("patientScheduleTable"));
    // The table must not hold the tab wide: below 600 px the tab switches to blocks.
    table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(10);
    for (int column = 0; column < financialTabColumns.size(); ++column)
        grid->addWidget(financialTabLabel(financialTabColumns[column], QStringLiteral("caption"), table), 0, column,
            column == 3 ? Qt::AlignRight : Qt::AlignLeft);
    // Row 0 holds the captions. An entry that takes no payment leaves column 6 of its row empty.
    int row = 1;
    for (const QJsonObject& entry : entries) {
        const QString status = effectiveEntryStatus(entry, today);
        const bool noDueDate = readText(entry, u"due_date").isEmpty();
        const QString description = readText(entry, u"description").trimmed();
        const QString method = readText(entry, u"payment_method").trimmed();
        grid->addWidget(financialTabLabel(scheduleDateText(entry, u"due_date"), {}, table), row, 0);
        grid->addWidget(financialTabLabel(scheduleDateText(entry, u"paid_at"), {}, table), row, 1);
        auto* reference = new ElidedLabel(description.isEmpty() ? QStringLiteral("Cobrança") : description, table);
        reference->setMaximumWidth(320);
        grid->addWidget(reference, row, 2);
        auto* amount = financialTabLabel(formatCents(entryAmountCents(entry)), {}, table);
        amount->setStyleSheet(QStringLiteral("font-weight: 600;"));
        grid->addWidget(amount, row, 3, Qt::AlignRight);
        grid->addWidget(financialTabLabel(method.isEmpty() ? QStringLiteral("—") : method, {}, table), row, 4);
        grid->addWidget(
            new StatusBadge(entryStatusLabel(status, noDueDate), entryStatusTone(status, noDueDate), {}, table), row, 5,
            Qt::AlignLeft);
        if (financialTabTakesPayment(status))
            grid->addWidget(payButton(entry, table), row, 6, Qt::AlignLeft);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    m_bodyLayout->addWidget(table);
}

// The click handler keeps its own copy of the entry, because the list it comes from is local to
// renderBody and gone by the time of the click.
QWidget* FinancialTab::payButton(const QJsonObject& entry, QWidget* parent)
{
    auto* pay = new AppIconButton(AppIconKind::payments, QStringLiteral("Registrar pagamento"), parent);
    pay->setObjectName(QStringLiteral("financialPayEntry"));
    pay->setProperty("entryId", jsonIdAsString(entry.value(u"id")).value_or(QString()));
    connect(pay, &AppIconButton::clicked, this, [this, entry] { payEntry(QPointer(this), entry); });
    return pay;
}

// Both parameters are taken by value, so they live in the coroutine's frame while the dialog is
// open, even if a redraw deletes the button that started it.
QCoro::Task<> FinancialTab::payEntry(QPointer<FinancialTab> self, QJsonObject entry)
{
    // The dialog stays until the payment is stored; only then is the schedule read again.
    QCoro::Task<bool> dialog = showRegisterPaymentDialog(this, entry);
    const bool paid = co_await std::move(dialog);
    // The tab may have been destroyed during the wait, so self is tested before any member is
    // touched. A dialog closed without a payment changes nothing.
    if (!self || !paid)
        co_return;
    loadEntries(true);
    // The patient is still the same, so loadSummary would return at once if the id were kept.
    // Resetting m_summary as well keeps a load already under way from blocking the new one.
    m_summaryPatientId.reset();
    m_summary.reset();
    loadSummary();
}

// Gets the same list and date as the rows, so the footer adds up what is listed above it. The
// overdue part appears only above zero.
void FinancialTab::addTotals(const JsonList& entries, const QDate& today)
{
    const PatientScheduleTotals totals = patientScheduleTotals(entries, today);
    QStringList parts { QStringLiteral("Total: ") + formatCents(totals.total),
        QStringLiteral("Pago: ") + formatCents(totals.paid), QStringLiteral("Em aberto: ") + formatCents(totals.open) };
    if (totals.overdue > 0)
        parts.append(QStringLiteral("Vencido: ") + formatCents(totals.overdue));
    auto* footer = financialTabLabel(parts.join(QStringLiteral(" · ")), QStringLiteral("subtitle"), m_body);
    footer->setObjectName(QStringLiteral("patientScheduleTotals"));
    footer->setWordWrap(true);
    footer->setContentsMargins(0, 12, 0, 0);
    m_bodyLayout->addWidget(footer);
}

} // namespace oravela

#include "moc_financial_tab.cpp"
