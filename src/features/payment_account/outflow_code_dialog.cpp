/*
 * Sends an outflow and, as long as the service asks for a code, asks the user for it and sends
 * again. `withOutflowCode` starts from the attempt's confirmation, opens the dialog on such a
 * refusal, stores the typed code with `confirmWith` and loops. The attempt lives across runs, so a
 * retry after a lost answer can repeat both code and keys; for that, `sendFor` must name the
 * outflow before each run. The dialog itself sends nothing.
 */
#include "features/payment_account/outflow_code_dialog.h"

#include "core/api/request_failure.h"
#include "core/theme/app_colors.h"
#include "core/utils/character_filter.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/payment_account/models/outflow_code_request.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int outflowCodeLength = 6;

// The range test accepts ASCII digits only, where a Unicode digit test would let other scripts'
// digits through.
std::shared_ptr<InputFormatter> outflowCodeFormatter()
{
    return std::make_shared<CharacterFilter>(CharacterFilter::Options {
        .accepts = [](QChar c) { return c >= u'0' && c <= u'9'; },
        .maxLength = outflowCodeLength,
        .upperCase = false,
        .cutOverflow = true,
    });
}

} // namespace

void OutflowAttempt::confirmWith(QJsonObject confirmation)
{
    m_confirmation = std::move(confirmation);
    // The body now differs from the one the old keys went with, so it needs keys of its own.
    m_writes.renew();
}

void OutflowAttempt::reset()
{
    m_confirmation = {};
    m_writes.renew();
}

void OutflowAttempt::sendFor(const QJsonObject& outflow)
{
    // Compared with the last outflow sent, not the last one typed: 100 edited to 200 and back
    // before sending still matches, while sending 200 drops the code and keys. `reset` leaves
    // `m_outflow` alone, so this comparison still works after it.
    if (outflow != m_outflow)
        reset();
    m_outflow = outflow;
}

QCoro::Task<std::optional<QJsonObject>> withOutflowCode(
    QWidget* context, OutflowCall call, QPointer<OutflowAttempt> attempt)
{
    // The widget and the attempt can both be destroyed while this coroutine is suspended, hence
    // the guarded pointers and the new test after each wait.
    const QPointer<QWidget> caller(context);
    QJsonObject confirmation = attempt ? attempt->confirmation() : QJsonObject();
    for (;;) {
        std::optional<QCoro::Task<QJsonObject>> sending;
        {
            // The keys are drawn as the request leaves, so the guard only needs to live for the call.
            std::optional<WriteActionGuard> keys;
            if (attempt)
                keys.emplace(attempt->writes());
            // The optional lets the task outlive this block, so the answer is awaited after the
            // guard is gone.
            sending.emplace(call(confirmation));
        }
        std::exception_ptr failure;
        try {
            QJsonObject answer = co_await std::move(*sending);
            // The outflow is settled: sending the same values again must count as a new one, with
            // new keys.
            if (attempt)
                attempt->reset();
            co_return answer;
        } catch (...) {
            // C++ forbids `co_await` inside a handler, so the failure is carried out of it before
            // the dialog is awaited.
            failure = std::current_exception();
        }
        const std::optional<OutflowCodeRequest> request = outflowCodeRequestOf(failure);
        if (!request || !caller) {
            // Only an answer of the service settles the outflow; without one it may still have gone through,
            // and the next try must be the same request.
            if (attempt && failureStatus(failure) != 0)
                attempt->reset();
            std::rethrow_exception(failure);
        }
        const QString prompt = request->message.value_or(QStringLiteral("Digite o código."));
        auto asking = OutflowCodeDialog::show(caller, prompt, request->codeRejected);
        const std::optional<QString> code = co_await std::move(asking);
        if (!code || !caller) {
            // The refusal was an answer, so nothing is pending and the next try starts without a
            // code.
            if (attempt)
                attempt->reset();
            co_return std::nullopt;
        }
        // Replaced whole on each round, because a later refusal may bring another confirmation id.
        confirmation = QJsonObject { { QStringLiteral("confirmation_id"), request->confirmationId },
            { QStringLiteral("confirmation_code"), *code } };
        if (attempt)
            attempt->confirmWith(confirmation);
    }
}

OutflowCodeDialog::OutflowCodeDialog(QWidget* context, const QString& prompt, bool codeRejected)
    : AppFormDialog(context, QStringLiteral("Confirme com o código"), FormDialogSizing { .requestedWidth = 400 })
{
    setObjectName(QStringLiteral("outflowCodeDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_prompt = chargeText(prompt, 13, codeRejected ? ChargeTextLook::plain : ChargeTextLook::muted, content);
    m_prompt->setObjectName(QStringLiteral("outflowCodePrompt"));
    if (codeRejected)
        m_prompt->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    column->addWidget(m_prompt);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("outflowCodeField"));
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    // The size is the style sheet's (it overrides a font's); the spacing is not a style-sheet property.
    QFont large = m_code->font();
    large.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(large);
    installInputFormatter(m_code, outflowCodeFormatter());
    column->addWidget(new AppFieldFrame(QStringLiteral("Código de 6 dígitos"), m_code, content));
    fields()->addFullWidthField(content);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &AppDialog::reject);
    m_confirm = makeFilledButton(QStringLiteral("Confirmar"));
    m_confirm->setObjectName(QStringLiteral("outflowCodeConfirm"));
    connect(m_confirm, &QPushButton::clicked, this, &OutflowCodeDialog::submit);
    setActions({ cancel, m_confirm });
    connect(m_code, &QLineEdit::textChanged, this, [this] { m_confirm->setEnabled(complete()); });
    connect(m_code, &QLineEdit::returnPressed, this, &OutflowCodeDialog::submit);
    // The field starts empty and `textChanged` has not fired yet, so the first state is set by
    // hand.
    m_confirm->setEnabled(false);
    // Return already reaches `submit` through the field, so the button need not take that key as
    // well.
    m_confirm->setAutoDefault(false);
}

void OutflowCodeDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    m_code->setFocus(Qt::OtherFocusReason);
}

bool OutflowCodeDialog::complete() const { return m_code->text().size() == outflowCodeLength; }

void OutflowCodeDialog::submit()
{
    // Return gets here even while the button is disabled, so the length is checked again.
    if (complete())
        closeWith(m_code->text());
}

QCoro::Task<std::optional<QString>> OutflowCodeDialog::show(QWidget* context, QString prompt, bool codeRejected)
{
    auto* dialog = new OutflowCodeDialog(context, prompt, codeRejected);
    auto running = runAppDialog(dialog, outflowCodeDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // The dialog only ever closes with six digits; anything else is no code.
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_outflow_code_dialog.cpp"
