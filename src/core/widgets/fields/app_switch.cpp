#include "core/widgets/fields/app_switch.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 22;
constexpr int kThumbMargin = 3;

} // namespace

AppSwitch::AppSwitch(QWidget* parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_slide->setDuration(120);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        if (isVisible())
            m_slide->start();
        else
            m_position = on ? 1.0 : 0.0;
    });
}

QSize AppSwitch::sizeHint() const { return { kTrackWidth + 4, kTrackHeight + 4 }; }

void AppSwitch::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QRectF track(2, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const QColor on = currentAccent().primary;
    const QColor off = colors.border;
    QColor fill;
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * m_position,
        off.greenF() + (on.greenF() - off.greenF()) * m_position,
        off.blueF() + (on.blueF() - off.blueF()) * m_position);
    painter.setPen(hasFocus() ? QPen(currentAccent().primary.darker(130), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const double thumb = kTrackHeight - 2 * kThumbMargin;
    const double x = track.left() + kThumbMargin + (kTrackWidth - 2 * kThumbMargin - thumb) * m_position;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + kThumbMargin, thumb, thumb));
}

} // namespace oravela

#include "moc_app_switch.cpp"
