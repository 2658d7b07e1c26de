/*
 * Records what an insurer paid for the guides of one batch and sends that return to the service.
 * The constructor shows a placeholder and load fetches the batch; showGuides then splits its
 * guides into those still pending, which get an editable row, and those already returned, which
 * get a line of text. The entries in m_pending are the data and the widgets in m_rows their view,
 * matched by index: handlers write the entry and, where the layout or totals depend on it, call
 * refresh. Saving validates the form, turns the entries into JSON and runs the request through
 * SaveAction.
 */
#include "features/convenios/widgets/tiss_batch_return_dialog.h"

#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/loading_state.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_search_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

inline const QString glossReasonsTable = QStringLiteral("38");

// Given to the gloss field of a row as its search function; it narrows the term lookup to the one
// table above.
QCoro::Task<JsonList> searchGlossReasons(QString text)
{
    return readProvider(tissApiProvider).getTissTerms(text, glossReasonsTable);
}

} // namespace

// The title reads the batch number in the base initializer, which runs before batch is moved into
// m_batch. The payment day starts as a copy of m_today, so m_today has to be declared before
// m_paidAt in the class.
TissBatchReturnDialog::TissBatchReturnDialog(QWidget* context, QJsonObject batch)
    : AppFormDialog(context,
        QStringLiteral("Retorno do lote ") + jsonIdAsString(batch.value(u"number")).value_or(QString()),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_batch(std::move(batch))
    , m_today(readProvider(clinicClockProvider).today())
    , m_paidAt(m_today)
{
    setObjectName(QStringLiteral("tissBatchReturnDialog"));
    const QString insurer = readText(m_batch, u"insurer_name");
    fields()->addFullWidthField(makeWrappedLabel((insurer.isEmpty() ? QStringLiteral("Convênio") : insurer)
            + QStringLiteral(
                ": informe quanto foi pago de cada guia, como está no demonstrativo. Pagou menos, a "
                "diferença é glosa e precisa do motivo. Guia que não veio no demonstrativo: desmarque, ela "
                "fica para o próximo."),
        nullptr));
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_loading = LoadingState::list(2, true, body);
    m_body->addWidget(m_loading);
    fields()->addFullWidthField(body);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Lançar retorno"));
    m_saveButton->setObjectName(QStringLiteral("tissReturnSave"));
    // Stays off until the guides are in and refresh finds at least one ticked.
    m_saveButton->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &TissBatchReturnDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QString());
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível lançar o retorno."));
    });
    // The guides and the date too: what changes while the return is sent would close unsent.
    m_saveAction->lockWhileSaving({ cancel, body });
    // When saving starts or ends, refresh works out the button's state again, so that an end of
    // saving does not enable it with no guide ticked.
    connect(m_saveAction, &SaveAction::savingChanged, this, [this] { refresh(); });
    // Runs last, since its answer leads to refresh, which needs both m_saveButton and
    // m_saveAction.
    load();
}

TissBatchReturnDialog::~TissBatchReturnDialog() = default;

void TissBatchReturnDialog::load()
{
    const QString id = jsonIdAsString(m_batch.value(u"id")).value_or(QString());
    whileAlive(
        this, readProvider(tissApiProvider).getTissBatch(id),
        [this](QJsonObject answer) { showGuides(readList(answer, u"guides")); },
        [this](std::exception_ptr error) {
            // The placeholder gives way to the error text. m_pending stays unset on this path, so
            // the save button remains disabled and save would return at once.
            delete m_loading;
            m_loading = nullptr;
            auto* failure = makeWrappedLabel(
                messageFromError(error, QStringLiteral("Não foi possível carregar as guias do lote.")), nullptr,
                "danger");
            failure->setObjectName(QStringLiteral("tissReturnError"));
            m_body->addWidget(failure);
            failure->show();
        });
}

// Runs when the batch arrives and builds the body from top to bottom: pending rows, lines for
// returned guides, then the payment date and the totals.
void TissBatchReturnDialog::showGuides(const JsonList& guides)
{
    delete m_loading;
    m_loading = nullptr;
    // From here on m_pending holds a value, even if the list ends up empty; that is how the other
    // methods tell loaded from not loaded.
    m_pending = QList<TissGuideReturn> {};
    JsonList returned;
    for (const QJsonObject& guide : guides) {
        if (tissGuideReturned(guide)) {
            returned.append(guide);
            continue;
        }
        TissGuideReturn entry;
        entry.guide = guide;
        // The paid amount starts as the full charge, so the user corrects just the guides that
        // were paid differently.
        entry.paid = formatCents(entry.charged());
        m_pending->append(entry);
    }
    // Rows are built after the list is complete, because the handlers keep an index into it.
    // Returned guides take no index: if the second of three guides is already returned, the first
    // and third become rows 0 and 1.
    for (int index = 0; index < m_pending->size(); ++index)
        addRow(index);
    for (const QJsonObject& guide : returned) {
        auto* line = makeWrappedLabel(tissReturnGuideTitle(guide) + QStringLiteral(": retorno já lançado (pago ")
                + formatCents(tissCents(guide, u"paid_cents").value_or(0)) + QStringLiteral(", glosa ")
                + formatCents(tissCents(guide, u"glossed_cents").value_or(0)) + QStringLiteral(")."),
            nullptr, "caption");
        line->setObjectName(QStringLiteral("tissReturnDone"));
        m_body->addWidget(line);
        line->show();
    }
    // With nothing pending there is no date and no summary, so m_summary stays unset and refresh
    // has to test it.
    if (!m_pending->isEmpty()) {
        auto* date = new AppDateField(QStringLiteral("Data do pagamento"));
        date->setObjectName(QStringLiteral("tissReturnDate"));
        date->setHint(QStringLiteral("Não definida"));
        date->setLimits(QDate(2020, 1, 1), m_today);
        // A payment always has its day: no clear button that would do nothing.
        date->setClearable(false);
        date->setValue(m_paidAt);
        // An invalid date is not stored; the last good one goes back into the field, so m_paidAt
        // stays valid for save.
        connect(date, &AppDateField::valueChanged, this, [this, date](QDate chosen) {
            if (chosen.isValid())
                m_paidAt = chosen;
            else
                date->setValue(m_paidAt);
        });
        m_body->addWidget(date);
        date->show();
        m_summary = makeWrappedLabel(QString(), nullptr, "titleSmall");
        m_summary->setObjectName(QStringLiteral("tissReturnSummary"));
        m_body->addWidget(m_summary);
        m_summary->show();
    }
    // Fills the summary, created empty above, and sets which parts of the rows are visible and
    // whether saving is possible.
    refresh();
}

// Builds the widgets of the entry at index and appends them to m_rows. It must be called in order
// from 0, once per entry, because the handlers use the same index for m_pending and m_rows.
void TissBatchReturnDialog::addRow(int index)
{
    // This reference is used just while the row is built; the handlers look the entry up again by
    // index.
    const TissGuideReturn& entry = m_pending->at(index);
    Row row;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("tissReturnGuide"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The title holds the patient's name: an "&" in it is shown, not taken for a shortcut.
    row.included = new QCheckBox(plainButtonText(tissReturnGuideTitle(entry.guide)), box);
    // Ticked before toggled is connected, so refresh does not run while this row is still missing
    // from m_rows.
    row.included->setChecked(true);
    row.included->setStyleSheet(QStringLiteral("font-weight: 600;"));
    connect(row.included, &QCheckBox::toggled, this, [this, index](bool on) {
        (*m_pending)[index].included = on;
        refresh();
    });
    column->addWidget(row.included);
    // This line and the amounts are both created now; refresh shows one of them, depending on the
    // tick.
    row.absent = makeWrappedLabel(QStringLiteral("Não veio neste demonstrativo: fica para o próximo."), box, "muted");
    column->addWidget(row.absent);
    row.amounts = new QWidget(box);
    auto* line = new QHBoxLayout(row.amounts);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    row.paid = new QLineEdit(row.amounts);
    row.paid->setObjectName(QStringLiteral("tissReturnPaid"));
    installInputFormatter(row.paid, AppMasks::currency());
    // The mask is installed first and the text set before textChanged is connected, so filling the
    // field does not count as an edit.
    setMaskedText(row.paid, entry.paid);
    auto* paidFrame = new AppFieldFrame(QStringLiteral("Pago"), row.paid, row.amounts);
    paidFrame->setHelperText(QStringLiteral("Cobrado ") + formatCents(entry.charged()), 1);
    // An unticked guide is not checked, so a bad amount in its hidden field cannot block the
    // others from being saved.
    paidFrame->setValidator([this, index]() -> std::optional<QString> {
        const TissGuideReturn& shown = m_pending->at(index);
        return shown.included ? shown.paidError() : std::nullopt;
    });
    // The entry keeps the text as it stands in the field, and refresh then updates the totals and
    // decides whether a reason is needed.
    connect(row.paid, &QLineEdit::textChanged, this, [this, index](const QString& text) {
        (*m_pending)[index].paid = text;
        refresh();
    });
    line->addWidget(paidFrame, 2, Qt::AlignTop);
    row.gloss = new TissSearchField({ .search = searchGlossReasons,
                                        .optionLabel = tissTermLabel,
                                        .clearable = true,
                                        .label = QStringLiteral("Motivo da glosa"),
                                        .hint = QStringLiteral("Código ou palavra do demonstrativo") },
        row.amounts);
    row.gloss->setObjectName(QStringLiteral("tissReturnGlossReason"));
    row.gloss->frame()->setValidator([this, index]() -> std::optional<QString> {
        const TissGuideReturn& shown = m_pending->at(index);
        // A reason is required when the guide is ticked, has a glossed amount and no code was
        // picked yet.
        if (shown.included && shown.glossed() && !shown.glossCode)
            return QStringLiteral("Escolha o motivo da glosa");
        return std::nullopt;
    });
    connect(row.gloss, &TissSearchField::selected, this, [this, index](const QJsonObject& term) {
        (*m_pending)[index].glossCode = readText(term, u"code");
        (*m_pending)[index].glossLabel = tissTermLabel(term);
        // Picking a reason clears the message at once, without waiting for the next validation.
        m_rows.at(index).gloss->frame()->setErrorText(QString());
    });
    // Dropping the code makes the validator ask for a reason again while the guide is glossed.
    connect(row.gloss, &TissSearchField::cleared, this, [this, index] {
        (*m_pending)[index].glossCode.reset();
        (*m_pending)[index].glossLabel.clear();
    });
    line->addWidget(row.gloss, 3, Qt::AlignTop);
    row.glossSpace = new QWidget(row.amounts);
    line->addWidget(row.glossSpace, 3);
    column->addWidget(row.amounts);
    m_body->addWidget(box);
    box->show();
    m_rows.append(row);
}

// Brings the widgets in line with the entries: visible parts, totals and save button. It changes
// no entry, so a reason already picked stays stored when its field is hidden.
void TissBatchReturnDialog::refresh()
{
    // A saving signal could come before the guides are loaded, when there is nothing to bring up
    // to date.
    if (!m_pending)
        return;
    bool anyIncluded = false;
    for (int index = 0; index < m_rows.size(); ++index) {
        const TissGuideReturn& entry = m_pending->at(index);
        const Row& row = m_rows.at(index);
        anyIncluded = anyIncluded || entry.included;
        row.absent->setVisible(!entry.included);
        row.amounts->setVisible(entry.included);
        row.gloss->setVisible(entry.glossed());
        row.glossSpace->setVisible(!entry.glossed());
    }
    if (m_summary) {
        const TissReturnTotals totals = tissReturnTotals(*m_pending);
        m_summary->setText(QStringLiteral("Cobrado ") + formatCents(totals.charged) + QStringLiteral(" · Pago ")
            + formatCents(totals.paid) + QStringLiteral(" · Glosa ") + formatCents(totals.glossed()));
    }
    // Both conditions are needed: one stops a second send during a save, the other a return
    // without guides.
    m_saveButton->setEnabled(!m_saveAction->isSaving() && anyIncluded);
}

// Gives an empty list before the guides are loaded, which save treats as nothing to send.
JsonList TissBatchReturnDialog::guidesToSend() const { return m_pending ? tissReturnGuides(*m_pending) : JsonList {}; }

// Rows count from 0 over the pending guides, not over the whole batch; a row past the end gives
// null. The two accessors below follow the same rule.
QCheckBox* TissBatchReturnDialog::includedBox(int row) const
{
    return row < m_rows.size() ? m_rows.at(row).included : nullptr;
}

QLineEdit* TissBatchReturnDialog::paidField(int row) const
{
    return row < m_rows.size() ? m_rows.at(row).paid : nullptr;
}

TissSearchField* TissBatchReturnDialog::glossField(int row) const
{
    return row < m_rows.size() ? m_rows.at(row).gloss : nullptr;
}

void TissBatchReturnDialog::save()
{
    // The test for loaded guides comes first, so the form is not validated while there are no
    // rows. A failed check scrolls to the first field in error and sends nothing.
    if (!m_pending || !validateAndScrollToFirstError(fields()))
        return;
    const JsonList guides = guidesToSend();
    if (guides.isEmpty())
        return;
    const QString id = jsonIdAsString(m_batch.value(u"id")).value_or(QString());
    const QDate paidAt = m_paidAt;
    // The guides, day and id are captured by value, so the request sends what was on the form when
    // it was validated.
    m_saveAction->run([id, paidAt, guides] {
        return discardValue(readProvider(tissApiProvider).registerTissBatchReturn(id, paidAt, guides));
    });
}

std::shared_ptr<const bool> TissBatchReturnDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showTissBatchReturnDialog(QWidget* context, QJsonObject batch)
{
    auto* dialog = new TissBatchReturnDialog(context, std::move(batch));
    // The lost-answer flag is taken before waiting and is shared, so it can be read without going
    // back to the dialog.
    auto running = runFormDialog(dialog, TissBatchReturnDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_tiss_batch_return_dialog.cpp"
