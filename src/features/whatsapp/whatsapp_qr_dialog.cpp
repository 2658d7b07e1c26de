/*
 * Connects one WhatsApp number by showing the code to scan, with everything on screen derived from
 * a few flags (loading, error, connected, expired) that render() reads. The first show or the
 * renew button runs start(), which ends in success, an error, or a code plus two periodic timers
 * driving pollStatus() and refreshQr(). Either of these may find the number connected and then
 * closes the dialog through finishConnected(). Answers arrive after a suspension, so each
 * coroutine checks again that the dialog exists, is open and is still in the window it asked for.
 */
#include "features/whatsapp/whatsapp_qr_dialog.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/whatsapp/models/whatsapp_qr_code.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr std::chrono::seconds qrStatusInterval { 3 };
constexpr std::chrono::seconds qrRenewInterval { 20 };
// The pairing window: the 15th renewal tick ends it.
constexpr int qrWindowSeconds = 300;
constexpr int qrImageSide = 260;

// Plain text matters for the error label: its message can come from a failed request, and markup
// in it must show as typed characters.
QLabel* qrDialogText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

WhatsAppQrDialog::WhatsAppQrDialog(QWidget* context, QString instanceId, const QString& displayName)
    : AppFormDialog(context, QStringLiteral("Conectar — ") + displayName, Sizing { .requestedWidth = 360 })
    , m_instanceId(std::move(instanceId))
{
    setObjectName(QStringLiteral("whatsAppQrDialog"));
    fields()->addFullWidthField(buildBody());
    m_close = makeTextButton(QStringLiteral("Cancelar"), this);
    m_close->setObjectName(QStringLiteral("whatsAppQrClose"));
    // The flag is read at the click, not when the button is made, so the same button answers false
    // before the pairing and true after it.
    connect(m_close, &QPushButton::clicked, this, [this] { closeWith(m_connected); });
    m_renew = makeFilledButton(QStringLiteral("Atualizar QR"), this);
    m_renew->setObjectName(QStringLiteral("whatsAppQrRenew"));
    connect(m_renew, &QPushButton::clicked, this, [this] { start(); });
    setActions({ m_close, m_renew });
    // Needs the body and both buttons to exist already. m_loading starts as true, so the first
    // drawing is the spinner, even before anything was asked.
    render();
}

WhatsAppQrDialog::~WhatsAppQrDialog() = default;

QWidget* WhatsAppQrDialog::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_spinner = new BusySpinner(32, appColors().sage600, body);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_errorLabel = qrDialogText(QString(), body);
    m_errorLabel->setObjectName(QStringLiteral("whatsAppQrError"));
    m_errorLabel->setProperty("textRole", QStringLiteral("danger"));
    column->addWidget(m_errorLabel);

    m_connectedBox = new QWidget(body);
    auto* done = new QVBoxLayout(m_connectedBox);
    done->setContentsMargins(0, 0, 0, 0);
    auto* check = new QLabel(m_connectedBox);
    check->setPixmap(iconPixmap(u"check_circle", appColors().success, 48));
    done->addWidget(check, 0, Qt::AlignCenter);
    done->addWidget(qrDialogText(QStringLiteral("WhatsApp conectado!"), m_connectedBox));
    column->addWidget(m_connectedBox);

    m_pairingBox = new QWidget(body);
    auto* pairing = new QVBoxLayout(m_pairingBox);
    pairing->setContentsMargins(0, 0, 0, 0);
    pairing->setSpacing(12);
    pairing->addWidget(qrDialogText(QStringLiteral("No celular da clínica, abra o WhatsApp › Configurações › "
                                                   "Aparelhos conectados › Conectar um aparelho e aponte a câmera "
                                                   "para o código:"),
        m_pairingBox));
    // Expired and unavailable are separate texts in the same box; render() shows at most one of
    // them.
    m_expiredLabel
        = qrDialogText(QStringLiteral("O QR Code expirou. Toque em Gerar novo QR para tentar de novo."), m_pairingBox);
    m_expiredLabel->setObjectName(QStringLiteral("whatsAppQrExpired"));
    pairing->addWidget(m_expiredLabel);
    m_unavailableLabel = qrDialogText(QStringLiteral("QR Code indisponível. Tente novamente."), m_pairingBox);
    m_unavailableLabel->setObjectName(QStringLiteral("whatsAppQrUnavailable"));
    pairing->addWidget(m_unavailableLabel);
    m_image = new QLabel(m_pairingBox);
    m_image->setTextFormat(Qt::PlainText);
    m_image->setObjectName(QStringLiteral("whatsAppQrImage"));
    m_image->setFixedSize(qrImageSide, qrImageSide);
    m_image->setAlignment(Qt::AlignCenter);
    pairing->addWidget(m_image, 0, Qt::AlignCenter);
    m_waiting = qrDialogText(QStringLiteral("Aguardando conexão… o código se renova sozinho."), m_pairingBox);
    QFont small = m_waiting->font();
    small.setPixelSize(13);
    m_waiting->setFont(small);
    m_waiting->setProperty("textRole", QStringLiteral("muted"));
    pairing->addWidget(m_waiting);
    column->addWidget(m_pairingBox);
    return body;
}

// The pairing starts once the dialog is on screen: a dialog answered in advance asks the service nothing.
void WhatsAppQrDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    // A dialog can be shown again after being hidden; without this flag that would throw away the
    // running window and start another.
    if (m_started)
        return;
    m_started = true;
    start();
}

void WhatsAppQrDialog::done(int result)
{
    // Set before the base class ends the dialog, so that a coroutine resuming from here on sees it
    // and leaves the widgets alone.
    m_closed = true;
    stopTimers();
    AppFormDialog::done(result);
}

void WhatsAppQrDialog::reject() { closeWith(m_connected); }

// Runs for the first pairing and for each press of the renew button. It resets the window's state,
// draws the spinner, then asks for a code.
QCoro::Task<> WhatsAppQrDialog::start()
{
    stopTimers();
    m_loading = true;
    m_error.reset();
    m_expired = false;
    m_qrRefreshCount = 0;
    // Each call keeps its own number. If a second start raises m_window from 1 to 2 while the
    // first still waits, the first answer compares 1 with 2 and is dropped.
    const quint64 window = ++m_window;
    render();
    QPointer<WhatsAppQrDialog> self(this);
    // The request is created inside the guard's scope but awaited outside it, so the guard is gone
    // before the coroutine suspends and other code runs.
    std::optional<QCoro::Task<QJsonObject>> connecting;
    {
        const RequestOwnerGuard owner(this);
        connecting.emplace(readProvider(whatsAppApiProvider).connectWhatsAppInstance(m_instanceId));
    }
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        auto awaitedAnswer = co_await std::move(*connecting);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer has to be tested first: once the dialog is destroyed, reading m_closed or
    // m_window would touch freed memory.
    if (!self || m_closed || window != m_window)
        co_return;
    m_loading = false;
    // Only a JSON true counts as connected. A missing field, the text "true" or the number 1 all
    // fall through to the pairing branch.
    if (failure) {
        m_error = messageFromError(failure, QStringLiteral("Não foi possível iniciar a conexão WhatsApp."));
    } else if (answer.value(u"connected") == QJsonValue(true)) {
        // Already paired: success shows, and nothing needs to be watched.
        m_connected = true;
    } else {
        // An answer without a code still starts the timers: the unavailable text shows until a
        // renewal brings a code that can be drawn.
        m_qrCode = optionalText(answer.value(u"qr_code"));
        showQrImage();
        startTimers();
    }
    render();
}

void WhatsAppQrDialog::startTimers()
{
    AppClock& clock = readProvider(appClockProvider);
    m_statusTimer = clock.start(qrStatusInterval, TimerRepeat::periodic, [this] { pollStatus(); });
    m_qrTimer = clock.start(qrRenewInterval, TimerRepeat::periodic, [this] { refreshQr(); });
}

void WhatsAppQrDialog::stopTimers()
{
    m_statusTimer.reset();
    m_qrTimer.reset();
}

// Reached from a status answer or a renewal. m_connected is set before closing, so the other
// request, if still on its way, finds it and does not close a second time.
void WhatsAppQrDialog::finishConnected()
{
    stopTimers();
    m_connected = true;
    render();
    closeWith(true);
}

QCoro::Task<> WhatsAppQrDialog::pollStatus()
{
    if (m_connected || m_closed)
        co_return;
    // Remembers the current window without opening a new one; only start() advances the number.
    const quint64 window = m_window;
    QPointer<WhatsAppQrDialog> self(this);
    std::optional<QCoro::Task<QJsonObject>> asking;
    {
        const RequestOwnerGuard owner(this);
        asking.emplace(readProvider(whatsAppApiProvider).getWhatsAppConnectionStatus(m_instanceId));
    }
    QJsonObject answer;
    try {
        auto awaitedAnswer = co_await std::move(*asking);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // The next tick asks again.
        co_return;
    }
    if (!self || m_closed || m_connected || window != m_window)
        co_return;
    if (answer.value(u"connected") == QJsonValue(true))
        finishConnected();
}

QCoro::Task<> WhatsAppQrDialog::refreshQr()
{
    if (m_connected || m_closed)
        co_return;
    // Counted before the request, so failed renewals use up the window too and its length depends
    // on ticks, not on answers.
    ++m_qrRefreshCount;
    // Tick 14 gives 14 × 20 = 280 s and still renews; tick 15 gives 300 s and expires. m_window
    // stays the same, so a status request already under way can still report the connection.
    if (m_qrRefreshCount * int(qrRenewInterval.count()) >= qrWindowSeconds) {
        stopTimers();
        m_expired = true;
        render();
        co_return;
    }
    const quint64 window = m_window;
    QPointer<WhatsAppQrDialog> self(this);
    std::optional<QCoro::Task<QJsonObject>> renewing;
    {
        const RequestOwnerGuard owner(this);
        renewing.emplace(readProvider(whatsAppApiProvider).connectWhatsAppInstance(m_instanceId, true));
    }
    QJsonObject answer;
    try {
        auto awaitedAnswer = co_await std::move(*renewing);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // The next tick renews again.
        co_return;
    }
    if (!self || m_closed || m_connected || window != m_window)
        co_return;
    if (answer.value(u"connected") == QJsonValue(true)) {
        finishConnected();
        co_return;
    }
    const std::optional<QString> code = optionalText(answer.value(u"qr_code"));
    // A missing or empty code keeps the one on screen, and an unchanged code skips the decoding
    // and redrawing.
    if (code && !code->isEmpty() && code != m_qrCode) {
        m_qrCode = code;
        showQrImage();
        render();
    }
}

// Call it before render(), which looks at the label's pixmap. A missing code, a failed decode and
// bytes that are no image all end with the label cleared.
void WhatsAppQrDialog::showQrImage()
{
    ++m_imageDecodes;
    const std::optional<QByteArray> bytes = decodeWhatsAppQr(m_qrCode);
    const QImage image = bytes ? QImage::fromData(*bytes) : QImage();
    if (image.isNull()) {
        m_image->clear();
        return;
    }
    // Square modules stay sharp: no smoothing.
    m_image->setPixmap(
        QPixmap::fromImage(image.scaled(qrImageSide, qrImageSide, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

// Loading wins over an error, an error over connected, and what is left is pairing, so exactly one
// of the four main parts shows. Call it after any change to the flags or the image.
void WhatsAppQrDialog::render()
{
    const bool failed = m_error.has_value();
    m_spinner->setVisible(m_loading);
    m_errorLabel->setVisible(!m_loading && failed);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_connectedBox->setVisible(!m_loading && !failed && m_connected);
    const bool pairing = !m_loading && !failed && !m_connected;
    m_pairingBox->setVisible(pairing);
    // Asks the label rather than m_qrCode, so a code that could not be decoded counts as no image.
    const bool hasImage = m_image->pixmap().isNull() == false;
    m_expiredLabel->setVisible(m_expired);
    m_unavailableLabel->setVisible(!m_expired && !hasImage);
    m_image->setVisible(!m_expired && hasImage);
    m_waiting->setVisible(!m_expired);
    // When start() finds the number already connected the dialog stays open, and this button is
    // then the way to close it with true.
    m_close->setText(m_connected ? QStringLiteral("Fechar") : QStringLiteral("Cancelar"));
    m_renew->setVisible(pairing);
    m_renew->setText(m_expired ? QStringLiteral("Gerar novo QR") : QStringLiteral("Atualizar QR"));
    // The dialog takes the height of what it shows now (the code is taller than the texts around it).
    if (isVisible())
        QTimer::singleShot(0, this, [this] { adjustSize(); });
}

// The answer is false when the dialog closes without a value as well as when it closes with false.
QCoro::Task<bool> showWhatsAppQrDialog(QWidget* context, QString instanceId, QString displayName)
{
    auto* dialog = new WhatsAppQrDialog(context, std::move(instanceId), displayName);
    QCoro::Task<std::optional<QVariant>> pairing = runAppDialog(dialog, WhatsAppQrDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(pairing);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_whatsapp_qr_dialog.cpp"
