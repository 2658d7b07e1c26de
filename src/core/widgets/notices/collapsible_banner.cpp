/*
 * Builds a tinted box with a header and a details area, and keeps two independent arrangements of
 * it: open or closed, and actions beside or under the title. A click on the header only travels
 * out as toggleRequested; the owner answers with setExpanded, which has updateExpanded swap the
 * chevron, the title label and the details. The header's resize events arrive through eventFilter,
 * which calls placeActions when the width crosses actionsInlineFrom. The box itself is painted
 * behind the children from the colours and margin of the look.
 */
#include "core/widgets/notices/collapsible_banner.h"

#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/banner_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

CollapsibleBanner::CollapsibleBanner(const QString& title, const CollapsibleBannerLook& look, QList<QWidget*> actions,
    QList<QWidget*> details, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
    , m_actions(std::move(actions))
    , m_header(new BannerHeader(this))
    , m_chevron(new QLabel(m_header))
    , m_shortTitle(new ElidedLabel(title, m_header))
    , m_fullTitle(new QLabel(title, m_header))
    , m_actionLine(new QWidget(m_header))
    , m_actionFlow(new FlowLayout(m_actionLine, 6, 4))
    , m_details(new QWidget(this))
{
    setObjectName(QStringLiteral("collapsibleBanner"));
    auto* outer = new QVBoxLayout(this);
    // The extra pixel on each side keeps the children off the 1-pixel border: with a margin of 8
    // the box starts at 8 and the content at 9.
    outer->setContentsMargins(look.margin + QMargins(1, 1, 1, 1));
    outer->setSpacing(0);

    m_header->setObjectName(QStringLiteral("collapsibleBannerHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setMinimumHeight(28);
    m_header->setAccessibleName(title);
    m_header->installEventFilter(this);
    connect(m_header, &QAbstractButton::clicked, this, &CollapsibleBanner::toggleRequested);
    auto* headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(4, 4, 4, 4);
    headerColumn->setSpacing(2);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(0);
    m_titleRow->addWidget(m_chevron, 0, Qt::AlignTop);
    m_titleRow->addSpacing(2);
    auto* icon = new QLabel(m_header);
    icon->setObjectName(QStringLiteral("collapsibleBannerIcon"));
    // A name in the look wins over the icon kind; the property records the name that is really
    // drawn.
    icon->setProperty("iconName", look.iconName.isEmpty() ? appIconName(look.icon) : look.iconName);
    icon->setPixmap(look.iconName.isEmpty() ? appIconPixmap(look.icon, look.foreground, 16)
                                            : iconPixmap(look.iconName, look.foreground, 16));
    m_titleRow->addWidget(icon, 0, Qt::AlignTop);
    m_titleRow->addSpacing(4);
    QFont bold = m_shortTitle->font();
    bold.setWeight(QFont::DemiBold);
    // Both titles share the font and the stretch, and only one shows at a time, so the row keeps
    // its shape when they swap. Mouse events pass through them to the header, so pressing the text
    // presses the button.
    for (QWidget* text : { static_cast<QWidget*>(m_shortTitle), static_cast<QWidget*>(m_fullTitle) }) {
        text->setFont(bold);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titleRow->addWidget(text, 1);
    }
    m_shortTitle->setMaxLines(2);
    m_fullTitle->setWordWrap(true);
    m_inlineActions = new QWidget(m_header);
    auto* inlineRow = new QHBoxLayout(m_inlineActions);
    inlineRow->setContentsMargins(6, 0, 0, 0);
    inlineRow->setSpacing(6);
    m_titleRow->addWidget(m_inlineActions, 0, Qt::AlignVCenter);
    headerColumn->addLayout(m_titleRow);
    headerColumn->addWidget(m_actionLine);
    outer->addWidget(m_header);

    auto* detailColumn = new QVBoxLayout(m_details);
    detailColumn->setContentsMargins(8, 0, 8, 8);
    // A wrapping text takes the banner's width: held to the left it kept a narrow width and lost its last lines.
    for (QWidget* detail : details)
        detailColumn->addWidget(detail, 0, detail->hasHeightForWidth() ? Qt::Alignment() : Qt::AlignLeft);
    // The property lets updateExpanded keep an empty area hidden, which would otherwise add its
    // bottom margin to an open banner.
    m_details->setVisible(false);
    m_details->setProperty("hasDetails", !details.isEmpty());
    outer->addWidget(m_details);

    // The header has not been laid out yet, so this placing is provisional; the filter corrects it
    // at the first resize that calls for the other one.
    placeActions();
    updateExpanded();
}

QWidget* CollapsibleBanner::header() const { return m_header; }

// Chosen by the state, not by which label is visible, so it also answers while the banner is
// hidden.
QString CollapsibleBanner::shownTitle() const { return m_expanded ? m_fullTitle->text() : m_shortTitle->text(); }

// Emits nothing, so the owner can call it from its toggleRequested handler without a loop.
void CollapsibleBanner::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    updateExpanded();
}

void CollapsibleBanner::updateExpanded()
{
    m_chevron->setPixmap(
        appIconPixmap(m_expanded ? AppIconKind::expandMore : AppIconKind::chevronRight, m_look.foreground, 20));
    m_shortTitle->setVisible(!m_expanded);
    m_fullTitle->setVisible(m_expanded);
    m_details->setVisible(m_expanded && m_details->property("hasDetails").toBool());
    m_header->setAccessibleDescription(m_expanded ? QStringLiteral("expandido") : QStringLiteral("recolhido"));
}

void CollapsibleBanner::placeActions()
{
    // A header 599 wide puts the actions below and one 600 wide keeps them inline; without actions
    // this stays false at any width.
    m_actionsBelow = !m_actions.isEmpty() && m_header->width() < actionsInlineFrom;
    for (QWidget* action : m_actions) {
        if (m_actionsBelow) {
            // Removing a widget from a layout that does not hold it does nothing, so the first
            // placing takes the same path as later moves. Adding it also gives it the new
            // container as parent.
            m_inlineActions->layout()->removeWidget(action);
            m_actionFlow->addWidget(action);
        } else {
            m_actionFlow->removeWidget(action);
            m_inlineActions->layout()->addWidget(action);
        }
    }
    m_actionLine->setVisible(m_actionsBelow);
    m_inlineActions->setVisible(!m_actionsBelow && !m_actions.isEmpty());
}

bool CollapsibleBanner::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only when the side of the limit changes: 640 to 610 moves nothing, 610 to 590 moves the
    // actions below. Without this test each resize would take the layouts apart again.
    if (watched == m_header && event->type() == QEvent::Resize && !m_actions.isEmpty()
        && (m_header->width() < actionsInlineFrom) != m_actionsBelow)
        placeActions();
    return QWidget::eventFilter(watched, event);
}

void CollapsibleBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_look.border, 1));
    painter.setBrush(m_look.background);
    // The pen is centred on its path, so half a pixel inwards puts the line on whole pixels: a box
    // 200 wide has its path from 0.5 to 199.5 and its stroke from 0 to 200.
    const QRectF box = QRectF(rect().marginsRemoved(m_look.margin)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, 6, 6);
}

} // namespace oravela

#include "moc_collapsible_banner.cpp"
