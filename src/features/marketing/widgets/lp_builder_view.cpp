#include "features/marketing/widgets/lp_builder_view.h"

#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/landing_page_links.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

LpBuilderView::LpBuilderView(QString pageId, QString token, QString tenantId, QWidget* parent)
    : QWidget(parent)
    , m_pageId(std::move(pageId))
    , m_token(std::move(token))
    , m_tenantId(std::move(tenantId))
{
    setObjectName(QStringLiteral("lpBuilderView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"open_in_new", appColors().inkMuted, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("O construtor visual abre no navegador."), this);
    QFont font = text->font();
    font.setPixelSize(16);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* open = makeFilledButton(QStringLiteral("Abrir no navegador"), this);
    open->setObjectName(QStringLiteral("lpBuilderOpen"));
    open->setIcon(themedIcon(u"open_in_new", Qt::white));
    connect(open, &QPushButton::clicked, this, &LpBuilderView::open);
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void LpBuilderView::open()
{
    const QString address = landingPageBuilderAddress(BuildConfig::apiOrigin(), m_pageId, m_token, m_tenantId);
    if (!openServiceLink(address))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o navegador. Tente de novo."));
}

} // namespace oravela

#include "moc_lp_builder_view.cpp"
