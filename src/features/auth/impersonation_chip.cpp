/*
 * Shows a support-session marker with two buttons while the session is impersonated and the
 * window's width places the marker in the top bar. render() derives the whole state from the
 * session, the width and m_ending, so each of their changes leads to it. The width is that of the
 * top-level window, not of the chip, which is why showEvent() installs an event filter there and
 * moves it when the chip turns up in another window.
 */
#include "features/auth/impersonation_chip.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/impersonation_top_bar.h"
#include "features/auth/support_session_end.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/support_session_button.h"
#include "features/auth/widgets/support_session_label.h"
#include "features/team_chat/support_ticket_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

ImpersonationChip::ImpersonationChip(QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_ticket(new SupportSessionButton(QStringLiteral("Chamado"), QSize(48, 48), this))
    , m_end(new SupportSessionButton(QStringLiteral("Encerrar"), QSize(48, 48), this))
{
    setToolTip(QStringLiteral("Sessão de suporte Oravela — você está visualizando o app como este usuário."));
    auto* icon = new QLabel(this);
    icon->setPixmap(AuthIcons::icon(AuthIconKind::supportAgent, Qt::white, 16).pixmap(16, 16));
    auto* label = new SupportSessionLabel(QStringLiteral("Suporte"), 9, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(icon);
    row->addWidget(label);
    m_ticket->setObjectName(QStringLiteral("impersonationTicket"));
    m_end->setObjectName(QStringLiteral("impersonationEnd"));
    row->addWidget(m_ticket);
    row->addWidget(m_end);

    connect(m_ticket, &QPushButton::clicked, this, &ImpersonationChip::openTicket);
    connect(m_end, &QPushButton::clicked, this, &ImpersonationChip::endSession);
    connect(&m_auth, &AuthNotifier::changed, this, &ImpersonationChip::render);
    render();
}

ImpersonationChip::~ImpersonationChip()
{
    // No window is watched before the first show, hence the test.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void ImpersonationChip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* current = window();
    // A chip without a parent is its own window and is not watched. Otherwise the filter leaves
    // the old window before it enters the new one, so resizes of the old one no longer count.
    if (current != m_watchedWindow && current != this) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = current;
        m_watchedWindow->installEventFilter(this);
        // The new window may have a width that calls for another arrangement.
        render();
    }
}

bool ImpersonationChip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        render();
    // The resize is only observed: the event goes on to the window as usual.
    return QWidget::eventFilter(watched, event);
}

void ImpersonationChip::render()
{
    const bool active = m_auth.isImpersonated();
    // The session's state is not passed on here: resolve() gets a fixed true and the width, and
    // whether a session is active is applied to the visibility below.
    const ImpersonationTopBar bar = ImpersonationTopBar::resolve(true, window()->width());
    setVisible(active && bar.inTopBar);
    // Depends on the width alone, while the end button stays in place and is merely disabled
    // during an ending.
    m_ticket->setVisible(bar.showTicketButton);
    m_end->setEnabled(!m_ending);
}

void ImpersonationChip::endSession()
{
    if (m_ending)
        return;
    // The callback reports both the start and the finish of the ending. While it says true, the
    // button is disabled and the test above drops further calls; false makes another try possible.
    endSupportSession(this, m_auth, [this](bool ending) {
        m_ending = ending;
        render();
    });
}

// The ticket is written as the support agent, not as the user whose session is open.
void ImpersonationChip::openTicket()
{
    const SupportTicketLauncher& launcher = readProvider(supportTicketLauncherProvider);
    // The button stays clickable without a launcher, and the click then explains itself with a
    // notice.
    if (launcher.isAvailable())
        launcher.open(this, SupportTicketStart { .openAsStaff = true });
    else
        AppNotice::info(this, QStringLiteral("A abertura de chamados ainda não está disponível nesta versão."));
}

void ImpersonationChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // White at 16% opacity, so the colour of the bar beneath shows through.
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16));
    // The background is drawn 6 pixels short at the top and bottom: a chip 48 high gets a rounded
    // shape 36 high, while its buttons keep their full height for clicks.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 6, 0, -6), 10, 10);
}

} // namespace oravela

#include "moc_impersonation_chip.cpp"
