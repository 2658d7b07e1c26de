/*
 * Builds a one-field form for an item's sale price and sends the result as an update of that
 * single key. Enter and the confirm button both lead to save(), which checks the text, turns it
 * into a JSON value and passes the request to m_save. The request coroutine works on its own
 * copies and shows the success notice on the parent page. The m_lost flag is shared with the
 * caller, so an uncertain save can be reported after the dialog has closed.
 */
#include "features/stock/widgets/stock_sale_price_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/stock/stock_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/widgets/stock_item_form_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

QLabel* stockSalePriceText(const QString& text, const QString& role)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

// The parameters are taken by value because a coroutine keeps them in its frame across the wait,
// where references to the caller's locals could dangle. If the update throws, the success notice
// is skipped and the error goes on to whoever awaits this task.
QCoro::Task<> saveStockSalePrice(QString id, QJsonObject body, QString done, QPointer<QWidget> page)
{
    co_await readProvider(stockApiProvider).updateStockItem(id, body);
    // The page may have been destroyed during the request; the QPointer is then null and the
    // notice is dropped.
    if (page)
        AppNotice::success(page, done);
}

} // namespace

StockSalePriceDialog::StockSalePriceDialog(QWidget* context, QJsonObject item)
    : AppFormDialog(context, QStringLiteral("Valor de venda"), FormDialogSizing { .requestedWidth = 440 })
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("stockSalePriceDialog"));
    fields()->addFullWidthField(stockSalePriceText(m_item.value(u"name").toString(), QStringLiteral("muted")));
    m_price = stockMoneyEdit(QStringLiteral("stockSalePrice"), formatStockUnitCostInput(m_item.value(u"sale_price")));
    const QString unit = m_item.value(u"unit").toString().trimmed();
    m_price->setPlaceholderText(QStringLiteral("Valor por ") + (unit.isEmpty() ? QStringLiteral("un") : unit)
        + QStringLiteral(" (vazio = sem preço)"));
    m_frame = new AppFieldFrame(QStringLiteral("Valor de venda"), m_price);
    fields()->addFullWidthField(m_frame);
    fields()->addFullWidthField(stockSalePriceText(
        QStringLiteral("Vale quando o paciente leva o item embora: a entrega vira pendência no financeiro dele por "
                       "este valor. No procedimento, quem precifica é a atividade. Sem venda avulsa, deixe em branco."),
        QStringLiteral("caption")));
    connect(m_price, &QLineEdit::returnPressed, this, &StockSalePriceDialog::save);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Salvar"));
    // QDialog may answer Enter by clicking an auto-default button. With that off on both, Enter in
    // the price field does not also trigger Cancel or a second save beside returnPressed.
    cancel->setAutoDefault(false);
    confirm->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &StockSalePriceDialog::save);
    setActions({ cancel, confirm });
    m_save = new SaveAction(this, confirm, QStringLiteral("Não foi possível salvar o valor de venda"));
    // The sentence alone: only a save whose answer was lost says so instead.
    m_save->setFailureWording([](std::exception_ptr error) {
        const QString failed = QStringLiteral("Não foi possível salvar o valor de venda");
        return isOutcomeUnknown(error) ? errorNotice(failed, error) : failed;
    });
    m_save->lockWhileSaving({ cancel, m_price });
}

void StockSalePriceDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    // The zero timer puts the focus change after the show event has been handled. With m_price as
    // its context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_price, [price = m_price] { price->setFocus(Qt::OtherFocusReason); });
}

void StockSalePriceDialog::save()
{
    const QString id = stockItemId(m_item);
    // Enter can arrive while a request is still running, so a second save is refused here; an item
    // without an id has nothing to update.
    if (id.isEmpty() || m_save->isSaving())
        return;
    const QString text = m_price->text().trimmed();
    // Only an empty field removes the price: a text that is no amount is refused, never sent as none.
    if (const std::optional<QString> error = unitCostInputError(text)) {
        m_frame->setErrorText(*error);
        return;
    }
    m_frame->setErrorText({});
    // With no parsed amount the key is still sent, as an explicit null: an empty field gives {
    // "sale_price": null } and the notice about removal.
    const std::optional<qint64> micros = parseStockUnitCostInput(text);
    const QJsonValue value = micros ? QJsonValue(stockMicrosValue(*micros)) : QJsonValue(QJsonValue::Null);
    // The notice belongs to the parent because the dialog itself closes on success.
    QPointer<QWidget> page = parentWidget();
    const QString done
        = value.isNull() ? QStringLiteral("Valor de venda removido") : QStringLiteral("Valor de venda atualizado");
    const QJsonObject body { { "sale_price", value } };
    // Everything is captured by copy and `this` is left out, so the request does not depend on the
    // dialog staying alive.
    m_save->run([id, body, done, page, lost = m_lost]() {
        return notingLostAnswer(saveStockSalePrice(id, body, done, page), lost);
    });
}

namespace {

QCoro::Task<bool> runStockSalePriceDialog(StockSalePriceDialog* dialog)
{
    // Taken before the wait, so that the flag can be read afterwards without touching a dialog
    // that may be gone.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const QString key = QStringLiteral("stock_sale_price");
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, key);
    // Cancelling after a lost answer still gives true, because the stored price may have changed.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace

QCoro::Task<bool> showStockSalePriceDialog(QWidget* context, QJsonObject item)
{
    return runStockSalePriceDialog(new StockSalePriceDialog(context, std::move(item)));
}

} // namespace oravela

#include "moc_stock_sale_price_dialog.cpp"
