/*
 * Lets the user spread what is still open in a series over a new set of instalments and sends that
 * plan. The open entries and their total in cents are taken once, when the dialog is built. A
 * change of the count throws the rows away and lays out an even split, while a change of an amount
 * only refreshes the sum line. Amounts live in their line edits and due days in m_dues, and rows()
 * joins the two by index for both the sum and the submit. Submitting checks the plan first and
 * only then hands the request to SaveAction.
 */
#include "features/payments/resplit_installments_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

void announceResplit(QWidget* context)
{
    AppNotice::success(context, QStringLiteral("Parcelas em aberto substituídas pelo novo plano."));
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle once it suspends. If the request throws, the notice is skipped and the
// exception goes to whoever awaits the task.
QCoro::Task<> sendResplit(QString entryId, QJsonArray installments, QPointer<QWidget> noticeContext)
{
    co_await readProvider(financialApiProvider).resplitFinancialEntry(entryId, installments);
    // The widget may have been destroyed during the wait; the QPointer is then null and the
    // success goes unannounced.
    if (noticeContext)
        announceResplit(noticeContext);
}

// Rethrows the stored exception so that the catch clauses can pick the wording by its type. The
// pointer must not be null, as std::rethrow_exception requires.
QString resplitFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, QStringLiteral("Não foi possível reparcelar."));
    } catch (...) {
        return QStringLiteral("Não foi possível reparcelar.");
    }
}

// The search stops at the first pending entry in list order, so the order of the list decides
// which id stands for the whole series. With no pending entry the result is empty, and submit
// passes that on to resplitProblem.
std::optional<QString> firstPendingId(const JsonList& open)
{
    for (const QJsonObject& entry : open) {
        if (financialEntryStatus(entry) == u"pending")
            return financialEntryId(entry);
    }
    return std::nullopt;
}

} // namespace

// The initialisers lean on the declaration order in the class: m_total is computed from m_open,
// m_rowsLayout is set on m_rowsBox and m_saveAction receives m_submit. Moving one of these members
// ahead of what it uses would read an uninitialised value.
ResplitInstallmentsDialog::ResplitInstallmentsDialog(QWidget* context, const QJsonObject& series)
    : AppFormDialog(
        context, QStringLiteral("Reparcelar — ") + readText(series, u"description"), FormDialogSizing { 760, 1100 })
    , m_open(openSeriesEntries(series))
    , m_total(resplittableCents(m_open))
    , m_count(new QLineEdit)
    , m_rowsBox(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rowsBox))
    , m_sum(new QLabel)
    , m_submit(makeFilledButton(QStringLiteral("Reparcelar")))
    , m_saveAction(new SaveAction(this, m_submit, QStringLiteral("Não foi possível reparcelar")))
{
    setObjectName(QStringLiteral("resplitInstallmentsDialog"));
    m_submit->setObjectName(QStringLiteral("resplitSubmit"));
    auto* intro = new QLabel(
        QStringLiteral("Em aberto reparcelável: %1. As parcelas pagas ficam como estão.").arg(formatCents(m_total)));
    intro->setWordWrap(true);
    fields()->addFullWidthField(intro);
    m_count->setObjectName(QStringLiteral("resplitCount"));
    m_count->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_count, AppMasks::digitsOnly());
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Número de parcelas"), m_count));
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_rowsBox);
    m_sum->setObjectName(QStringLiteral("resplitSum"));
    fields()->addFullWidthField(m_sum);

    // The dialog opens on the rows derived from the present entries, not on an even split; the
    // split comes only once the count is edited.
    const QList<ResplitRow> current = currentResplitRows(m_open, financialToday());
    showRows(current);
    {
        const QSignalBlocker quiet(m_count);
        m_count->setText(QString::number(current.size()));
    }
    // Connected after the count was filled in, so that writing the opening number cannot run
    // rebuild and replace the current amounts with even ones.
    connect(m_count, &QLineEdit::textChanged, this, &ResplitInstallmentsDialog::rebuild);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &ResplitInstallmentsDialog::submit);
    setActions({ cancel, m_submit });
    m_saveAction->lockWhileSaving({ cancel, fields() });
    m_saveAction->setFailureWording(resplitFailureText);
}

ResplitInstallmentsDialog::~ResplitInstallmentsDialog() = default;

// An amount that cannot be parsed, such as an empty field, counts as 0 cents. The day comes from
// m_dues and not from the date field, so m_rows and m_dues must keep the same length and order.
QList<ResplitRow> ResplitInstallmentsDialog::rows() const
{
    QList<ResplitRow> rows;
    for (int index = 0; index < m_rows.size(); ++index)
        rows.append({ AppMasks::parseCurrencyCents(m_rows.at(index).amount->text()).value_or(0), m_dues.at(index) });
    return rows;
}

// Replaces every row, so amounts typed before are lost unless the caller passes them in again.
void ResplitInstallmentsDialog::showRows(const QList<ResplitRow>& rows)
{
    for (const RowFields& row : std::as_const(m_rows)) {
        // deleteLater waits for the event loop, so the old line is hidden at once; otherwise it
        // would keep its place in the layout beside the new rows until then.
        row.line->hide();
        row.line->deleteLater();
    }
    m_rows.clear();
    m_dues.clear();
    for (int index = 0; index < rows.size(); ++index) {
        auto* line = new QWidget(m_rowsBox);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("%1ª").arg(index + 1), line));
        auto* amount = new QLineEdit(line);
        amount->setObjectName(QStringLiteral("resplitAmount"));
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        installInputFormatter(amount, AppMasks::currency());
        setMaskedText(amount, formatCents(rows.at(index).cents));
        // Connected after the text is set, so filling the rows does not sum a half-built list;
        // showSum runs once at the end instead.
        connect(amount, &QLineEdit::textChanged, this, &ResplitInstallmentsDialog::showSum);
        layout->addWidget(new AppFieldFrame(QStringLiteral("Valor (R$)"), amount, line), 1);
        auto* due = new AppDateField(QStringLiteral("Vencimento"), line);
        due->setObjectName(QStringLiteral("resplitDue"));
        due->setHint(QStringLiteral("Não definida"));
        due->setLimits(QDate(2000, 1, 1), QDate(2100, 12, 31));
        due->setValue(rows.at(index).dueDate);
        // The index is fixed when the row is made, and the size check covers a signal that arrives
        // while m_dues is shorter than that. A cleared date is put back from m_dues, which still
        // holds the last valid day.
        connect(due, &AppDateField::valueChanged, this, [this, due, index](QDate day) {
            if (day.isValid() && index < m_dues.size())
                m_dues[index] = day;
            else if (index < m_dues.size())
                due->setValue(m_dues.at(index)); // a row always has a day
        });
        layout->addWidget(due, 1);
        m_rowsLayout->addWidget(line);
        m_rows.append({ line, amount, due });
        m_dues.append(rows.at(index).dueDate);
    }
    showSum();
}

// The day of the first row on screen is carried over as the start of the new plan, so a date the
// user picked there survives a change of count.
void ResplitInstallmentsDialog::rebuild()
{
    bool readable = false;
    const int typed = m_count->text().trimmed().toInt(&readable);
    // Empty text, or a number too large for int, gives 0, and a number above
    // maxResplitInstallments is cut to it. Emptying the field to type another number therefore
    // passes through a count of 0.
    const int count = readable ? std::min(typed, maxResplitInstallments) : 0;
    QDate start = m_dues.isEmpty() ? QDate() : m_dues.first();
    // With no first row to take a day from, the start falls back to the due day of the first
    // pending entry, and to today if that has none.
    if (!start.isValid()) {
        const std::optional<QString> first = firstPendingId(m_open);
        for (const QJsonObject& entry : std::as_const(m_open)) {
            if (financialEntryId(entry) == first)
                start = financialDueDate(entry).value_or(financialToday());
        }
        if (!start.isValid())
            start = financialToday();
    }
    showRows(evenResplit(m_total, count, start));
}

void ResplitInstallmentsDialog::showSum()
{
    qint64 sum = 0;
    for (const ResplitRow& row : rows())
        sum += row.cents;
    // The comparison is exact, in whole cents. With a total of 10000, rows of 3334, 3333 and 3333
    // match; changing the first to 3000 gives 9666, and the line turns to the danger colour and
    // names both sums. The button stays enabled, since submit does its own check.
    const bool matches = sum == m_total;
    m_sum->setText(matches
            ? QStringLiteral("Parcelas somam %1.").arg(formatCents(sum))
            : QStringLiteral("Parcelas somam %1 — precisa dar %2.").arg(formatCents(sum), formatCents(m_total)));
    m_sum->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                             .arg((matches ? appColors().inkMuted : appColors().danger).name()));
}

void ResplitInstallmentsDialog::submit()
{
    if (m_saveAction->isSaving())
        return;
    const QList<ResplitRow> plan = rows();
    const std::optional<QString> entryId = firstPendingId(m_open);
    // A missing id has to come back from resplitProblem as a problem, because *entryId is read
    // below without another check. The second part of the result chooses between a warning and a
    // plain notice.
    if (const auto problem = resplitProblem(plan, m_total, entryId)) {
        if (problem->second)
            AppNotice::warning(this, problem->first);
        else
            AppNotice::info(this, problem->first);
        return;
    }
    // The lambda owns copies of the id and the body, so it does not depend on the fields. The
    // notice is tied to the parent widget because the dialog itself may be closed by the time it
    // is shown.
    m_saveAction->run([id = *entryId, body = resplitBody(plan), context = QPointer<QWidget>(parentWidget())] {
        return sendResplit(id, body, context);
    });
}

std::shared_ptr<const bool> ResplitInstallmentsDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<bool> showResplitInstallmentsDialog(QWidget* context, QJsonObject series)
{
    auto* dialog = new ResplitInstallmentsDialog(context, series);
    // answerLost() is fetched before the wait: the shared pointer stays readable even if the
    // dialog is gone by the time it ends.
    auto running = runFormDialog(dialog, ResplitInstallmentsDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // Only an end of `left` gives false, so the opener gets true for every other way the dialog
    // can finish.
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_resplit_installments_dialog.cpp"
