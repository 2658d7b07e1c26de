/*
 * Builds the form for one purchase of a supplier and sends it as a create or an update. The
 * constructor fills the fields from the given purchase, or starts with today's date, and the date
 * field's callback keeps m_date current from then on. submit() reads the other fields directly,
 * stops on a marked date or a missing value, and hands the request to m_saveAction.
 */
#include "features/stock/widgets/supplier_purchase_dialog.h"

#include "core/api/supplier/supplier_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/supplier_details_rules.h"
#include "features/stock/stock_date_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

// The title is chosen in the base initialiser, before m_purchase takes `purchase` by move. Later
// the presence of m_purchase decides between update and create.
SupplierPurchaseDialog::SupplierPurchaseDialog(
    QWidget* context, QString supplierId, std::optional<QJsonObject> purchase)
    : AppFormDialog(context, purchase ? QStringLiteral("Editar compra") : QStringLiteral("Nova compra"))
    , m_supplierId(std::move(supplierId))
    , m_purchase(std::move(purchase))
{
    setObjectName(QStringLiteral("supplierPurchaseDialog"));
    const QJsonObject shown = m_purchase.value_or(QJsonObject());
    const QDate today = readProvider(clinicClockProvider).today();
    // A new purchase, or a stored date that cannot be read, starts at today by the clinic's clock
    // and not the computer's own date.
    m_date = parseServiceDate(shown.value(u"purchase_date")).value_or(today);

    m_description = new QLineEdit(readText(shown, u"description"));
    m_description->setObjectName(QStringLiteral("purchaseDescription"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição *"), m_description));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("purchaseAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    // The service counts in whole cents and the field shows currency units: 12345 cents is
    // formatted from 123.45. Without a whole number the field stays empty.
    if (const std::optional<qint64> cents = jsonWholePart(shown.value(u"amount_cents")))
        m_amount->setText(AppMasks::formatCurrency(double(*cents) / 100.0));
    fields()->addField(new AppFieldFrame(QStringLiteral("Valor *"), m_amount));
    // Accepts dates from 1 January 2000 to 365 days after today. The callback ignores an empty
    // value, so m_date keeps the last valid date; submit() therefore has to ask the field itself
    // whether its text is wrong.
    auto* date = new StockDateField(QStringLiteral("Data da compra"), m_date, QDate(2000, 1, 1), today.addDays(365),
        [this](std::optional<QDate> picked) {
            if (picked)
                m_date = *picked;
        });
    date->setObjectName(QStringLiteral("purchaseDate"));
    m_dateField = date;
    fields()->addField(date);
    m_invoice = new QLineEdit(readText(shown, u"invoice_number"));
    m_invoice->setObjectName(QStringLiteral("purchaseInvoice"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Nota fiscal (opcional)"), m_invoice));

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("purchaseSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &SupplierPurchaseDialog::submit);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar compra"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel, m_description, m_amount, date, m_invoice });
    // Focus is set from the event loop after construction, and the call is dropped if the field no
    // longer exists.
    QTimer::singleShot(0, m_description, [edit = m_description] { edit->setFocus(Qt::OtherFocusReason); });
}

// The date is checked first and stops the save without a notice, as the field already carries its
// own mark. The description is trimmed before the test, so one made of spaces counts as missing.
void SupplierPurchaseDialog::submit()
{
    const QString description = m_description->text().trimmed();
    const std::optional<qint64> cents = AppMasks::parseCurrencyCents(m_amount->text());
    // A date typed wrong stays marked on its field; the purchase is not sent with the previous one.
    if (m_dateField->hasError())
        return;
    // `!cents` asks whether an amount could be read, not how large it is. The value may be
    // dereferenced below only because of this test.
    if (description.isEmpty() || !cents) {
        AppNotice::info(this, QStringLiteral("Informe descrição e valor da compra."));
        return;
    }
    const QJsonObject body = supplierPurchaseBody(description, *cents, m_date, m_invoice->text());
    const SupplierApi& suppliers = readProvider(supplierApiProvider);
    const QString supplierId = m_supplierId;
    // An update sends the full body, not just the changed entries as the supplier form does.
    if (m_purchase) {
        const QString id = jsonIdAsString(m_purchase->value(u"id")).value_or(QString());
        // Ids and body are captured by value, so the request does not depend on this function's
        // locals.
        m_saveAction->run([&suppliers, supplierId, id, body] {
            return discardValue(suppliers.updateSupplierPurchase(supplierId, id, body));
        });
    } else {
        m_saveAction->run([&suppliers, supplierId, body] {
            return discardValue(suppliers.createSupplierPurchase(supplierId, body));
        });
    }
}

// The flag is shared, so a caller that takes the pointer while the dialog exists can still read it
// afterwards.
std::shared_ptr<const bool> SupplierPurchaseDialog::answerLost() const { return m_saveAction->answerLost(); }

} // namespace oravela

#include "moc_supplier_purchase_dialog.cpp"
