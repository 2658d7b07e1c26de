/*
 * Keeps the band and its button in step with the session. render() reads everything from m_auth
 * and m_ending, and runs at construction, on AuthNotifier::changed and when the ending reports its
 * progress. A click goes to endSession(), which leaves the work to endSupportSession() and only
 * tracks whether it is under way.
 */
#include "features/auth/impersonation_strip.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "features/auth/support_session_end.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/support_session_button.h"
#include "features/auth/widgets/support_session_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

ImpersonationStrip::ImpersonationStrip(QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_end(new SupportSessionButton(QStringLiteral("Encerrar"), QSize(64, 34), this))
{
    setObjectName(QStringLiteral("impersonation-strip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* icon = new QLabel(this);
    icon->setPixmap(AuthIcons::icon(AuthIconKind::supportAgent, Qt::white, 18).pixmap(18, 18));
    auto* text
        = new SupportSessionLabel(QStringLiteral("Sessão de suporte — você está no app como este usuário"), 8.6, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(icon);
    row->addWidget(text, 1);
    row->addWidget(m_end);
    connect(m_end, &QPushButton::clicked, this, &ImpersonationStrip::endSession);
    connect(&m_auth, &AuthNotifier::changed, this, &ImpersonationStrip::render);
    render();
}

ImpersonationStrip::~ImpersonationStrip() = default;

QSize ImpersonationStrip::sizeHint() const { return { QWidget::sizeHint().width(), preferredHeight }; }

void ImpersonationStrip::render()
{
    setVisible(m_auth.isImpersonated());
    // The same height as sizeHint() gives, so the layout cannot squeeze or stretch the band.
    setFixedHeight(preferredHeight);
    m_end->setEnabled(!m_ending);
}

void ImpersonationStrip::endSession()
{
    // A press that arrives while the session is already ending is dropped, so the ending is not
    // started twice.
    if (m_ending)
        return;
    endSupportSession(this, m_auth, [this](bool ending) {
        m_ending = ending;
        render();
    });
}

void ImpersonationStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White at 14 % opacity tints whatever lies behind the band instead of giving it a colour of
    // its own.
    painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.14));
}

} // namespace oravela

#include "moc_impersonation_strip.cpp"
