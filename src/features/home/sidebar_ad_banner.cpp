/*
 * Requests one advertisement at construction and stays hidden unless one arrives. The reply goes
 * to present, which stores it, builds the labels and shows the banner. An impression needs both a
 * stored advertisement and a visible banner, and as either can come first, present and showEvent
 * both try to record it. Mouse and keyboard activation meet in recordClick, and the impression and
 * click requests ignore their failures.
 */
#include "features/home/sidebar_ad_banner.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

SidebarAdBanner::SidebarAdBanner(QWidget* parent)
    : QWidget(parent)
{
    // The style sheet in present selects by this name, which also keeps the border off the child
    // labels.
    setObjectName(QStringLiteral("sidebarAdBanner"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // A tap target the keyboard reaches too.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Parceiro"));
    // An explicit hide keeps the banner hidden when its parent is shown; only present undoes it.
    hide();
    // An advertisement is a nicety: a failed request leaves the sidebar as it is.
    whileAlive(
        this, readProvider(dashboardApiProvider).getAdForSlot(),
        [this](std::optional<QJsonObject> ad) {
            if (ad)
                present(*ad);
        },
        [](std::exception_ptr) {});
}

QString SidebarAdBanner::adId() const
{
    // Empty both without an advertisement and for one with no usable id; the two recording methods
    // send nothing then.
    return m_ad ? jsonIdAsString(m_ad->value(u"id")).value_or(QString()) : QString();
}

void SidebarAdBanner::present(const QJsonObject& ad)
{
    // Stored before show below, since the show event reads it to decide on the impression.
    m_ad = ad;
    QColor surface = appColors().surface;
    surface.setAlphaF(0.92f);
    // HexArgb keeps the 0.92 alpha in the colour text; the default name format would drop it and
    // make the background opaque.
    setStyleSheet(
        QStringLiteral("#sidebarAdBanner { background: %1; border: 1px solid %2; border-radius: 8px; }"
                       "#sidebarAdBanner:focus { border: 1px solid %3; }")
            .arg(surface.name(QColor::HexArgb), appColors().borderSoft.name(), currentAccent().primary.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("sidebarAdMark"));
    icon->setPixmap(appIconPixmap(AppIconKind::building, appColors().inkMuted, 12));
    top->addWidget(icon);
    auto* partner = new QLabel(QStringLiteral("Parceiro"), this);
    QFont small = partner->font();
    small.setPixelSize(10);
    partner->setFont(small);
    partner->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkSoft.name()));
    top->addWidget(partner);
    top->addStretch(1);
    column->addLayout(top);
    const QString title = readText(ad, u"title").trimmed();
    // A title of spaces only is trimmed to nothing and gets no label, so m_title stays null. The
    // advertiser's name below is treated the same way.
    if (!title.isEmpty()) {
        m_title = new ElidedLabel(title, this);
        m_title->setObjectName(QStringLiteral("sidebarAdTitle"));
        m_title->setMaxLines(2);
        // Small type, as the advertiser's name: the sidebar's own entries stay the larger text.
        QFont bold = m_title->font();
        bold.setPixelSize(12);
        bold.setWeight(QFont::DemiBold);
        m_title->setFont(bold);
        m_title->setColor(appColors().ink);
        column->addWidget(m_title);
    }
    const QString advertiser = readText(ad, u"advertiser_name").trimmed();
    if (!advertiser.isEmpty()) {
        m_advertiser = new ElidedLabel(advertiser, this);
        m_advertiser->setObjectName(QStringLiteral("sidebarAdAdvertiser"));
        QFont advertiserFont = m_advertiser->font();
        advertiserFont.setPixelSize(12);
        m_advertiser->setFont(advertiserFont);
        m_advertiser->setColor(appColors().inkSoft);
        column->addWidget(m_advertiser);
    }
    show();
    // If show already delivered a show event, the flag turns this call into a no-op. If the
    // sidebar is hidden, this call does nothing either and the later show event records the
    // impression.
    recordImpressionIfSeen();
}

void SidebarAdBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    recordImpressionIfSeen();
}

// Counted once, when the banner is on screen: the sidebar that holds it is hidden in narrow windows.
void SidebarAdBanner::recordImpressionIfSeen()
{
    if (m_impressionRecorded || !m_ad || !isVisible())
        return;
    // Set before the request, so neither a failed request nor a missing id leads to a second try.
    m_impressionRecorded = true;
    if (const QString id = adId(); !id.isEmpty())
        whileAlive(
            this, readProvider(dashboardApiProvider).recordAdImpression(id), [] {}, [](std::exception_ptr) {});
}

void SidebarAdBanner::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release inside the banner lets the user cancel a press by dragging off it. Other
    // buttons go to the base class.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return QWidget::mouseReleaseEvent(event);
    recordClick();
}

void SidebarAdBanner::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, so they can still reach the parent widgets.
    if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QWidget::keyPressEvent(event);
    recordClick();
}

// A count for the advertiser; nothing opens.
void SidebarAdBanner::recordClick()
{
    if (const QString id = adId(); !id.isEmpty())
        whileAlive(
            this, readProvider(dashboardApiProvider).recordAdClick(id), [] {}, [](std::exception_ptr) {});
}

} // namespace oravela

#include "moc_sidebar_ad_banner.cpp"
