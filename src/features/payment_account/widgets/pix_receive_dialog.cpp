/*
 * Builds a dialog that lists Pix keys and static QR codes and creates or removes them through
 * paymentAccountApiProvider. load() fills the lists and flags from one answer; render() then shows
 * the spinner, the failure panel or the content, and rebuilds the cards from those members. The
 * create and delete coroutines test m_busy, ask for confirmation where something is removed, and
 * hand a send function to change(), which holds m_busy, tells the result and ends with a render.
 * The dialog may be destroyed while a coroutine waits, so a QPointer to it is tested after a
 * co_await before members are touched.
 */
#include "features/payment_account/widgets/pix_receive_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/pix_receiving_rules.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_parts.h"
#include "features/payments/asaas_seal.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// The service's own words win; the fallback is used when the answer has no message text.
QString pixAnswerMessage(const QJsonObject& answer, const QString& fallback)
{
    const QString message = readText(answer, u"message");
    return message.isEmpty() ? fallback : message;
}

// The image the service drew of the code; none when its bytes are no image.
std::optional<QPixmap> pixQrPixmap(const QJsonObject& code, int size, qreal ratio)
{
    // No format is named, so QImage finds it from the bytes themselves. Missing bytes and
    // undecodable ones end the same way, with no picture.
    const std::optional<QByteArray> bytes = pixQrImageBytes(code);
    QImage image;
    if (!bytes || !image.loadFromData(*bytes))
        return std::nullopt;
    // Scaled to physical pixels and then marked with the ratio, so the code stays sharp on dense
    // screens: size 92 at ratio 1.5 gives 138 pixels that still take 92 in the layout.
    QPixmap pixmap
        = QPixmap::fromImage(image.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// What a QR code sends, as the name of its creation: the same code asked again is the same request.
QString pixQrAttempt(const StaticPixQrCode& code)
{
    // A code for key abc with description "sala", 1500 cents and many payments becomes
    // "qr:create:abc|sala|1500|1"; without a value the third part is empty. All four texts go into
    // one arg() call, which replaces the markers in a single pass, so a description containing
    // "%3" is not itself filled in.
    return QStringLiteral("qr:create:%1|%2|%3|%4")
        .arg(code.addressKey, code.description.value_or(QString()),
            code.valueCents ? QString::number(*code.valueCents) : QString(),
            code.allowsMultiplePayments ? QStringLiteral("1") : QStringLiteral("0"));
}

QFrame* pixCardBox(const QString& name, QWidget* parent)
{
    // The box gets a vertical column as its layout. keyCard() casts box->layout() to QVBoxLayout,
    // so another kind of layout here would break that cast.
    QFrame* box = chargeBox(name, 10, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    return box;
}

QWidget* pixButtonRow(QWidget* parent)
{
    // The layout is installed on the row by passing it as parent; callers add their buttons
    // through row->layout().
    auto* row = new QWidget(parent);
    new FlowLayout(row, 4, 4);
    return row;
}

} // namespace

// Stacks three panels in one column, the spinner, the failure and the content, and leaves it to
// render() to show one of them. Every widget that render() touches must exist before the first
// render() at the end, as the header gives these pointers no starting value.
PixReceiveDialog::PixReceiveDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Receber Pix"), FormDialogSizing { .requestedWidth = 620 })
{
    setObjectName(QStringLiteral("pixReceiveDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_spinner = new QWidget(content);
    auto* centre = new QVBoxLayout(m_spinner);
    centre->setContentsMargins(0, 24, 0, 24);
    centre->addWidget(new BusySpinner(28, appColors().sage600, m_spinner), 0, Qt::AlignCenter);
    column->addWidget(m_spinner);

    m_failure = new QWidget(content);
    auto* failure = new QVBoxLayout(m_failure);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(10);
    m_failureText = chargeText({}, 13, ChargeTextLook::plain, m_failure);
    m_failureText->setObjectName(QStringLiteral("pixReceiveError"));
    failure->addWidget(m_failureText);
    QPushButton* retry = moneyDialogTonalButton(QStringLiteral("Tentar de novo"), QStringLiteral("refresh"), m_failure);
    // Loading again clears the error first, so the failure panel gives way to the spinner as soon
    // as the task starts.
    connect(retry, &QPushButton::clicked, this, [this] { run(load()); });
    failure->addWidget(retry, 0, Qt::AlignLeft);
    column->addWidget(m_failure);

    m_content = new QWidget(content);
    auto* shown = new QVBoxLayout(m_content);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setSpacing(12);
    shown->addWidget(
        chargeText(QStringLiteral("O Pix cai direto no saldo da clínica no Asaas. A chave é aleatória e não "
                                  "expõe CPF, CNPJ, telefone ou e-mail."),
            13, ChargeTextLook::muted, m_content));
    // The holders are layouts that stay for the dialog's life; renderKeys() and renderQrCodes()
    // replace the one widget inside each. That keeps the cards in their place above and below the
    // form.
    m_keysHolder = new QVBoxLayout;
    m_keysHolder->setContentsMargins(0, 0, 0, 0);
    m_keysHolder->setSpacing(8);
    shown->addLayout(m_keysHolder);
    m_qrForm = buildQrForm(m_content);
    shown->addWidget(m_qrForm);
    m_codesHolder = new QVBoxLayout;
    m_codesHolder->setContentsMargins(0, 0, 0, 0);
    shown->addLayout(m_codesHolder);
    shown->addWidget(new AsaasSeal(m_content), 0, Qt::AlignLeft);
    column->addWidget(m_content);
    fields()->addFullWidthField(content);

    m_close = makeTextButton(QStringLiteral("Fechar"));
    connect(m_close, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    setActions({ m_close });
    // A key or a code on its way is not left behind unseen.
    setLeaveGuard([this] { return !m_busy; }, {});
    // m_loading starts true, so this first pass shows the spinner and skips the cards, whose data
    // has not arrived yet.
    render();
    run(load());
}

PixReceiveDialog::~PixReceiveDialog() = default;

// Creates the fields once and keeps pointers to them. The form is hidden or shown by renderKeys()
// but not rebuilt, which is why typed text survives a reload and the renders around a failed
// change.
QWidget* PixReceiveDialog::buildQrForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    form->setObjectName(QStringLiteral("pixQrForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    column->addWidget(chargeText(QStringLiteral("Criar QR estático"), 15, ChargeTextLook::semiBold, form));
    column->addWidget(
        chargeText(QStringLiteral("Sem valor, quem paga escolhe quanto enviar. Você também pode fixar um valor."), 12,
            ChargeTextLook::muted, form));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("pixQrDescription"));
    m_description->setPlaceholderText(QStringLiteral("Ex.: recepção, campanha ou procedimento"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Descrição"), m_description, form));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("pixQrValue"));
    m_value->setPlaceholderText(QStringLiteral("R$ 0,00"));
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The text is held in currency form while it is typed; createQrCode() turns it back into cents
    // with pixQrFixedValueCents().
    installInputFormatter(m_value, AppMasks::currency());
    m_valueFrame = new AppFieldFrame(QStringLiteral("Valor fixo (opcional)"), m_value, form);
    column->addWidget(m_valueFrame);
    m_multiple = new AppSwitchRow(QStringLiteral("Aceitar mais de um pagamento"),
        QStringLiteral("Desative para um QR que só pode ser pago uma vez."), form);
    m_multiple->setObjectName(QStringLiteral("pixQrMultiple"));
    // Many payments are accepted unless switched off. A created code clears the two text fields
    // but leaves this switch as the user set it.
    m_multiple->toggle()->setChecked(true);
    column->addWidget(m_multiple);
    m_generate = moneyDialogTonalButton(QStringLiteral("Gerar QR Pix"), QStringLiteral("qr_code"), form);
    m_generate->setObjectName(QStringLiteral("pixQrGenerate"));
    connect(m_generate, &QPushButton::clicked, this, [this] { run(createQrCode()); });
    column->addWidget(m_generate, 0, Qt::AlignLeft);
    return form;
}

// Starts a coroutine from a plain slot or the constructor. The callback is empty because the
// coroutines passed here do their own error handling and screen updates.
void PixReceiveDialog::run(QCoro::Task<> task)
{
    whileAlive(this, std::move(task), [] {});
}

// Rendering is part of the change of state: the card buttons take their enabled state from m_busy
// only when they are built, so they must be built again each time it flips.
void PixReceiveDialog::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

// Fetches keys, codes and flags in one request and replaces what is held. When the request fails
// the old lists stay in their members, but the content is hidden behind the error until a load
// succeeds.
QCoro::Task<> PixReceiveDialog::load()
{
    const QPointer<PixReceiveDialog> self(this);
    m_loading = true;
    m_error.clear();
    render();
    auto asking = readProvider(paymentAccountApiProvider).getPixReceiving();
    // The exception is kept and handled after the catch block, so a single test of self covers
    // both the answer and the failure.
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        auto awaitedAnswer = co_await std::move(asking);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        failure = std::current_exception();
    }
    // The dialog may have gone during the wait; from here on members are used, so nothing may come
    // before this test.
    if (!self)
        co_return;
    if (failure) {
        m_error = messageFromError(failure, QStringLiteral("Não foi possível carregar a chave Pix."));
    } else {
        m_keys = readList(answer, u"keys");
        m_qrCodes = readList(answer, u"static_qr_codes");
        // Compared with a JSON true, so a missing field, null or the text "true" does not allow
        // managing.
        m_canManage = answer.value(u"can_manage") == QJsonValue(true);
        m_pricesHidden = answer.value(u"prices_hidden") == QJsonValue(true);
    }
    m_loading = false;
    render();
}

// Runs one write from start to finish: busy on, send, tell the result, reload where needed, busy
// off. The parameters are taken by value because the coroutine uses them after it has been
// suspended; the lambda in send also stays alive in the frame while its request runs.
QCoro::Task<> PixReceiveDialog::change(std::function<QCoro::Task<QJsonObject>()> send, PixChangeTexts texts,
    std::function<void(const QJsonObject&)> onAnswer)
{
    const QPointer<PixReceiveDialog> self(this);
    setBusy(true);
    // An optional lets the task be made inside the guarded block below and awaited outside it.
    std::optional<QCoro::Task<QJsonObject>> request;
    {
        // The guard must be alive when send() is called, since the request is started there. It
        // ends with the block, before the wait, so it does not cover other requests made while
        // this one is pending.
        const WriteActionGuard keys(m_changes.begin(texts.attempt));
        request.emplace(send());
    }
    // A co_await is not allowed inside a catch handler, so the handler only notes the unknown
    // outcome and the reload happens further down.
    bool unknown = false;
    try {
        const QJsonObject answer = co_await std::move(*request);
        if (self) {
            // The callback changes members of the dialog, so it runs only after the test of self.
            // It need not render: the setBusy(false) at the end draws the changed lists.
            if (onAnswer)
                onAnswer(answer);
            AppNotice::info(this, pixAnswerMessage(answer, texts.done));
            // A key changed: what the service holds now is loaded again, still busy.
            if (texts.reload) {
                // load() catches the failure of its own request, so a reload that fails shows the
                // failure panel and is not told as a failure of the change, which did succeed.
                auto reloading = load();
                co_await std::move(reloading);
            }
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            // The record of attempts gets the failure under the same name that begin() was given,
            // so both calls must use texts.attempt unchanged.
            m_changes.failed(texts.attempt, failure);
            unknown = isOutcomeUnknown(failure);
            if (unknown)
                AppNotice::show(this, unconfirmedSaveText(failure), AppNoticeType::warning);
            else
                AppNotice::info(this, messageFromError(failure, texts.fallback));
        }
    }
    // The change may have been made: the lists show what the service holds, the typed fields stay.
    if (self && unknown) {
        // Done while still busy, so the cards drawn by this reload have their write buttons
        // disabled until the last step below.
        auto reloading = load();
        co_await std::move(reloading);
    }
    // Last on each path through success, failure and reload. Without it the close button and the
    // write buttons would stay disabled.
    if (self)
        setBusy(false);
}

// Asks the question and answers false for a refusal, a closed dialog or a change that began
// meanwhile. A caller that goes on to use members needs its own QPointer, as false does not tell
// these cases apart.
QCoro::Task<bool> PixReceiveDialog::confirmed(QString title, QString message)
{
    const QPointer<PixReceiveDialog> self(this);
    const ConfirmOptions question { title, message, QStringLiteral("Confirmar") };
    auto asking = confirmAction(this, question);
    const bool yes = co_await std::move(asking);
    // self is tested first because m_busy is read through the dialog; the short circuit keeps that
    // read from happening once it is gone.
    co_return self&& yes && !m_busy;
}

// Creating a key sends no data, so one fixed attempt name is enough. The answer is not merged by
// hand: the texts ask for a reload, which brings the new key and its status.
QCoro::Task<> PixReceiveDialog::createKey()
{
    if (m_busy)
        co_return;
    const PixChangeTexts texts { QStringLiteral("Chave Pix criada."),
        QStringLiteral("Não foi possível criar a chave Pix."), true, QStringLiteral("key:create") };
    auto changing = change([] { return readProvider(paymentAccountApiProvider).createPixKey(); }, texts, {});
    co_await std::move(changing);
}

// The key is taken by value since the card that held it may be rebuilt while the question is open.
// A key without a usable id does nothing.
QCoro::Task<> PixReceiveDialog::deleteKey(QJsonObject key)
{
    const QPointer<PixReceiveDialog> self(this);
    const std::optional<QString> id = jsonIdAsString(key.value(u"id"));
    if (!id || m_busy)
        co_return;
    auto asking = confirmed(QStringLiteral("Excluir chave Pix?"),
        QStringLiteral("Cobranças e QR Codes que usam esta chave podem parar de funcionar."));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    // The id is part of the attempt name, as in "key:delete:7", so deletions of two keys count as
    // two different changes. Reloading shows what remains afterwards.
    const PixChangeTexts texts { QStringLiteral("Chave Pix excluída."),
        QStringLiteral("Não foi possível excluir a chave Pix."), true, QStringLiteral("key:delete:") + *id };
    auto changing = change([id = *id] { return readProvider(paymentAccountApiProvider).deletePixKey(id); }, texts, {});
    co_await std::move(changing);
}

// Makes a code for the active key from the form. Without an active key, or with one whose text is
// empty, it returns without a notice; renderKeys() hides the form when no key is active.
QCoro::Task<> PixReceiveDialog::createQrCode()
{
    const std::optional<QJsonObject> active = activePixKey(m_keys);
    const QString address = active ? readText(*active, u"key") : QString();
    if (address.isEmpty() || m_busy)
        co_return;
    // With prices hidden the value field is hidden too, so its text is ignored and the code has no
    // fixed value.
    const std::optional<qint64> value = m_pricesHidden ? std::nullopt : pixQrFixedValueCents(m_value->text());
    // No value is allowed and lets the payer choose; a value that is present must be at least one
    // cent. So 0 is refused here before anything is sent, and 1 passes.
    if (value && *value < 1) {
        AppNotice::info(this, QStringLiteral("Informe um valor válido ou deixe o campo vazio."));
        co_return;
    }
    StaticPixQrCode code { address, std::nullopt, value, m_multiple->toggle()->isChecked() };
    // A description of spaces alone is trimmed to nothing and left out, which also gives it the
    // same attempt name as an empty field.
    if (const QString description = m_description->text().trimmed(); !description.isEmpty())
        code.description = description;
    const PixChangeTexts texts { QStringLiteral("QR Pix criado."), QStringLiteral("Não foi possível criar o QR Pix."),
        false, pixQrAttempt(code) };
    auto changing = change([code] { return readProvider(paymentAccountApiProvider).createStaticPixQrCode(code); },
        texts,
        [this](const QJsonObject& answer) {
            const QJsonObject created = readMap(answer, u"qr_code");
            // A code sent again after a lost answer comes back as the one already listed.
            const std::optional<QString> id = jsonIdAsString(created.value(u"id"));
            // The held entry goes before the answer is appended, so an id is not listed twice.
            // With 4, 5, 6 held and 5 answered the list becomes 4, 6, 5, and the cards show 5
            // first.
            if (id)
                m_qrCodes.removeIf([&id](const QJsonObject& held) { return jsonIdAsString(held.value(u"id")) == id; });
            m_qrCodes.append(created);
            // Cleared only once the answer is in. After a failure the text remains, and pressing
            // the button again builds the same attempt name.
            m_description->clear();
            m_value->clear();
        });
    co_await std::move(changing);
}

// Works like deleteKey(), but without a reload on success: the callback drops the code from
// m_qrCodes by its id, and the render at the end of change() removes its card.
QCoro::Task<> PixReceiveDialog::deleteQrCode(QJsonObject code)
{
    const QPointer<PixReceiveDialog> self(this);
    const std::optional<QString> id = jsonIdAsString(code.value(u"id"));
    if (!id || m_busy)
        co_return;
    auto asking = confirmed(
        QStringLiteral("Desativar este QR Pix?"), QStringLiteral("Novos pagamentos com este código serão recusados."));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    const PixChangeTexts texts { QStringLiteral("QR Pix desativado."),
        QStringLiteral("Não foi possível desativar o QR Pix."), false, QStringLiteral("qr:delete:") + *id };
    auto changing
        = change([id = *id] { return readProvider(paymentAccountApiProvider).deleteStaticPixQrCode(id); }, texts,
            [this, id](const QJsonObject&) {
                m_qrCodes.removeIf([&id](const QJsonObject& held) { return jsonIdAsString(held.value(u"id")) == id; });
            });
    co_await std::move(changing);
}

// The notice appears only when the copy reports success, so the user is not told of a copy that
// did not happen.
void PixReceiveDialog::copy(const QString& text, const QString& done)
{
    if (copyToClipboard(text, this))
        AppNotice::info(this, done);
}

// Derives the whole view from the members. Loading hides the other two panels, an error after
// loading shows the failure, and otherwise the cards are rebuilt. The sizing comes last because
// the panels and cards above change the height needed.
void PixReceiveDialog::render()
{
    const bool failed = !m_loading && !m_error.isEmpty();
    m_spinner->setVisible(m_loading);
    m_failure->setVisible(failed);
    m_failureText->setText(m_error);
    m_content->setVisible(!m_loading && !failed);
    m_close->setEnabled(!m_busy);
    if (!m_loading && !failed) {
        renderKeys();
        renderQrCodes();
    }
    updateSizing();
}

// Replaces all key cards and sets the state of the form. Deleting the old holder removes its cards
// and takes it out of the layout, so the new one does not end up beneath it.
void PixReceiveDialog::renderKeys()
{
    delete m_keysShown;
    m_keysShown = new QWidget(m_content);
    auto* column = new QVBoxLayout(m_keysShown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_keys.isEmpty()) {
        QFrame* box = pixCardBox(QStringLiteral("pixNoKey"), m_keysShown);
        box->layout()->addWidget(
            chargeText(QStringLiteral("A clínica ainda não tem uma chave Pix."), 13, ChargeTextLook::plain, box));
        if (m_canManage) {
            QPushButton* create = makeFilledButton(QStringLiteral("Criar chave Pix"), box);
            create->setObjectName(QStringLiteral("pixCreateKey"));
            create->setIcon(themedIcon(u"add", appColors().surface));
            create->setEnabled(!m_busy);
            connect(create, &QPushButton::clicked, this, [this] { run(createKey()); });
            box->layout()->addWidget(create);
            box->layout()->setAlignment(create, Qt::AlignLeft);
        } else {
            box->layout()->addWidget(chargeText(
                QStringLiteral("Peça a um administrador para criar a chave."), 12, ChargeTextLook::muted, box));
        }
        column->addWidget(box);
    }
    for (const QJsonObject& key : std::as_const(m_keys))
        column->addWidget(keyCard(key, m_keysShown));
    m_keysHolder->addWidget(m_keysShown);
    // A new child of a visible widget starts hidden and takes no room in the layout, so it is
    // shown before render() updates the size.
    m_keysShown->show();
    // A code is made for the address of the active key, so permission to manage is not enough to
    // offer the form.
    const bool creates = m_canManage && activePixKey(m_keys).has_value();
    m_qrForm->setVisible(creates);
    m_valueFrame->setVisible(!m_pricesHidden);
    m_multiple->setEnabled(!m_busy);
    m_generate->setEnabled(!m_busy);
}

QWidget* PixReceiveDialog::keyCard(const QJsonObject& key, QWidget* parent)
{
    const QString status = pixKeyStatus(key);
    QFrame* box = pixCardBox(QStringLiteral("pixKeyCard"), parent);
    // Valid because pixCardBox() installs a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    column->addWidget(
        new StatusBadge(pixKeyStatusLabel(status), status == u"ACTIVE" ? BadgeTone::success : BadgeTone::gold, {}, box),
        0, Qt::AlignLeft);
    const QString text = readText(key, u"key");
    if (!text.isEmpty()) {
        QLabel* shown = chargeText(text, 14, ChargeTextLook::semiBold, box);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(shown);
    }
    QWidget* buttons = pixButtonRow(box);
    if (!text.isEmpty()) {
        QPushButton* copyKey = makeTextButton(QStringLiteral("Copiar chave"), buttons);
        connect(
            copyKey, &QPushButton::clicked, this, [this, text] { copy(text, QStringLiteral("Chave Pix copiada.")); });
        buttons->layout()->addWidget(copyKey);
    }
    // The copy button for the open code appears only when the key yields a payload; it does not
    // depend on the status shown above.
    if (const std::optional<QString> payload = pixKeyOpenPayload(key)) {
        QPushButton* copyQr = makeTextButton(QStringLiteral("Copiar QR livre"), buttons);
        connect(copyQr, &QPushButton::clicked, this,
            [this, code = *payload] { copy(code, QStringLiteral("Pix copia e cola copiado.")); });
        buttons->layout()->addWidget(copyQr);
    }
    // Two conditions must hold: the user may manage, and the service marks this key as deletable.
    if (m_canManage && key.value(u"can_be_deleted") == QJsonValue(true)) {
        QPushButton* remove = makeTextButton(QStringLiteral("Excluir chave"), buttons);
        remove->setEnabled(!m_busy);
        connect(remove, &QPushButton::clicked, this, [this, key] { run(deleteKey(key)); });
        buttons->layout()->addWidget(remove);
    }
    column->addWidget(buttons);
    return box;
}

void PixReceiveDialog::renderQrCodes()
{
    delete m_codesShown;
    // Set to null because the return below leaves no new holder; the next render would otherwise
    // delete the same widget twice.
    m_codesShown = nullptr;
    if (m_qrCodes.isEmpty())
        return;
    m_codesShown = new QWidget(m_content);
    auto* column = new QVBoxLayout(m_codesShown);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    column->addWidget(chargeText(QStringLiteral("QR Codes ativos"), 15, ChargeTextLook::semiBold, m_codesShown));
    // The newest first.
    for (auto code = m_qrCodes.crbegin(); code != m_qrCodes.crend(); ++code)
        column->addWidget(qrCard(*code, m_codesShown));
    m_codesHolder->addWidget(m_codesShown);
    m_codesShown->show();
}

// One code with its picture, texts and buttons. Without a usable image the picture is left out and
// the text column takes the full width.
QWidget* PixReceiveDialog::qrCard(const QJsonObject& code, QWidget* parent)
{
    QFrame* box = chargeBox(QStringLiteral("pixQrCard"), 10, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // Uses the dialog's own pixel ratio at the time of this render.
    if (const std::optional<QPixmap> image = pixQrPixmap(code, 92, devicePixelRatioF())) {
        auto* picture = new QLabel(box);
        picture->setObjectName(QStringLiteral("pixQrImage"));
        picture->setPixmap(*image);
        picture->setFixedSize(92, 92);
        picture->setAlignment(Qt::AlignCenter);
        row->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    const QString description = readText(code, u"description");
    column->addWidget(
        chargeText(description.isEmpty() ? QStringLiteral("QR Pix") : description, 14, ChargeTextLook::semiBold, box));
    column->addWidget(chargeText(pixQrValueLine(code, m_pricesHidden), 12, ChargeTextLook::muted, box));
    column->addWidget(chargeText(code.value(u"allows_multiple_payments") == QJsonValue(true)
            ? QStringLiteral("Aceita vários pagamentos")
            : QStringLiteral("Aceita um pagamento"),
        12, ChargeTextLook::muted, box));
    QWidget* buttons = pixButtonRow(box);
    const QString payload = readText(code, u"payload");
    // Copying needs only a payload and stays enabled while busy; switching off below needs the
    // right to manage and an idle dialog.
    if (!payload.isEmpty()) {
        QPushButton* copyCode = makeTextButton(QStringLiteral("Copiar"), buttons);
        connect(copyCode, &QPushButton::clicked, this,
            [this, payload] { copy(payload, QStringLiteral("Pix copia e cola copiado.")); });
        buttons->layout()->addWidget(copyCode);
    }
    if (m_canManage) {
        QPushButton* deactivate = makeTextButton(QStringLiteral("Desativar"), buttons);
        deactivate->setEnabled(!m_busy);
        // The lambda holds its own copy of the code, so it does not depend on the list entry,
        // which a reload may replace.
        connect(deactivate, &QPushButton::clicked, this, [this, code] { run(deleteQrCode(code)); });
        buttons->layout()->addWidget(deactivate);
    }
    column->addWidget(buttons);
    row->addLayout(column, 1);
    return box;
}

// Opens the dialog under its dialogKey and waits for it to finish; the caller gets no result back.
QCoro::Task<> showPixReceiveDialog(QWidget* context)
{
    auto* dialog = new PixReceiveDialog(context);
    auto running = runAppDialog(dialog, PixReceiveDialog::dialogKey);
    co_await std::move(running);
}

} // namespace oravela

#include "moc_pix_receive_dialog.cpp"
