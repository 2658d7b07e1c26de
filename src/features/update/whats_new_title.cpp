/*
 * Draws a dialog title as a 40-pixel tile beside stretching text. The icon and the tile's
 * background both derive from accent(), which the changelog entries also use for their "feature"
 * icon.
 */
#include "features/update/whats_new_title.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

WhatsNewTitle::WhatsNewTitle(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tile = new QLabel(this);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(themedIcon(u"auto_awesome", accent()).pixmap(22, 22));
    // HexArgb writes the alpha into the colour's name; the default format would drop it and paint
    // the tile opaque.
    tile->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(withOpacity(accent(), 0.10).name(QColor::HexArgb)));
    row->addWidget(tile);
    auto* title = new QLabel(text, this);
    title->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(title, 1);
}

QColor WhatsNewTitle::accent() { return appColors().gold600; }

} // namespace oravela

#include "moc_whats_new_title.cpp"
