/*
 * Draws one funnel as a clickable frame and reports both ways of opening it, the button and a left
 * click on the frame, through the single signal `opened`. The texts are set once in the
 * constructor and nothing here changes them later, so a new count or name needs a new tile.
 */
#include "features/crm/widgets/crm_funnel_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/crm/models/crm_custom_funnel_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

CrmFunnelTile::CrmFunnelTile(
    const QString& name, const QString& description, std::optional<int> count, const QString& noun, QWidget* parent)
    : QFrame(parent)
    , m_countText(count ? crmFunnelCountText(*count, noun) : QString())
{
    setObjectName(QStringLiteral("crmFunnelTile"));
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 10);
    column->setSpacing(6);
    auto* title = new ElidedLabel(name);
    title->setObjectName(QStringLiteral("crmFunnelTileName"));
    title->setMaxLines(2);
    QFont strong = title->font();
    strong.setWeight(QFont::DemiBold);
    strong.setPixelSize(15);
    title->setFont(strong);
    column->addWidget(title);
    auto* about = new ElidedLabel(description.trimmed());
    about->setObjectName(QStringLiteral("crmFunnelTileDescription"));
    about->setMaxLines(2);
    about->setColor(appColors().inkSoft);
    about->setFixedHeight(40);
    column->addWidget(about);
    auto* row = new QHBoxLayout;
    // Without a count the label stays empty but is still added with its stretch, which keeps the
    // button at the right edge.
    auto* counted = new QLabel(m_countText);
    counted->setObjectName(QStringLiteral("crmFunnelTileCount"));
    // Plain text keeps Qt from reading anything in the count or its noun as markup.
    counted->setTextFormat(Qt::PlainText);
    counted->setProperty("textRole", QStringLiteral("caption"));
    row->addWidget(counted, 1);
    QPushButton* open = makeTextButton(QStringLiteral("Abrir"));
    open->setObjectName(QStringLiteral("crmFunnelTileOpen"));
    open->setIcon(themedIcon(QStringLiteral("arrow_forward"), appColors().ink));
    // Right-to-left layout puts the arrow after the word instead of before it.
    open->setLayoutDirection(Qt::RightToLeft);
    connect(open, &QPushButton::clicked, this, &CrmFunnelTile::opened);
    row->addWidget(open);
    column->addLayout(row);
}

void CrmFunnelTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the tile and released outside its rectangle opens nothing, nor does
    // another mouse button. A click on "Abrir" is accepted by the button itself, so it does not
    // also arrive here and emit twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit opened();
    // The tile is still used after the signal, so a slot connected to `opened` has to leave it
    // alive until this handler returns.
    QFrame::mouseReleaseEvent(event);
}

} // namespace oravela

#include "moc_crm_funnel_tile.cpp"
