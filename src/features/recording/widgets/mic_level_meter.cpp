/*
 * Paints the microphone level as a row of bars whose heights are fixed and whose colours follow
 * the level. setLevel() stores the value and asks for a repaint; paintEvent() then has
 * micBarBand() sort each bar into a band, which barColor() turns into a colour.
 */
#include "features/recording/widgets/mic_level_meter.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/recording/models/mic_level.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

constexpr int meterHeight = 72;
constexpr int meterPadding = 12;

QColor barColor(MicBarBand band)
{
    switch (band) {
    case MicBarBand::green:
        return QColor(0x43, 0xA0, 0x47);
    case MicBarBand::amber:
        return QColor(0xFF, 0xA0, 0x00);
    case MicBarBand::red:
        return QColor(0xE5, 0x39, 0x35);
    // Unlit bars leave the switch and get the faint ink, so the full row stays visible.
    case MicBarBand::off:
        break;
    }
    return withOpacity(appColors().inkMuted, 0.2);
}

} // namespace

MicLevelMeter::MicLevelMeter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("micLevelMeter"));
    setFixedHeight(meterHeight);
}

void MicLevelMeter::setLevel(double level)
{
    m_level = level;
    // Only schedules a paint, so quick successive levels can share one.
    update();
}

void MicLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, appColors().background);
    const QRectF area = QRectF(rect()).adjusted(meterPadding, meterPadding, -meterPadding, -meterPadding);
    const double slot = area.width() / micMeterBars;
    for (int i = 1; i <= micMeterBars; ++i) {
        // Heights run from 24% to 100% of the area: with 48 px inside the padding, bar 1 of 20 is
        // 11.52 px and bar 20 is 48.
        const double height = area.height() * (double(i) / micMeterBars * 0.8 + 0.2);
        const QRectF bar(area.left() + slot * (i - 1) + 1, area.bottom() - height, slot - 2, height);
        QPainterPath path;
        path.addRoundedRect(bar, 3, 3);
        painter.fillPath(path, barColor(micBarBand(i, m_level)));
    }
}

} // namespace oravela

#include "moc_mic_level_meter.cpp"
