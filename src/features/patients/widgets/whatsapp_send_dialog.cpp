/*
 * Asks for a phone number and a message before a WhatsApp conversation is opened. ask() runs the
 * dialog and turns its closing value into an Answer; submit() supplies that value as a list of two
 * strings, message first and phone second, and both sides must keep that order. canSubmit() is the
 * one rule for a valid form, used for the button's state and again on submitting.
 */
#include "features/patients/widgets/whatsapp_send_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

WhatsAppSendDialog::WhatsAppSendDialog(
    QWidget* context, const std::optional<QString>& phoneDigits, const QString& message)
    : AppDialog(dialogParentFor(context))
{
    const QString title = QStringLiteral("Abrir conversa no WhatsApp");
    setObjectName(QStringLiteral("whatsAppSendDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title, this));

    m_phone = new QLineEdit;
    m_phone->setObjectName(QStringLiteral("whatsAppSendPhone"));
    m_phone->setPlaceholderText(QStringLiteral("(11) 99999-9999"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->addAction(themedIcon(u"smartphone", appColors().inkMuted), QLineEdit::LeadingPosition);
    installInputFormatter(m_phone, AppMasks::phone());
    if (phoneDigits)
        m_phone->setText(*phoneDigits);
    column->addWidget(new AppFieldFrame(QStringLiteral("Telefone"), m_phone, this));

    m_message = new QPlainTextEdit;
    m_message->setObjectName(QStringLiteral("whatsAppSendMessage"));
    // Tab moves on to the next control instead of typing a tab character, so the buttons can be
    // reached from the keyboard.
    m_message->setTabChangesFocus(true);
    // The message carries the link, one long word: it breaks anywhere rather than scrolling sideways.
    m_message->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_message->setPlainText(message);
    column->addWidget(new AppFieldFrame(QStringLiteral("Mensagem"), m_message, this));
    // Its height counts the style sheet's padding, which the field has only once polished.
    m_message->ensurePolished();
    keepTextAreaLines(m_message, 2, 4);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    m_submit = makeFilledButton(QStringLiteral("Abrir conversa"), this);
    setStyleProperty(m_submit, "tone", QStringLiteral("whatsapp"));
    m_submit->setIcon(themedIcon(u"chat", Qt::white));
    connect(cancel, &QPushButton::clicked, this, &WhatsAppSendDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &WhatsAppSendDialog::submit);
    // Both fields feed the same check, since either one can make the form valid or invalid.
    const auto refresh = [this] { m_submit->setEnabled(canSubmit()); };
    connect(m_phone, &QLineEdit::textChanged, this, refresh);
    connect(m_message, &QPlainTextEdit::textChanged, this, refresh);
    // The fields were filled before the connections existed, so their first texts triggered
    // nothing. This call sets the button's starting state: disabled when no phone was given, for
    // instance.
    refresh();
    column->addWidget(new DialogActions({ cancel, m_submit }, this));
    // A zero timer fires only when control returns to the event loop, after this constructor has
    // finished. With the field as its context, it is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_phone, [phone = m_phone] { phone->setFocus(Qt::OtherFocusReason); });
}

bool WhatsAppSendDialog::canSubmit() const
{
    // The phone is counted without its mask: (11) 99999-9999 leaves 11 characters and (11)
    // 9999-9999 leaves 10, both accepted, while 9 are refused. A message of spaces alone counts as
    // empty.
    return AppMasks::strip(m_phone->text()).size() >= 10 && !m_message->toPlainText().trimmed().isEmpty();
}

void WhatsAppSendDialog::submit()
{
    // Repeats the check so that the rule holds however submit() is reached, not just through the
    // enabled button.
    if (!canSubmit())
        return;
    // The message goes out trimmed, but the phone keeps its mask; a caller that needs bare digits
    // has to strip it.
    closeWith(QStringList { m_message->toPlainText().trimmed(), m_phone->text() });
}

QCoro::Task<std::optional<WhatsAppSendDialog::Answer>> WhatsAppSendDialog::ask(
    QWidget* context, std::optional<QString> phoneDigits, QString message)
{
    auto task = runAppDialog(new WhatsAppSendDialog(context, phoneDigits, message), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    // A dialog closed without a value becomes an empty list. Whatever does not hold exactly two
    // strings then counts as no answer, which also keeps the two at() calls within range.
    const QStringList parts = closed ? closed->toStringList() : QStringList();
    if (parts.size() != 2)
        co_return std::nullopt;
    co_return Answer { parts.at(0), parts.at(1) };
}

} // namespace oravela

#include "moc_whatsapp_send_dialog.cpp"
