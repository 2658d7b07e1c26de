/*
 * Sends the visitor on to a landing page's public address in the browser, by itself after the
 * first frame and again on each press of the button. Both ways run redirect(), whose result
 * decides whether the failure line shows.
 */
#include "features/marketing/screens/public_landing_page_screen.h"

#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/page/loading_state.h"
#include "features/marketing/models/landing_page_links.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PublicLandingPageScreen::PublicLandingPageScreen(QString slug, QWidget* parent)
    : QWidget(parent)
    , m_slug(std::move(slug))
{
    setObjectName(QStringLiteral("publicLandingPageScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(LoadingState::spinner(this), 0, Qt::AlignHCenter);
    // The local label hides the method of the same name, hence the explicit this->.
    auto* address = new QLabel(this->address(), this);
    address->setObjectName(QStringLiteral("publicLandingAddress"));
    // Plain text shows the address exactly as it is, where a QLabel could otherwise take part of
    // it for markup.
    address->setTextFormat(Qt::PlainText);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setAlignment(Qt::AlignCenter);
    address->setWordWrap(true);
    address->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(address);
    auto* open = makeOutlinedButton(QStringLiteral("Abrir no navegador"), this);
    open->setObjectName(QStringLiteral("publicLandingOpen"));
    connect(open, &QPushButton::clicked, this, &PublicLandingPageScreen::redirect);
    column->addWidget(open, 0, Qt::AlignHCenter);
    m_failure = new QLabel(QStringLiteral("Não foi possível abrir a página no navegador."), this);
    m_failure->setObjectName(QStringLiteral("publicLandingFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->hide();
    column->addWidget(m_failure);
    column->addStretch(1);
    // Waiting a frame lets the address and the button appear before the browser takes the focus.
    afterNextFrame(this, [this] { redirect(); });
}

QString PublicLandingPageScreen::address() const { return landingPagePublicLink(BuildConfig::apiOrigin(), m_slug); }

// Setting the visibility both ways means that a later attempt that works also clears an earlier
// failure.
void PublicLandingPageScreen::redirect() { m_failure->setVisible(!openServiceLink(address())); }

} // namespace oravela

#include "moc_public_landing_page_screen.cpp"
