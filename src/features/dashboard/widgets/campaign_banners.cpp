#include "features/dashboard/widgets/campaign_banners.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

QString campaignIdOf(const QJsonObject& campaign) { return readText(campaign, u"id"); }

// Title, body and call to action of one campaign, with its close button calling `onDismiss`; the caller gives the
// box its look.
QFrame* campaignBox(const QJsonObject& campaign, bool withIcon, std::function<void()> onDismiss, QWidget* parent)
{
    auto* box = new QFrame(parent);
    auto* row = new QHBoxLayout(box);
    // A banner (with its icon) is a slim strip; a tile of the dialog keeps 16 inside.
    if (withIcon)
        row->setContentsMargins(12, 12, 8, 12);
    else
        row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    if (withIcon)
        row->addWidget(dashboardIcon(QStringLiteral("campaign"), appColors().gold700, 18, box), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    const QString title = readText(campaign, u"title");
    if (!title.isEmpty()) {
        QLabel* label = dashboardText(title, box);
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        column->addWidget(label);
    }
    const QString body = readText(campaign, u"body");
    if (!body.isEmpty())
        column->addWidget(dashboardMuted(body, box));
    const std::optional<QString> ctaLabel = readOptionalText(campaign, u"cta_label");
    const std::optional<QString> ctaUrl = readOptionalText(campaign, u"cta_url");
    if (ctaLabel && ctaUrl) {
        QPushButton* cta = makeTextButton(plainButtonText(*ctaLabel), box);
        cta->setObjectName(QStringLiteral("campaignCta"));
        QObject::connect(cta, &QPushButton::clicked, box, [url = *ctaUrl] { openCampaignLink(url); });
        // A tile's call to action stands 8 under its text.
        if (!withIcon)
            column->addSpacing(4);
        column->addWidget(cta, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Dispensar"), box, 16, 28);
    close->setObjectName(QStringLiteral("campaignDismiss"));
    QObject::connect(close, &QAbstractButton::clicked, box, std::move(onDismiss));
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

} // namespace

void dismissDashboardCampaign(QObject* owner, const QString& id)
{
    // The campaign is already gone from the screen; a lost dismissal only brings it back next time.
    whileAlive(
        owner, readProvider(dashboardApiProvider).dismissCampaign(id), [] {}, [](std::exception_ptr) {});
}

void openCampaignLink(const QString& url)
{
    // Only addresses the service-link check accepts reach the system browser.
    static_cast<void>(openServiceLink(url));
}

CampaignBannerHost::CampaignBannerHost(const JsonList& campaigns, QSet<QString> dismissed,
    std::function<void(const QString& id)> onDismissed, QWidget* parent)
    : QWidget(parent)
    , m_campaigns(campaigns)
    , m_dismissed(std::move(dismissed))
    , m_onDismissed(std::move(onDismissed))
{
    setObjectName(QStringLiteral("campaignBanners"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    rebuild();
}

void CampaignBannerHost::rebuild()
{
    QLayout* layout = this->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int shown = 0;
    for (const QJsonObject& campaign : m_campaigns) {
        const QString id = campaignIdOf(campaign);
        if (readText(campaign, u"format") != u"banner" || m_dismissed.contains(id))
            continue;
        QFrame* banner = campaignBox(
            campaign, true, [this, id] { dismiss(id); }, this);
        // Drawn by the app's sheet: a sheet of its own would style the banner and its children apart from the page.
        banner->setObjectName(QStringLiteral("campaignBanner"));
        layout->addWidget(banner);
        ++shown;
    }
    setVisible(shown > 0);
}

void CampaignBannerHost::dismiss(const QString& id)
{
    m_dismissed.insert(id);
    if (m_onDismissed)
        m_onDismissed(id);
    rebuild();
    dismissDashboardCampaign(this, id);
}

DashboardWhatsNewDialog::DashboardWhatsNewDialog(QWidget* context, const JsonList& campaigns)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("dashboardWhatsNewDialog"));
    setMaximumSize(500, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(dashboardIcon(QStringLiteral("auto_awesome"), appColors().gold600, 24, this));
    QLabel* title = dashboardTitle(QStringLiteral("Novidades"), this);
    header->addWidget(title, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this, 20, 32);
    connect(close, &QAbstractButton::clicked, this, [this] { forceReject(); });
    header->addWidget(close);
    layout->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The tiles wrap to the dialog's width; what is left under them is the dialog's own white.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("whatsNewTiles"));
    list->setStyleSheet(QStringLiteral("QWidget#whatsNewTiles { background: transparent; }"));
    auto* tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(12);
    for (const QJsonObject& campaign : campaigns) {
        // The tile is hidden by its own close button, which exists only once the tile does.
        auto tileRef = std::make_shared<QPointer<QWidget>>();
        QFrame* tile = campaignBox(
            campaign, false,
            [this, tileRef, id = campaignIdOf(campaign)] {
                dismissDashboardCampaign(this, id);
                if (*tileRef)
                    (*tileRef)->hide();
            },
            list);
        tile->setObjectName(QStringLiteral("campaignBox"));
        tile->setStyleSheet(QStringLiteral("QFrame#campaignBox { background: %1; border-radius: 8px; }")
                                .arg(appColors().sage50.name()));
        *tileRef = tile;
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* understood = makeFilledButton(QStringLiteral("Entendi"), this);
    connect(understood, &QPushButton::clicked, this, [this] { closeWith(true); });
    buttons->addWidget(understood);
    layout->addLayout(buttons);
    m_scroll = scroll;
    m_tiles = list;
    list->installEventFilter(this);
    m_rest = layout->totalSizeHint().height() - scroll->sizeHint().height();
    resize(maximumWidth(), m_rest + list->sizeHint().height());
    fitTiles();
}

// A wrapped text's hint is taller than its lines at the dialog's width: measured at that width, the list
// leaves no empty band under the last tile, and scrolls only past the cap.
void DashboardWhatsNewDialog::fitTiles()
{
    const QMargins margins = layout()->contentsMargins();
    const int width = contentsRect().width() - margins.left() - margins.right();
    const int tiles = m_tiles->hasHeightForWidth() ? m_tiles->heightForWidth(width) : m_tiles->sizeHint().height();
    const int shown = std::min(tiles, maximumHeight() - m_rest);
    if (m_scroll->height() == shown && height() == m_rest + shown)
        return;
    m_scroll->setFixedHeight(shown);
    resize(this->width(), m_rest + shown);
}

void DashboardWhatsNewDialog::resizeEvent(QResizeEvent* event)
{
    AppDialog::resizeEvent(event);
    if (m_scroll)
        fitTiles();
}

bool DashboardWhatsNewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tiles && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        fitTiles();
    return AppDialog::eventFilter(watched, event);
}

QCoro::Task<bool> DashboardWhatsNewDialog::show(QWidget* context, JsonList campaigns)
{
    auto task = runAppDialog(new DashboardWhatsNewDialog(context, campaigns), QString::fromLatin1(dialogKey));
    const std::optional<QVariant> answer = co_await std::move(task);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_campaign_banners.cpp"