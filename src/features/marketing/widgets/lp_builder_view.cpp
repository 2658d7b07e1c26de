/*
 * Shows a panel with one button that opens the visual builder in the browser. A press asks the
 * service for a hand-off code, and the reply is turned into an address carrying the page, the code
 * and the tenant. While the request is pending the panel is in its asking state, which locks the
 * button and turns its icon. Failures end in a notice on the panel, and the button can be pressed
 * again.
 */
#include "features/marketing/widgets/lp_builder_view.h"

#include "core/api/marketing/marketing_api.h"
#include "core/async/while_alive.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/landing_page_links.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

LpBuilderView::LpBuilderView(QString pageId, QString tenantId, QWidget* parent)
    : QWidget(parent)
    , m_pageId(std::move(pageId))
    , m_tenantId(std::move(tenantId))
{
    setObjectName(QStringLiteral("lpBuilderView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("lpBuilderIcon"));
    icon->setProperty("iconName", QStringLiteral("open_in_browser"));
    icon->setPixmap(iconPixmap(u"open_in_browser", appColors().inkMuted, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("O construtor visual abre no navegador."), this);
    QFont font = text->font();
    font.setPixelSize(16);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    m_open = makeFilledButton(QStringLiteral("Abrir no navegador"), this);
    m_open->setObjectName(QStringLiteral("lpBuilderOpen"));
    m_open->setIcon(themedIcon(u"open_in_new", Qt::white));
    // The code is asked of the service first: the icon turns while it comes.
    m_busy = new BusyButtonIcon(m_open, Qt::white);
    connect(m_open, &QPushButton::clicked, this, &LpBuilderView::open);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void LpBuilderView::open()
{
    // The disabled button stops clicks only; open() is public, so the flag also keeps a direct
    // call from starting a second request.
    if (m_asking)
        return;
    // Set before the request is issued. Both callbacks below clear it as their first step, so
    // neither outcome leaves the button locked.
    setAsking(true);
    // Asked just before opening: the code lives a minute and opens the builder once.
    whileAlive(
        this, readProvider(marketingApiProvider).createLandingPageBuilderHandoff(m_pageId),
        [this](const QJsonObject& reply) {
            setAsking(false);
            openWithCode(readText(reply, u"code"));
        },
        [this](std::exception_ptr error) {
            setAsking(false);
            AppNotice::error(this, messageFromError(error, QStringLiteral("Não foi possível abrir o construtor.")));
        });
}

// A reply without a code is told with the same words as a failed request, and no address is built
// from it.
void LpBuilderView::openWithCode(const QString& code)
{
    if (code.isEmpty()) {
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o construtor."));
        return;
    }
    const QString address = landingPageBuilderAddress(BuildConfig::apiOrigin(), m_pageId, code, m_tenantId);
    // The code is not kept when the browser fails to open, so trying again goes through open() and
    // fetches a new one.
    if (!openServiceLink(address))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o navegador. Tente de novo."));
}

// The flag, the button and the icon change here together, so isAsking() agrees with what the panel
// shows.
void LpBuilderView::setAsking(bool asking)
{
    m_asking = asking;
    m_open->setEnabled(!asking);
    m_busy->setBusy(asking);
}

} // namespace oravela

#include "moc_lp_builder_view.cpp"
