/*
 * Lays out a warning icon beside a wrapping message and paints a faint danger-coloured box behind
 * them. The constructor ends by passing its answer to setAvailable, so the first state and later
 * changes follow the same rule.
 */
#include "core/widgets/notices/storage_upload_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

StorageUploadBanner::StorageUploadBanner(std::optional<bool> available, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("storageUploadBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"cloud_off", appColors().danger, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(message, this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    setAvailable(available);
}

// An empty optional is not equal to false, so both an unknown answer and true hide the bar; only a
// false that was really given shows it.
void StorageUploadBanner::setAvailable(std::optional<bool> available)
{
    // Without a parent yet, showing would open the bar as a window of its own; left unhidden, it shows with
    // the page that lays it out.
    if (available == false && !parentWidget())
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    else
        setVisible(available == false);
}

void StorageUploadBanner::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(colors.danger, 0.35), 1));
    painter.setBrush(withOpacity(colors.danger, 0.08));
    // The half-pixel inset keeps the 1-pixel outline whole inside the widget instead of cut at its
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_storage_upload_banner.cpp"
