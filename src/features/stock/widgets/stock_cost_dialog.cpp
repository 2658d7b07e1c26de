/*
 * Edits unit costs, either one per lot that has stock or the single cost of the item itself.
 * load() fetches the lots and showRows() turns them into rows, which hold the loaded cost next to
 * the field that edits it. save() checks the fields, then saveRows() sends the changed rows one
 * after another and records each success. The callback given to the constructor reports that
 * something may have changed, and showStockCostDialog() returns that as a bool.
 */
#include "features/stock/widgets/stock_cost_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/widgets/stock_item_form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

QLabel* stockCostText(const QString& text, const QString& role = {})
{
    auto* label = new QLabel(text);
    // Item names and lot numbers are data, so characters that look like markup are shown as
    // written instead of being interpreted by the label.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

bool stockCostReusable(const QJsonObject& item) { return item.value(u"usage_type").toString() == u"reusable"; }

} // namespace

StockCostDialog::StockCostDialog(
    QWidget* context, QJsonObject item, StockCostRights rights, std::function<void()> onSaved)
    : AppFormDialog(context, QStringLiteral("Editar custo"),
        FormDialogSizing { .requestedWidth = AppBreakpoints::isWide(context) ? 480 : 420 })
    , m_item(std::move(item))
    , m_rights(rights)
    , m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("stockCostDialog"));
    fields()->addFullWidthField(stockCostText(m_item.value(u"name").toString()));
    m_body = new QWidget;
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_body);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_confirm = makeFilledButton(QStringLiteral("Salvar"));
    cancel->setAutoDefault(false);
    m_confirm->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &StockCostDialog::save);
    setActions({ cancel, m_confirm });
    m_save = new SaveAction(this, m_confirm, QStringLiteral("Não foi possível salvar o custo"));
    // The body is locked as well because saveRows() reads each field only when its turn comes,
    // after waiting for the rows before it.
    m_save->lockWhileSaving({ cancel, m_body });
    m_save->setSavingLabel(QStringLiteral("Salvando..."));
    // Leaving is refused while the costs travel, so the title offers no way out until they end.
    connect(m_save, &SaveAction::savingChanged, this, [this](bool saving) {
        if (AppIconButton* close = dialogTitle() ? dialogTitle()->closeButton() : nullptr)
            close->setVisible(!saving);
    });
    load();
}

// Gives null for an unknown id. The pointer is good only until the body is next cleared, which
// deletes the fields.
QLineEdit* StockCostDialog::costField(const QString& rowId) const
{
    for (const Row& row : m_rows) {
        if (row.id == rowId)
            return row.edit;
    }
    return nullptr;
}

void StockCostDialog::clearBody()
{
    // The rows go first because they hold plain pointers to the fields deleted below.
    m_rows.clear();
    while (QLayoutItem* child = m_body->layout()->takeAt(0)) {
        delete child->widget();
        delete child;
    }
}

void StockCostDialog::load()
{
    // Saving stays off until showRows() ends, so a failed load leaves nothing to save; the retry
    // button starts again from here.
    m_loaded = false;
    m_confirm->setEnabled(false);
    clearBody();
    m_body->layout()->addWidget(new BusySpinner(24, m_body->palette().color(QPalette::Highlight), m_body));
    // Reusable items skip the lot request: an empty list makes showRows() fall back to the item's
    // own cost.
    if (stockCostReusable(m_item)) {
        showRows({});
        return;
    }
    whileAlive(
        this, readProvider(stockApiProvider).getStockLots(stockItemId(m_item), true),
        [this](const JsonList& lots) { showRows(lots); }, [this](const std::exception_ptr&) { showLoadFailure(); });
}

void StockCostDialog::showLoadFailure()
{
    clearBody();
    m_body->layout()->addWidget(stockCostText(QStringLiteral("Não foi possível carregar os custos.")));
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), m_body);
    connect(retry, &QPushButton::clicked, this, &StockCostDialog::load);
    m_body->layout()->addWidget(retry);
}

void StockCostDialog::showRows(const JsonList& lots)
{
    clearBody();
    for (const QJsonObject& lot : lots) {
        // Lots with a zero, negative or unreadable quantity are left out, so their costs cannot be
        // edited here.
        if (stockThousandths(lot.value(u"quantity")).value_or(0) <= 0)
            continue;
        // Going through QVariant keeps a number sent as JSON number: 123 becomes "123", where
        // QJsonValue::toString() would give an empty string.
        const QString number = lot.value(u"batch_number").toVariant().toString().trimmed();
        m_rows.append(Row { stockItemId(lot), number.isEmpty() ? QStringLiteral("Sem número de lote") : number, true,
            stockMicros(lot.value(u"unit_cost")) });
    }
    // With no lot left there is one row for the item. The rows are thus all lots or one item row,
    // never a mix, and the first one can speak for the rest.
    if (m_rows.isEmpty())
        m_rows.append(
            Row { stockItemId(m_item), QStringLiteral("Cadastro"), false, stockMicros(m_item.value(u"unit_cost")) });
    const QString unit = m_item.value(u"unit").toString().trimmed();
    m_body->layout()->addWidget(stockCostText(m_rows.first().lot
            ? QStringLiteral(
                "Edite o custo por unidade de cada lote com saldo. A lista mostra a média ponderada desses lotes.")
            : QStringLiteral("Custo do cadastro, por ") + (unit.isEmpty() ? QStringLiteral("un") : unit) + u'.',
        QStringLiteral("caption")));
    if (!canEdit())
        m_body->layout()->addWidget(stockCostText(QStringLiteral("Seu perfil não permite editar estes custos.")));
    // Taken by reference so that the field pointer lands in m_rows, where save(), saveRows() and
    // costField() look for it.
    for (Row& row : m_rows) {
        auto* line = new QWidget(m_body);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stockCostText(row.label), 1);
        // A cost that is not known leaves the field empty instead of showing zero.
        row.edit = stockMoneyEdit(
            QStringLiteral("stock-cost-") + row.id, row.loaded ? formatStockMicrosInput(*row.loaded) : QString());
        row.edit->setEnabled(canEdit());
        auto* frame = new AppFieldFrame(QStringLiteral("Custo"), row.edit, line);
        frame->setFixedWidth(170);
        // Captures the field pointer by value, not the loop's row, which the validator outlives.
        frame->setValidator([edit = row.edit]() -> std::optional<QString> {
            if (!unitCostInputError(edit->text()))
                return std::nullopt;
            return QStringLiteral("Informe um custo válido.");
        });
        layout->addWidget(frame);
        m_body->layout()->addWidget(line);
    }
    m_loaded = true;
    m_confirm->setEnabled(canEdit());
}

// Lots and items have separate rights: a user with only the item right can edit the "Cadastro"
// row, but not lot rows.
bool StockCostDialog::canEdit() const
{
    return !m_rows.isEmpty() && (m_rows.first().lot ? m_rights.lots : m_rights.items);
}

void StockCostDialog::save()
{
    if (!m_loaded || !canEdit() || m_save->isSaving())
        return;
    bool valid = true;
    for (const Row& row : m_rows) {
        auto* frame = stockFieldFrameOf(row.edit);
        // validate() comes before the test of valid, so every field is checked and can show its
        // error, while only the first wrong one takes the focus.
        if (frame && !frame->validate() && valid) {
            valid = false;
            row.edit->setFocus(Qt::OtherFocusReason);
        }
    }
    if (valid)
        m_save->run([this]() { return saveRows(); });
}

// Sends the changed costs in order and stops at the first failure. If the second of three changed
// rows fails, the first already has its new value as loaded, so the next try sends only the second
// and third.
QCoro::Task<> StockCostDialog::saveRows()
{
    // The dialog can be destroyed during a wait, so members are read after one only once this
    // pointer was checked. The page is kept apart because the final notice is shown on it.
    QPointer<StockCostDialog> self(this);
    QPointer<QWidget> page = parentWidget();
    const QString itemId = stockItemId(m_item);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const std::optional<qint64> wanted = parseStockUnitCostInput(m_rows.at(i).edit->text().trimmed());
        // Compared with what was loaded, so a value retyped in another form sends nothing.
        if (wanted == m_rows.at(i).loaded)
            continue;
        // No value is sent as a JSON null, which is different from a cost of zero.
        const QJsonObject body { { "unit_cost", wanted ? QJsonValue(stockMicrosValue(*wanted)) : QJsonValue() } };
        const StockApi& stock = readProvider(stockApiProvider);
        std::exception_ptr failure;
        try {
            if (m_rows.at(i).lot)
                co_await stock.updateStockLot(itemId, m_rows.at(i).id, body);
            else
                co_await stock.updateStockItem(itemId, body);
        } catch (...) {
            // Kept for after the catch, so that a failure arriving once the dialog is gone is
            // dropped before any member is touched.
            failure = std::current_exception();
        }
        if (failure) {
            if (!self)
                co_return;
            // A lost answer is the save action's to tell, with its retry under the same keys.
            if (isOutcomeUnknown(failure)) {
                // The service may hold the new cost: the page reads the item again when the dialog closes.
                if (m_onSaved)
                    m_onSaved();
                std::rethrow_exception(failure);
            }
            AppNotice::error(self,
                m_savedAny ? QStringLiteral("Alguns custos foram salvos. Tente salvar novamente os demais.")
                           : QStringLiteral("Não foi possível salvar o custo. Tente novamente."));
            // The user was already told above; throwing ends the save here, so the success notice
            // below is not reached.
            throw SaveCancelled();
        }
        if (!self)
            co_return;
        // Must follow the confirmed answer: this value decides whether the row is sent again.
        m_rows[i].loaded = wanted;
        m_savedAny = true;
        // Called for each saved row, not once at the end, so a partly finished save still counts
        // if the user then cancels.
        if (m_onSaved)
            m_onSaved();
    }
    // Also reached when no row differed from its loaded value and nothing was sent.
    if (page)
        AppNotice::success(page, QStringLiteral("Custo atualizado"));
}

namespace {

// The result comes from the shared flag, not from how the dialog closed. The flag is shared
// because both the dialog's callback and this coroutine need it.
QCoro::Task<bool> runStockCostDialog(AppDialog* dialog, std::shared_ptr<bool> saved)
{
    co_await runAppDialog(dialog, QStringLiteral("stock_cost"));
    co_return *saved;
}

} // namespace

QCoro::Task<bool> showStockCostDialog(QWidget* context, QJsonObject item, StockCostRights rights)
{
    // The dialog and its callback are made here, outside any coroutine frame.
    auto saved = std::make_shared<bool>(false);
    auto* dialog = new StockCostDialog(context, std::move(item), rights, [saved] { *saved = true; });
    return runStockCostDialog(dialog, saved);
}

} // namespace oravela

#include "moc_stock_cost_dialog.cpp"
