/*
 * Shows a single pill whose measuring and painting are left to badgePill. Colours are worked out
 * from the tone and surface at each paint, so the setters only store a value and ask for a
 * repaint.
 */
#include "core/widgets/data/app_badge.h"

#include "core/widgets/data/badge_pill.h"

#include <QPainter>

namespace oravela {

AppBadge::AppBadge(QString label, BadgeTone tone, QIcon icon, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_tone(tone)
    , m_icon(std::move(icon))
{
    // Reads the member, because the parameter was moved from above.
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void AppBadge::setTone(BadgeTone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void AppBadge::setSurface(const QColor& surface)
{
    m_surface = surface;
    update();
}

BadgeColors AppBadge::colors() const { return badgeColorsOn(m_tone, m_surface); }

void AppBadge::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(m_label);
    // A new label changes the size hint, so the layout must ask again; setTone() needs only a
    // repaint.
    updateGeometry();
    update();
}

QSize AppBadge::sizeHint() const { return badgePill::size(font(), m_label, !m_icon.isNull()); }

QSize AppBadge::minimumSizeHint() const { return badgePill::minimumSize(font(), !m_icon.isNull()); }

void AppBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    badgePill::paint(painter, rect(), m_label, colors(), font(), m_icon);
}

} // namespace oravela

#include "moc_app_badge.cpp"
