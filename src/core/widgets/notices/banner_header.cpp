#include "core/widgets/notices/banner_header.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

BannerHeader::BannerHeader(QWidget* parent)
    : QAbstractButton(parent)
{
    // A button asks for at least its whole content by default; the header cuts or wraps its title instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The banner draws the header's content; the header itself shows only that it holds the keyboard focus.
void BannerHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
}

} // namespace oravela

#include "moc_banner_header.cpp"
