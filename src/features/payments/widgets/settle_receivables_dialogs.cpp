/*
 * Asks how card receivables landed, as a plain receipt or as an anticipation, and sends the answer
 * through a function given by the caller. Each ask function builds its dialog, waits for it to
 * close and returns what the save left in a shared reply. The reply is filled only after the send
 * has succeeded, so a cancelled dialog gives an empty result. The choices sit in SettleDialog,
 * where the field handlers write them and the confirm button reads them.
 */
#include "features/payments/widgets/settle_receivables_dialogs.h"

#include "core/diagnostics/error_message.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/models/card_receivable_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

// The dialog's choices live with it and are read as it closes or sends.
class SettleDialog : public AppFormDialog
{
public:
    SettleDialog(QWidget* context, const QString& title)
        : AppFormDialog(context, title, FormDialogSizing { 760, 1100 })
    {
    }
    // Both the starting value of the day field and its upper limit, so it must not be changed
    // before landedDayField has run.
    QDate day = financialToday();
    std::optional<QString> accountId;
    // Set by the anticipation dialog alone; it stays null in the other one.
    QLineEdit* landed = nullptr;
};

// A day field that keeps its day when cleared. Money lands on a day already passed: from the first year the
// machines' receivables are kept to today, never tomorrow.
AppDateField* landedDayField(SettleDialog* dialog)
{
    auto* field = new AppDateField(QStringLiteral("Dia em que caiu"));
    field->setObjectName(QStringLiteral("landedDay"));
    field->setHint(QStringLiteral("Não definida"));
    field->setLimits(QDate(2020, 1, 1), dialog->day);
    field->setValue(dialog->day);
    // Clearing the field writes the kept day back. Should that raise the signal again, it comes
    // with a valid day and merely stores the same value, so the two can't chase each other.
    QObject::connect(field, &AppDateField::valueChanged, dialog, [field, dialog](QDate picked) {
        if (picked.isValid())
            dialog->day = picked;
        else
            field->setValue(dialog->day);
    });
    return field;
}

QLabel* settleLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

AppSelectField* addAccountField(SettleDialog* dialog, const JsonList& accounts)
{
    auto* account = new AppSelectField(QStringLiteral("Conta em que caiu (opcional)"));
    account->setObjectName(QStringLiteral("landedAccount"));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não informar") } };
    for (const QJsonObject& row : accounts) {
        const QString name = readText(row, u"name");
        options.append(
            { jsonIdAsString(row.value(u"id")).value_or(QString()), name.isEmpty() ? QStringLiteral("—") : name });
    }
    account->setOptions(options);
    QObject::connect(account, &AppSelectField::valueChanged, dialog, [dialog](const QVariant& value) {
        // The first option carries a null value, which stands for "no account given".
        dialog->accountId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    dialog->fields()->addFullWidthField(account);
    return account;
}

// Where the dialog's save leaves the service's answer for its caller.
using SettleReply = std::shared_ptr<std::optional<QJsonObject>>;

// The arguments are taken by value, so the coroutine owns them while it is suspended. If the send
// throws, the assignment is never reached and the reply stays empty.
QCoro::Task<> storeAnticipation(SendAnticipation send, AnticipationResult result, SettleReply reply)
{
    auto sending = send(std::move(result));
    auto awaitedReply = co_await std::move(sending);
    *reply = std::move(awaitedReply);
}

// Same pattern as storeAnticipation, with the day as the only thing sent.
QCoro::Task<> storeReceived(SendReceived send, QDate day, SettleReply reply)
{
    auto sending = send(day);
    auto awaitedReply = co_await std::move(sending);
    *reply = std::move(awaitedReply);
}

// Builds the dialog without opening it; askReceivedDay does that. Cancel closes it without
// touching the reply.
SettleDialog* receivedDialog(QWidget* context, int count, qint64 netCents, SendReceived send, SettleReply reply)
{
    auto* dialog = new SettleDialog(context, QStringLiteral("Marcar como recebido"));
    dialog->setObjectName(QStringLiteral("markReceivedDialog"));
    dialog->fields()->addFullWidthField(settleLine(receivedLine(count, netCents)));
    AppDateField* day = landedDayField(dialog);
    dialog->fields()->addFullWidthField(day);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Marcar como recebido"));
    confirm->setObjectName(QStringLiteral("markReceivedConfirm"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    dialog->setActions({ cancel, confirm });
    auto* save = new SaveAction(dialog, confirm, QStringLiteral("Não foi possível registrar"));
    save->lockWhileSaving({ cancel, day });
    save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível registrar."));
    });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, save, send, reply] {
        // A click that arrives while a save is under way must not send the same receipt twice.
        if (save->isSaving())
            return;
        // Copied at the click, so the day sent is the one shown at that moment.
        const QDate landed = dialog->day;
        // The lambda copies `send` and `reply` instead of moving them, so the button can start
        // another save after a failed one.
        save->run([send, landed, reply] { return storeReceived(send, landed, reply); });
    });
    return dialog;
}

SettleDialog* anticipationDialog(
    QWidget* context, int count, qint64 netCents, const JsonList& accounts, SendAnticipation send, SettleReply reply)
{
    auto* dialog = new SettleDialog(context, QStringLiteral("Antecipar repasses"));
    dialog->setObjectName(QStringLiteral("anticipationDialog"));
    dialog->fields()->addFullWidthField(settleLine(anticipationLine(count, netCents)));
    dialog->landed = new QLineEdit;
    dialog->landed->setObjectName(QStringLiteral("landedAmount"));
    dialog->landed->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(dialog->landed, AppMasks::currency());
    // Starts from the full net amount, so the user only types when less has landed.
    setMaskedText(dialog->landed, formatCents(netCents));
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Quanto caiu na conta"), dialog->landed));
    AppDateField* day = landedDayField(dialog);
    dialog->fields()->addFullWidthField(day);
    // With no accounts to offer the question is left out, and accountId stays empty.
    AppSelectField* account = accounts.isEmpty() ? nullptr : addAccountField(dialog, accounts);
    auto* fee = new QLabel;
    fee->setObjectName(QStringLiteral("anticipationFee"));
    fee->setProperty("textRole", QStringLiteral("subtitle"));
    dialog->fields()->addFullWidthField(fee);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Registrar antecipação"));
    confirm->setObjectName(QStringLiteral("anticipationConfirm"));
    // Derives the fee line and the confirm button from the typed text, so the two can't disagree.
    // Empty or unreadable text counts as 0.
    const auto follow = [dialog, fee, confirm, netCents] {
        const qint64 landed = AppMasks::parseCurrencyCents(dialog->landed->text()).value_or(0);
        fee->setText(anticipationFeeLine(netCents, landed));
        confirm->setEnabled(anticipationAllowed(netCents, landed));
    };
    QObject::connect(dialog->landed, &QLineEdit::textChanged, dialog, follow);
    // The amount was filled in before the connection was made, so the first state has to be worked
    // out by hand.
    follow();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    dialog->setActions({ cancel, confirm });
    auto* save = new SaveAction(dialog, confirm, QStringLiteral("Não foi possível registrar"));
    save->lockWhileSaving({ cancel, dialog->landed, day });
    // The account field may not exist, so it is locked in a call of its own.
    if (account)
        save->lockWhileSaving({ account });
    save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível registrar."));
    });
    // The save gives the button back enabled; the amount typed still decides.
    QObject::connect(save, &SaveAction::savingChanged, dialog, [follow](bool saving) {
        if (!saving)
            follow();
    });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, save, send, reply] {
        if (save->isSaving())
            return;
        // Parses the text just as `follow` does, so the amount sent is the one that was judged.
        // The values are gathered here and not inside the save, which may run on after the click.
        const AnticipationResult result { AppMasks::parseCurrencyCents(dialog->landed->text()).value_or(0), dialog->day,
            dialog->accountId };
        save->run([send, result, reply] { return storeAnticipation(send, result, reply); });
    });
    return dialog;
}

} // namespace

// The reply is shared between this coroutine and the dialog's save. It is read after the await,
// while the dialog itself is no longer touched.
QCoro::Task<std::optional<QJsonObject>> askReceivedDay(QWidget* context, int count, qint64 netCents, SendReceived send)
{
    auto reply = std::make_shared<std::optional<QJsonObject>>();
    SettleDialog* dialog = receivedDialog(context, count, netCents, std::move(send), reply);
    auto running = runAppDialog(dialog, QStringLiteral("mark_receivables_received"));
    co_await std::move(running);
    co_return *reply;
}

// Takes the accounts by value, so the coroutine has its own list however long the caller's lives.
// The result follows the same path as in askReceivedDay.
QCoro::Task<std::optional<QJsonObject>> askAnticipation(
    QWidget* context, int count, qint64 netCents, JsonList accounts, SendAnticipation send)
{
    auto reply = std::make_shared<std::optional<QJsonObject>>();
    SettleDialog* dialog = anticipationDialog(context, count, netCents, accounts, std::move(send), reply);
    auto running = runAppDialog(dialog, QStringLiteral("anticipate_receivables"));
    co_await std::move(running);
    co_return *reply;
}

} // namespace oravela
