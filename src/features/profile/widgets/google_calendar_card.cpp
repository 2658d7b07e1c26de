/*
 * Reads the state of the professional's Google calendar link and offers to connect, reconnect or
 * disconnect it. The answer is kept in `m_available` and `m_connection`, and `render()` derives
 * every text, icon and visibility from them and from `m_busy`, so each change of state is followed
 * by a call to it. Connecting only opens a page outside the application, while disconnecting goes
 * through `runConfirmedCardChange`, which asks first and reports the result.
 */
#include "features/profile/widgets/google_calendar_card.h"

#include "core/api/academy/academy_api.h"
#include "core/api/profile/profile_api.h"
#include "core/async/while_alive.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/profile/widgets/confirmed_card_change.h"
#include "features/profile/widgets/outside_service_address.h"
#include "features/profile/widgets/profile_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

GoogleCalendarCard::GoogleCalendarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("googleCalendarCard"));
    QVBoxLayout* column = profileCardColumn(this);
    column->addWidget(profileSectionTitle(QStringLiteral("Agenda do Google"), this));
    m_text = makeWrappedLabel(QString(), this, "caption");
    column->addWidget(m_text);
    m_error = makeWrappedLabel(QString(), this, "error");
    QFont small = m_error->font();
    small.setPixelSize(12);
    m_error->setFont(small);
    column->addWidget(m_error);
    m_synced = makeWrappedLabel(QString(), this, "caption");
    column->addWidget(m_synced);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_connect = makeOutlinedButton(QString(), this);
    connect(m_connect, &QPushButton::clicked, this, [this] { connectCalendar(); });
    actions->addWidget(m_connect);
    m_disconnect = makeTextButton(QStringLiteral("Desconectar"), this);
    connect(m_disconnect, &QPushButton::clicked, this, [this] { disconnectCalendar(); });
    actions->addWidget(m_disconnect);
    actions->addStretch(1);
    column->addLayout(actions);
    // Hidden before the read starts, so the card takes no room until `render()` knows that the
    // service offers the calendar.
    hide();
    load();
}

QCoro::Task<> GoogleCalendarCard::load()
{
    // The card can be destroyed during any wait, so its members are touched only after this
    // pointer is checked.
    const QPointer<GoogleCalendarCard> self(this);
    try {
        auto asked = readProvider(academyApiProvider).getGoogleCalendarConnection();
        const QJsonObject status = co_await std::move(asked);
        if (!self)
            co_return;
        // Only a literal JSON `true` counts; a missing value or another type leaves the card
        // hidden.
        m_available = status.value(u"available") == QJsonValue(true);
        if (status.value(u"connection").isObject())
            m_connection = status.value(u"connection").toObject();
        else
            m_connection.reset();
    } catch (...) {
        // The card stays hidden.
    }
    if (!self)
        co_return;
    // Reached after a failed read too. The fields then keep what they held: a first read leaves
    // `m_available` false, while a reload after a lost answer keeps the link shown before.
    m_loaded = true;
    render();
}

void GoogleCalendarCard::render()
{
    setVisible(m_loaded && m_available);
    // Without a link an empty object stands in, so the key checks below simply fail and the
    // last-read line stays hidden.
    const QJsonObject connection = m_connection.value_or(QJsonObject());
    m_text->setText(m_connection
            ? QStringLiteral("Conectada em ") + readText(connection, u"google_email") + u'.'
            : QStringLiteral("Ligue a sua agenda do Google e os seus compromissos de fora aparecem como horário "
                             "ocupado na agenda da clínica. A gente só lê: nada é criado nem alterado no Google."));
    const QString lastError = readText(connection, u"last_error");
    m_error->setVisible(!lastError.isEmpty());
    m_error->setText(lastError);
    // An error takes precedence over the last reading, so the two lines are not shown together.
    const bool synced = lastError.isEmpty() && connection.contains(u"last_synced_at")
        && !connection.value(u"last_synced_at").isNull();
    m_synced->setVisible(synced);
    if (synced) {
        // A time that cannot be read leaves the label without a date.
        const std::optional<QDateTime> at = serviceClinicTime(connection.value(u"last_synced_at"));
        m_synced->setText(
            QStringLiteral("Última leitura: ") + (at ? at->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString()));
    }
    m_connect->setText(m_connection ? QStringLiteral("Reconectar") : QStringLiteral("Conectar agenda do Google"));
    m_connect->setIcon(themedIcon(m_connection ? u"refresh" : u"calendar_month", appColors().sage700));
    // Both buttons are locked together, so connecting and disconnecting cannot be started over
    // each other from this card.
    m_connect->setEnabled(!m_busy);
    m_disconnect->setIcon(themedIcon(u"link_off", appColors().sage700));
    m_disconnect->setVisible(m_connection.has_value());
    m_disconnect->setEnabled(!m_busy);
}

QCoro::Task<> GoogleCalendarCard::connectCalendar()
{
    const QPointer<GoogleCalendarCard> self(this);
    m_busy = true;
    render();
    try {
        // The service sends the browser back to the web dashboard once Google answered.
        const QString returnTo = BuildConfig::webOrigin();
        auto started = readProvider(academyApiProvider).startGoogleCalendarConnection(returnTo);
        const QString address = co_await std::move(started);
        if (!self)
            co_return;
        // A refused address is told here without an exception, and the flow still goes on to
        // unlock the buttons below.
        if (!openOutsideServiceAddress(address))
            AppNotice::error(this, QStringLiteral("Não foi possível abrir a tela do Google."));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(
            this, messageFromError(std::current_exception(), QStringLiteral("Não consegui abrir a tela do Google.")));
    }
    m_busy = false;
    render();
}

// Not a coroutine itself: it hands back the task of `runConfirmedCardChange`, which keeps the
// moved `change` and both callbacks alive while it waits. `m_disconnections` is a member because a
// later attempt must find the record of the earlier one. After a lost answer the link may or may
// not still exist, so `load()` asks the service again.
QCoro::Task<> GoogleCalendarCard::disconnectCalendar()
{
    ConfirmedCardChange change { .question
        = { .title = QStringLiteral("Desconectar a agenda do Google?"),
            .message
            = QStringLiteral("Os compromissos do Google somem da agenda da clínica. Nada é apagado no Google."),
            .confirmLabel = QStringLiteral("Desconectar") },
        .doneText = QStringLiteral("Agenda do Google desconectada."),
        .failedText = QStringLiteral("Não consegui desconectar agora."),
        .serviceReason = true,
        .afterLostAnswer = [this] { whileAlive(this, load(), [] {}); },
        .retried = &m_disconnections };
    return runConfirmedCardChange(
        this, std::move(change),
        [this](bool busy) {
            // Called with true only after the user confirmed, so the buttons stay enabled while
            // the question is open.
            m_busy = busy;
            render();
        },
        [this] { return sendDisconnection(); });
}

QCoro::Task<bool> GoogleCalendarCard::sendDisconnection()
{
    const QPointer<GoogleCalendarCard> self(this);
    auto sent = readProvider(academyApiProvider).disconnectGoogleCalendar();
    co_await std::move(sent);
    if (!self)
        co_return false;
    // Cleared before returning true: the `busy(false)` that follows renders the card, and that is
    // what shows it as disconnected. If the request throws, this line is skipped and the link
    // stays on screen.
    m_connection.reset();
    co_return true;
}

} // namespace oravela

#include "moc_google_calendar_card.cpp"
