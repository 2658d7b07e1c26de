/*
 * Builds a frame tinted through its own style sheet and lays an icon label beside the caller's
 * text widget, which becomes the frame's child.
 */
#include "features/reminders/widgets/tinted_mark_banner.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

QFrame* tintedMarkBanner(const TintedMarkBannerLook& look, QWidget* text, QWidget* parent)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(look.name);
    const QColor& c = look.color;
    // The selector carries the object name, so nested frames with other names keep their own look.
    // %2 to %4 appear twice, and one arg() call fills both places.
    banner->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(%2, %3, %4, %5); border: 1px solid rgba(%2, "
                                         "%3, %4, %6); border-radius: 8px; }")
                              .arg(look.name)
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue())
                              .arg(look.fillAlpha)
                              .arg(look.borderAlpha));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 12, 10);
    auto* mark = new QLabel(banner);
    mark->setObjectName(look.markName);
    mark->setPixmap(iconPixmap(look.icon, c, look.iconSize));
    row->addWidget(mark, 0, Qt::AlignTop);
    // From here the banner owns the text and deletes it with itself.
    text->setParent(banner);
    row->addWidget(text, 1);
    return banner;
}

} // namespace oravela
