#include "features/atendimento/widgets/instagram_connect_dialog.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/mask_pattern.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

using namespace std::chrono_literals;

enum FormPage { loginPage, codePage, runningPage, unavailablePage };

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString accountStatusText(const QJsonObject& account)
{
    const QString status = account.value(u"status").toString();
    if (status == u"connected")
        return QStringLiteral("Conectado");
    if (status == u"error") {
        const QString reason = account.value(u"error").toString().trimmed();
        return reason.isEmpty() ? QStringLiteral("Desconectado") : reason;
    }
    return QStringLiteral("Entrando…");
}

QString accountId(const QJsonObject& account) { return jsonIdAsString(account.value(u"id")).value_or(QString()); }

} // namespace

InstagramConnectDialog::InstagramConnectDialog(QWidget* parent)
    : AppFormDialog(parent, QStringLiteral("Instagram da clínica"), FormDialogSizing { .baseWidth = 420, .cap = 560 })
    , m_loadingBar(new QProgressBar(this))
    , m_accountRows(new QWidget(this))
    , m_accountColumn(new QVBoxLayout(m_accountRows))
    , m_form(new QStackedWidget(this))
    , m_connect(makeFilledButton(QStringLiteral("Conectar"), this))
    , m_sendCode(makeFilledButton(QStringLiteral("Enviar código"), this))
{
    setObjectName(QStringLiteral("instagramConnectDialog"));
    fields()->addFullWidthField(plainLabel(
        QStringLiteral("Conecte o Instagram e as mensagens do Direct chegam em Conversas, no canal Instagram, para "
                       "responder daqui. A senha não fica guardada no sistema; a conexão não é a oficial da Meta, "
                       "então o Instagram pode pedir um código de confirmação."),
        this));
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setMaximumHeight(4);
    fields()->addFullWidthField(m_loadingBar);
    m_accountRows->setObjectName(QStringLiteral("instagramAccounts"));
    m_accountColumn->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_accountRows);
    m_form->insertWidget(loginPage, buildLoginPage());
    m_form->insertWidget(codePage, buildCodePage());
    m_form->insertWidget(runningPage, buildRunningPage());
    m_form->insertWidget(unavailablePage, plainLabel(QStringLiteral("O Instagram ainda não está disponível."), m_form));
    fields()->addFullWidthField(m_form);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_connect, &QPushButton::clicked, this, [this] { connectAccount(); });
    connect(m_sendCode, &QPushButton::clicked, this, [this] { sendCode(); });
    setActions({ close, m_sendCode, m_connect });
    redraw();
    load();
}

InstagramConnectDialog::~InstagramConnectDialog() { stopTracking(); }

QWidget* InstagramConnectDialog::buildLoginPage()
{
    m_loginPage = new QWidget(m_form);
    auto* column = new QVBoxLayout(m_loginPage);
    column->setContentsMargins(0, 0, 0, 0);
    m_username = new QLineEdit(m_loginPage);
    m_username->setObjectName(QStringLiteral("instagramUsername"));
    auto* username
        = new AppFieldFrame(QStringLiteral("Usuário, e-mail ou telefone do Instagram"), m_username, m_loginPage);
    username->setValidator([this]() -> std::optional<QString> {
        if (m_username->text().trimmed().isEmpty())
            return QStringLiteral("Informe o usuário");
        return std::nullopt;
    });
    column->addWidget(username);
    m_password = new QLineEdit(m_loginPage);
    m_password->setObjectName(QStringLiteral("instagramPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* password = new AppFieldFrame(QStringLiteral("Senha"), m_password, m_loginPage);
    password->setValidator([this]() -> std::optional<QString> {
        if (m_password->text().isEmpty())
            return QStringLiteral("Informe a senha");
        return std::nullopt;
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_connect->isVisible() && m_connect->isEnabled())
            connectAccount();
    });
    column->addWidget(password);
    return m_loginPage;
}

QWidget* InstagramConnectDialog::buildCodePage()
{
    auto* page = new QWidget(m_form);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLabel(
        QStringLiteral("O Instagram mandou um código (SMS, e-mail ou app autenticador). Digite aqui:"), page));
    m_code = new QLineEdit(page);
    m_code->setObjectName(QStringLiteral("instagramCode"));
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_code, &QLineEdit::returnPressed, this, [this] { sendCode(); });
    column->addWidget(new AppFieldFrame(QStringLiteral("Código"), m_code, page));
    return page;
}

QWidget* InstagramConnectDialog::buildRunningPage()
{
    auto* page = new QWidget(m_form);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new BusySpinner(16, appColors().sage600, page));
    row->addWidget(plainLabel(QStringLiteral("Entrando no Instagram, pode levar até um minuto…"), page), 1);
    return page;
}

void InstagramConnectDialog::done(int result)
{
    // However it closes, nothing typed stays behind and the status reads stop.
    stopTracking();
    m_password->clear();
    m_code->clear();
    AppFormDialog::done(result);
}

QCoro::Task<> InstagramConnectDialog::load()
{
    QPointer<InstagramConnectDialog> self(this);
    const int ticket = ++m_loadTicket;
    std::optional<QJsonObject> answer;
    try {
        QCoro::Task<QJsonObject> loading = readProvider(inboxApiProvider).getInstagramAccounts();
        auto awaitedAnswer = co_await std::move(loading);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // Silent: the dialog keeps what it shows.
    }
    if (!self || ticket != m_loadTicket)
        co_return;
    if (answer) {
        m_available = answer->value(u"available") == QJsonValue(true);
        m_accounts = readList(*answer, u"accounts");
    }
    m_loading = false;
    redraw();
}

QCoro::Task<> InstagramConnectDialog::connectAccount()
{
    if (m_connecting || !validateAndScrollToFirstError(m_loginPage))
        co_return;
    QPointer<InstagramConnectDialog> self(this);
    m_busy = true;
    m_connecting = true;
    redraw();
    const QString username = m_username->text().trimmed();
    std::optional<QJsonObject> account;
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> connecting;
        {
            const WriteActionGuard keys(m_loginWrites.begin(username));
            connecting.emplace(readProvider(inboxApiProvider).connectInstagram(username, m_password->text()));
        }
        auto awaitedAccount = co_await std::move(*connecting);
        account = std::move(awaitedAccount);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_connecting = false;
    if (failure || accountId(*account).isEmpty()) {
        m_busy = false;
        redraw();
        if (failure)
            m_loginWrites.failed(username, failure);
        const QString text = failure ? writeFailureText(failure, QStringLiteral("Não consegui conectar agora."))
                                     : QStringLiteral("O serviço não devolveu a conta do Instagram. Tente de novo.");
        AppNotice::error(this, text);
        // A login whose answer was lost may be running: the list shows it.
        if (failure && isOutcomeUnknown(failure))
            load();
        co_return;
    }
    m_password->clear();
    track(*account);
}

void InstagramConnectDialog::track(const QJsonObject& account)
{
    m_pending = account;
    m_trackedId = accountId(account);
    ++m_statusTicket;
    m_statusTimer = readProvider(appClockProvider).start(3s, TimerRepeat::periodic, [this] { readStatus(); });
    redraw();
}

QCoro::Task<> InstagramConnectDialog::readStatus()
{
    // One read at a time: a slow answer makes the next ticks wait rather than pile up.
    if (m_statusReading)
        co_return;
    QPointer<InstagramConnectDialog> self(this);
    m_statusReading = true;
    const int ticket = m_statusTicket;
    const QString id = m_trackedId;
    std::optional<QJsonObject> fresh;
    try {
        QCoro::Task<QJsonObject> reading = readProvider(inboxApiProvider).getInstagramAccount(id);
        auto awaitedFresh = co_await std::move(reading);
        fresh = std::move(awaitedFresh);
    } catch (...) {
        // The next tick tries again.
    }
    if (!self)
        co_return;
    m_statusReading = false;
    if (!fresh || ticket != m_statusTicket || !m_statusTimer)
        co_return;
    m_pending = *fresh;
    const QString status = pendingStatus();
    if (status == u"connected" || status == u"error") {
        stopTracking();
        m_busy = false;
        if (status == u"connected") {
            m_pending.reset();
            m_username->clear();
            AppNotice::success(this, QStringLiteral("Instagram conectado. As mensagens chegam aqui em Conversas."));
        }
        redraw();
        QCoro::Task<> reloading = load();
        co_await std::move(reloading);
        co_return;
    }
    redraw();
}

QCoro::Task<> InstagramConnectDialog::sendCode()
{
    const QString code = digitsOf(m_code->text());
    if (m_sendingCode || !m_pending || accountId(*m_pending).isEmpty() || code.size() < 4)
        co_return;
    QPointer<InstagramConnectDialog> self(this);
    const QString id = accountId(*m_pending);
    m_sendingCode = true;
    m_sendCode->setEnabled(false);
    std::exception_ptr failure;
    const std::pair<QString, QString> attempt { id, code };
    try {
        std::optional<QCoro::Task<QJsonObject>> sending;
        {
            const WriteActionGuard keys(m_codeWrites.begin(attempt));
            sending.emplace(readProvider(inboxApiProvider).sendInstagramCode(id, code));
        }
        co_await std::move(*sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_sendingCode = false;
    m_sendCode->setEnabled(true);
    if (failure) {
        m_codeWrites.failed(attempt, failure);
        AppNotice::error(this, writeFailureText(failure, QStringLiteral("O código não foi aceito.")));
        co_return;
    }
    m_code->clear();
    if (m_pending && accountId(*m_pending) == id) {
        m_pending->insert(QStringLiteral("status"), QStringLiteral("logging_in"));
        // A status read asked before the code went out would bring the code request back.
        ++m_statusTicket;
    }
    redraw();
}

QCoro::Task<> InstagramConnectDialog::remove(QJsonObject account)
{
    QPointer<InstagramConnectDialog> self(this);
    const QString id = accountId(account);
    if (m_removing.contains(id))
        co_return;
    m_removing.insert(id);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> removing = readProvider(inboxApiProvider).removeInstagramAccount(id);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_removing.remove(id);
    if (failure) {
        AppNotice::error(this, writeFailureText(failure, QStringLiteral("Não consegui desconectar.")));
        // A disconnection whose answer was lost may be done: the list shows where it stands.
        if (!isOutcomeUnknown(failure))
            co_return;
    }
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
}

void InstagramConnectDialog::stopTracking() { m_statusTimer.reset(); }

QString InstagramConnectDialog::pendingStatus() const
{
    return m_pending ? m_pending->value(u"status").toString() : QString();
}

void InstagramConnectDialog::redraw()
{
    m_loadingBar->setVisible(m_loading);
    m_accountRows->setVisible(!m_loading);
    redrawAccounts();
    const QString status = pendingStatus();
    const bool codeAsked = status == u"code_required";
    const bool canLogIn = !m_pending || status == u"error";
    const FormPage page = !m_available ? unavailablePage : codeAsked ? codePage : canLogIn ? loginPage : runningPage;
    const bool codeShownNow = page == codePage && m_form->currentIndex() != codePage;
    m_form->setCurrentIndex(page);
    m_sendCode->setVisible(m_available && codeAsked);
    m_connect->setVisible(m_available && !codeAsked && canLogIn);
    // After a failed login the next one may start while the last reads finish, but not twice.
    m_connect->setEnabled(!m_connecting && (!m_busy || status == u"error"));
    if (codeShownNow)
        m_code->setFocus();
}

void InstagramConnectDialog::redrawAccounts()
{
    // The 3 s status reads redraw with the same accounts: rows made again would take the focus from a
    // "Desconectar" and the click from a press that straddles the read.
    if (m_accounts == m_accountsShown)
        return;
    m_accountsShown = m_accounts;
    while (QLayoutItem* item = m_accountColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QJsonObject& account : std::as_const(m_accounts)) {
        auto* row = new QWidget(m_accountRows);
        row->setObjectName(QStringLiteral("instagramAccount"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* logo = new QLabel(row);
        logo->setObjectName(QStringLiteral("instagramLogo"));
        logo->setPixmap(iconPixmap(u"instagram", appColors().sage600, 20));
        line->addWidget(logo, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(plainLabel(u'@' + account.value(u"username").toString(), row));
        QLabel* status = plainLabel(accountStatusText(account), row);
        status->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(status);
        line->addLayout(texts, 1);
        QPushButton* remove = makeTextButton(QStringLiteral("Desconectar"), row);
        connect(remove, &QPushButton::clicked, this, [this, account] { this->remove(account); });
        line->addWidget(remove, 0, Qt::AlignVCenter);
        m_accountColumn->addWidget(row);
        // Shown now rather than on the layout's next pass, so the list is whole as soon as it is redrawn.
        row->show();
    }
}

QCoro::Task<> showInstagramConnectDialog(QWidget* context)
{
    auto* dialog = new InstagramConnectDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<int> result = co_await openDialog(dialog);
    Q_UNUSED(result);
}

} // namespace oravela
