#include "features/payment_settings/widgets/refund_dialog.h"

#include "core/api/patient_charge/patient_charge_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

QString fullRefundLine(qint64 cents)
{
    return QStringLiteral("Devolve o valor cheio: ") + formatCents(cents) + QStringLiteral(".");
}

} // namespace

std::optional<QString> refundAmountError(const QString& text, qint64 refundableCents)
{
    const std::optional<qint64> cents = parseRefundCents(text);
    if (!cents || *cents <= 0)
        return QStringLiteral("Informe o valor a estornar.");
    if (*cents > refundableCents)
        return QStringLiteral("O valor não pode passar do que foi recebido.");
    return std::nullopt;
}

RefundDialog::RefundDialog(QWidget* context, QString chargeId, qint64 refundableCents, const QString& patientName)
    : AppFormDialog(context, QStringLiteral("Estornar cobrança"))
    , m_chargeId(std::move(chargeId))
    , m_refundable(refundableCents)
    , m_amount(new QLineEdit)
    , m_reason(new QLineEdit)
{
    setObjectName(QStringLiteral("refundDialog"));
    fields()->addFullWidthField(mutedPaymentText(QStringLiteral("O valor volta para ")
            + (patientName.isEmpty() ? QStringLiteral("o paciente") : patientName)
            + QStringLiteral(" pelo mesmo meio de pagamento e sai do saldo da clínica. No cartão, pode levar até 10 "
                             "dias úteis para aparecer na fatura dele. A tarifa da cobrança não é devolvida pelo "
                             "provedor."),
        13, this));
    m_partial = new AppSwitchRow(QStringLiteral("Estorno parcial"), fullRefundLine(m_refundable), nullptr);
    m_partial->setObjectName(QStringLiteral("refundPartial"));
    fields()->addFullWidthField(m_partial);
    m_amount->setObjectName(QStringLiteral("refundAmount"));
    // The kit's money field, typed as cents.
    installInputFormatter(m_amount, AppMasks::currency());
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amountFrame = new AppFieldFrame(QStringLiteral("Valor a estornar (R$)"), m_amount);
    m_amountFrame->setValidator([this]() { return refundAmountError(m_amount->text(), m_refundable); });
    fields()->addField(m_amountFrame);
    m_reason->setObjectName(QStringLiteral("refundReason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex.: procedimento cancelado"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo (opcional)"), m_reason));
    connect(m_partial->toggle(), &QAbstractButton::toggled, this, &RefundDialog::showPartial);
    showPartial(false);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* refund = makeFilledButton(QStringLiteral("Estornar"));
    refund->setObjectName(QStringLiteral("refundSubmit"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(refund, &QPushButton::clicked, this, &RefundDialog::submit);
    setActions({ cancel, refund });
    m_save = new SaveAction(this, refund, QStringLiteral("Erro"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Não foi possível estornar.")); });
    m_save->lockWhileSaving({ cancel, m_partial->toggle(), m_amount, m_reason });
}

std::shared_ptr<const bool> RefundDialog::answerLost() const { return m_save->answerLost(); }

void RefundDialog::showPartial(bool partial)
{
    m_partial->setSubtitle(partial ? QStringLiteral("Informe quanto devolver.") : fullRefundLine(m_refundable));
    m_amountFrame->setVisible(partial);
    if (!partial)
        m_amountFrame->setErrorText({});
}

void RefundDialog::submit()
{
    if (m_save->isSaving())
        return;
    const bool partial = m_partial->toggle()->isChecked();
    if (partial && !m_amountFrame->validate())
        return;
    const std::optional<qint64> amount = partial ? parseRefundCents(m_amount->text()) : std::nullopt;
    const QString reason = m_reason->text().trimmed();
    const std::optional<QString> description = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
    m_save->run([id = m_chargeId, amount, description]() -> QCoro::Task<> {
        co_await readProvider(patientChargeApiProvider).refundPatientCharge(id, amount, description);
    });
}

QCoro::Task<FormDialogEnd> showRefundDialog(
    QWidget* context, QString chargeId, qint64 refundableCents, QString patientName)
{
    auto* dialog = new RefundDialog(context, std::move(chargeId), refundableCents, patientName);
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, "refund", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    co_return end;
}

} // namespace oravela

#include "moc_refund_dialog.cpp"
