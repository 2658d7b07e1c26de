/*
 * Fills a form with one lot's data and sends the service just the entries that differ from what
 * the form held on opening. The constructor sets up the widgets and then keeps payload() as the
 * baseline; save() checks date and cost, takes payload() again and hands the difference to
 * SaveAction, which runs saveStockLot. The expiry lives in two places, the field's text and
 * m_expiry, and payload() lets readable text win. showStockLotEditDialog opens the dialog, awaits
 * its answer and reduces it to a bool.
 */
#include "features/stock/widgets/stock_lot_edit_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/widgets/stock_item_form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

// Lower case because it lands mid-sentence, in the title, the note and the save error.
QString lotKind(bool isKit) { return isKit ? QStringLiteral("conjunto") : QStringLiteral("lote"); }

// Blank text becomes JSON null, not an empty string, so clearing the brand is sent as "brand":
// null.
QJsonValue trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// The trim covers a lot without a number: "Editar lote " becomes "Editar lote".
QString lotEditTitle(const QJsonObject& lot, bool isKit)
{
    return QString(QStringLiteral("Editar ") + lotKind(isKit) + u' ' + lot.value(u"batch_number").toString()).trimmed();
}

// The row owns the frame and the button through its layout, but has no parent itself until the
// caller places it.
QWidget* withIconButton(AppFieldFrame* frame, AppIconButton* button)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(frame, 1);
    line->addWidget(button, 0, Qt::AlignBottom);
    return row;
}

// The parameters are taken by value so that they live in the coroutine's own frame, whatever
// happens to the dialog during the await. If the update throws, the notice is skipped and the
// error goes to whoever awaits the task.
QCoro::Task<> saveStockLot(QString itemId, QString lotId, QJsonObject payload, QString done, QPointer<QWidget> page)
{
    co_await readProvider(stockApiProvider).updateStockLot(itemId, lotId, payload);
    // The page can be destroyed while the request runs; the QPointer is then null and the notice
    // is dropped.
    if (page)
        AppNotice::show(page, done);
}

} // namespace

// The title is built from the parameter before it is moved into m_lot, and m_expiry reads m_lot
// because the parameter is empty by then. This relies on m_lot being declared ahead of m_expiry in
// the class.
StockLotEditDialog::StockLotEditDialog(
    QWidget* context, QString itemId, QJsonObject lot, bool isKit, bool offersCorrection)
    : AppFormDialog(context, lotEditTitle(lot, isKit))
    , m_itemId(std::move(itemId))
    , m_lot(std::move(lot))
    , m_isKit(isKit)
    , m_expiry(parseServiceDate(m_lot.value(u"expiry_date")))
{
    setObjectName(QStringLiteral("stockLotEditDialog"));
    const QString kind = lotKind(m_isKit);
    auto* note = stockTextLabel(QStringLiteral("A quantidade não se edita aqui: para acertar o saldo deste ") + kind
            + QStringLiteral(", use Corrigir quantidade (fica registrado no histórico)."),
        QStringLiteral("caption"), nullptr);
    note->setWordWrap(true);
    fields()->addFullWidthField(note);
    m_number = addEdit(QStringLiteral("stockLotNumber"),
        m_isKit ? QStringLiteral("Número do conjunto") : QStringLiteral("Número do lote"),
        m_lot.value(u"batch_number").toString());
    // The title follows the number as it is typed, through a throwaway object holding the one key
    // lotEditTitle reads.
    connect(m_number, &QLineEdit::textChanged, this, [this] {
        dialogTitle()->setText(lotEditTitle(QJsonObject { { "batch_number", m_number->text() } }, m_isKit));
    });
    m_cost = stockMoneyEdit(QStringLiteral("stockLotCost"), formatStockUnitCostInput(m_lot.value(u"unit_cost")));
    m_costFrame = stockFormFrame(m_isKit ? QStringLiteral("Custo por kit") : QStringLiteral("Custo por unidade"),
        m_cost, m_isKit ? QStringLiteral("É este valor que a lista mostra na coluna Custo") : QString());
    fields()->addField(m_costFrame);
    m_supplier = new SupplierAutocompleteField(
        m_lot.value(u"supplier").toString(), [](const QString&) {}, QStringLiteral("Fornecedor"));
    fields()->addField(m_supplier);
    m_brand = addEdit(QStringLiteral("stockLotBrand"), QStringLiteral("Marca"), m_lot.value(u"brand").toString());
    m_expiryEdit = stockFormEdit(QStringLiteral("stockLotExpiry"), QString(), QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(m_expiryEdit, AppMasks::newDate());
    if (m_expiry)
        setMaskedText(m_expiryEdit, m_expiry->toString(QStringLiteral("dd/MM/yyyy")));
    connect(m_expiryEdit, &QLineEdit::textChanged, this, &StockLotEditDialog::expiryTyped);
    connect(m_expiryEdit, &QLineEdit::editingFinished, this, &StockLotEditDialog::expiryFinished);
    m_expiryFrame = stockFormFrame(QStringLiteral("Validade"), m_expiryEdit);
    auto* calendar = new AppIconButton(AppIconKind::calendar, QStringLiteral("Escolher data"), nullptr, 18);
    connect(calendar, &AppIconButton::clicked, this, &StockLotEditDialog::pickExpiry);
    fields()->addField(withIconButton(m_expiryFrame, calendar));
    m_barcode = stockFormEdit(QStringLiteral("stockLotBarcode"), m_lot.value(u"barcode").toString(), QString());
    auto* scan = new AppIconButton(AppIconKind::qrCode, QStringLiteral("Ler código"), nullptr);
    connect(scan, &AppIconButton::clicked, this, [this] {
        // A prompt that ends without a code leaves the barcode as it was.
        whileAlive(this, promptStockBarcode(this), [this](std::optional<QString> code) {
            if (code)
                m_barcode->setText(*code);
        });
    });
    fields()->addField(withIconButton(stockFormFrame(QStringLiteral("Código de barras"), m_barcode), scan));

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Salvar"));
    confirm->setObjectName(QStringLiteral("stockLotSave"));
    QList<QPushButton*> actions { cancel };
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (offersCorrection) {
        QPushButton* correct = makeOutlinedButton(QStringLiteral("Corrigir quantidade"));
        correct->setObjectName(QStringLiteral("stockLotCorrect"));
        correct->setIcon(themedIcon(u"tune", appColors().sage700));
        connect(correct, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("correct")); });
        actions.append(correct);
    }
    actions.append(confirm);
    // Qt makes buttons in a dialog auto-default, so Enter in a line edit could press one of them,
    // Cancelar included.
    for (QPushButton* button : actions)
        button->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &StockLotEditDialog::save);
    setActions(actions);
    m_save = new SaveAction(this, confirm, QStringLiteral("Erro ao salvar ") + kind);
    m_save->lockWhileSaving({ cancel, fields() });
    // Must stay after the fields are filled, since payload() reads the widgets. Taking the
    // baseline from the form, not from the lot, means trimming or reformatting alone never counts
    // as a change.
    m_opened = payload();
}

QLineEdit* StockLotEditDialog::addEdit(
    const QString& name, const QString& label, const QString& text, const QString& help)
{
    QLineEdit* edit = stockFormEdit(name, text, QString());
    fields()->addField(stockFormFrame(label, edit, help));
    return edit;
}

// Keeps m_expiry in step with complete dates only: ten characters, as in 12/03/2027. While the
// text is shorter, m_expiry holds the previous date, which expiryFinished can then restore. Each
// edit also clears the error left by save().
void StockLotEditDialog::expiryTyped(const QString& text)
{
    if (const std::optional<QDate> date = AppMasks::parseDate(text); date && text.size() == 10)
        m_expiry = date;
    m_expiryFrame->setErrorText({});
}

// An emptied field removes nothing: it shows the date in force again.
void StockLotEditDialog::expiryFinished()
{
    if (!m_expiryEdit->text().trimmed().isEmpty())
        return;
    // With no date in force the field simply stays empty.
    if (m_expiry)
        setMaskedText(m_expiryEdit, m_expiry->toString(QStringLiteral("dd/MM/yyyy")));
}

// Offers dates from 1 January of last year to 1 January twenty years ahead, on the clinic's clock.
// On 10/06/2025 that is 01/01/2024 to 01/01/2045, and a lot without expiry starts at 10/06/2026.
void StockLotEditDialog::pickExpiry()
{
    const QDate today = readProvider(clinicClockProvider).today();
    const QDate first(today.year() - 1, 1, 1);
    const QDate last(today.year() + 20, 1, 1);
    // A lot that expired before the range would give a start outside it; clamping opens the picker
    // on the nearest bound.
    const QDate initial = std::clamp(m_expiry.value_or(today.addDays(365)), first, last);
    whileAlive(this, showAppDatePicker(this, first, initial, last), [this](std::optional<QDate> date) {
        if (!date)
            return;
        m_expiry = date;
        setMaskedText(m_expiryEdit, date->toString(QStringLiteral("dd/MM/yyyy")));
        m_expiryFrame->setErrorText({});
    });
}

// Reads the widgets as they stand and validates nothing: a cost that does not parse becomes null,
// and a date that does not parse falls back on m_expiry. That is why save() runs its checks first.
QJsonObject StockLotEditDialog::payload() const
{
    const std::optional<qint64> micros = parseStockUnitCostInput(m_cost->text());
    QJsonObject body { { "batch_number", trimmedOrNull(m_number->text()) },
        { "unit_cost", micros ? QJsonValue(stockMicrosValue(*micros)) : QJsonValue(QJsonValue::Null) },
        { "supplier", trimmedOrNull(m_supplier->text()) }, { "brand", trimmedOrNull(m_brand->text()) },
        { "barcode", trimmedOrNull(m_barcode->text()) } };
    // A short year (12/03/27) is read when the user leaves the field or saves.
    std::optional<QDate> expiry = m_expiry;
    if (const std::optional<QDate> typed = AppMasks::parseDate(m_expiryEdit->text()))
        expiry = typed;
    // Without a date the key is left out, not set to null, so this form can set or change an
    // expiry but not remove one.
    if (expiry)
        body.insert("expiry_date", expiry->toString(Qt::ISODate));
    return body;
}

// Stops at the first failed check, so a bad date hides a bad cost until the next press. The cost
// error goes once a later save passes the check, while the expiry error also goes on typing.
void StockLotEditDialog::save()
{
    if (m_save->isSaving())
        return;
    if (const std::optional<QString> error = AppMasks::dateError(m_expiryEdit->text())) {
        m_expiryFrame->setErrorText(*error);
        return;
    }
    // A cost that is no amount is refused here rather than sent as none.
    if (const std::optional<QString> error = unitCostInputError(m_cost->text())) {
        m_costFrame->setErrorText(*error);
        return;
    }
    m_costFrame->setErrorText({});
    // The task gets copies, not this, so it does not depend on the dialog's members once started.
    const QString itemId = m_itemId;
    const QString lotId = stockItemId(m_lot);
    // The service takes a partial update: a value left alone is not written again (an absent brand as none).
    const QJsonObject body = changedEntries(m_opened, payload());
    const QString done = m_isKit ? QStringLiteral("Conjunto atualizado.") : QStringLiteral("Lote atualizado.");
    // The notice belongs on the page behind, as the dialog is expected to close on success.
    QPointer<QWidget> page = parentWidget();
    m_save->run([itemId, lotId, body, done, page] { return saveStockLot(itemId, lotId, body, done, page); });
}

std::shared_ptr<const bool> StockLotEditDialog::answerLost() const { return m_save->answerLost(); }

QCoro::Task<bool> showStockLotEditDialog(
    QWidget* context, QString itemId, QJsonObject lot, bool isKit, std::function<void()> onCorrectQuantity)
{
    auto* dialog = new StockLotEditDialog(context, std::move(itemId), std::move(lot), isKit, bool(onCorrectQuantity));
    // Taken before the dialog runs, because the dialog may be gone when the await returns; the
    // shared pointer keeps the flag readable.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const QString answerKey = QStringLiteral("stock_lot_edit");
    auto running = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // The correction never calls the service: the caller records it as a movement.
    if (answer && answer->toString() == u"correct") {
        if (onCorrectQuantity)
            onCorrectQuantity();
        co_return *lost;
    }
    // A cancelled dialog still gives true if an earlier save lost its answer, because the lot may
    // have changed.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_stock_lot_edit_dialog.cpp"
