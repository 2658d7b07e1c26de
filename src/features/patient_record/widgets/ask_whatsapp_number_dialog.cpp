/*
 * Asks for a phone number in a modal-style form and hands it back through a coroutine. `show`
 * builds the dialog, runs it under `dialogKey` and waits for it to close. Meanwhile each edit of
 * the field re-evaluates `canSubmit`, which decides whether the continue button can be clicked.
 * The result is the stripped text, not the masked text on screen, and nothing is saved here.
 */
#include "features/patient_record/widgets/ask_whatsapp_number_dialog.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

AskWhatsappNumberDialog::AskWhatsappNumberDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    const QString title = QStringLiteral("Número de WhatsApp");
    setObjectName(QStringLiteral("askWhatsappNumberDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title, this));
    auto* note = new QLabel(
        QStringLiteral("O paciente não tem telefone no cadastro. Informe o número — ele será salvo na ficha."), this);
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPixelSize(12);
    note->setFont(small);
    column->addWidget(note);
    column->addWidget(new QLabel(QStringLiteral("Telefone"), this));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("askWhatsappNumberPhone"));
    m_phone->setPlaceholderText(QStringLiteral("(11) 99999-9999"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->addAction(themedIcon(u"call", appColors().inkMuted), QLineEdit::LeadingPosition);
    installInputFormatter(m_phone, AppMasks::phone());
    column->addWidget(m_phone);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    m_continue = makeFilledButton(QStringLiteral("Continuar"), this);
    // The field starts empty and `textChanged` has not fired yet, so the initial state is set by
    // hand.
    m_continue->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, &AskWhatsappNumberDialog::reject);
    // The length is checked again on click, so closing with a number never rests on the button's
    // enabled state alone.
    connect(m_continue, &QPushButton::clicked, this, [this] {
        if (canSubmit())
            closeWith(AppMasks::strip(m_phone->text()));
    });
    connect(m_phone, &QLineEdit::textChanged, this, [this] { m_continue->setEnabled(canSubmit()); });
    column->addWidget(new DialogActions({ cancel, m_continue }, this));
    m_phone->setFocus();
}

// Counts what is left once the mask is stripped: "(11) 9999-9999" gives 10 and passes, "(11)
// 9999-999" gives 9 and does not.
bool AskWhatsappNumberDialog::canSubmit() const { return AppMasks::strip(m_phone->text()).size() >= 10; }

QCoro::Task<std::optional<QString>> AskWhatsappNumberDialog::show(QWidget* context)
{
    auto task = runAppDialog(new AskWhatsappNumberDialog(context), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    // A dialog closed without a value, or with an invalid one, gives the caller nullopt.
    if (!closed || !closed->isValid())
        co_return std::nullopt;
    co_return closed->toString();
}

} // namespace oravela

#include "moc_ask_whatsapp_number_dialog.cpp"
