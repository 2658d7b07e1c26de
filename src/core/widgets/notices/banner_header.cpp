#include "core/widgets/notices/banner_header.h"

namespace oravela {

BannerHeader::BannerHeader(QWidget* parent)
    : QAbstractButton(parent)
{
    // A button asks for at least its whole content by default; the header cuts or wraps its title instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void BannerHeader::paintEvent(QPaintEvent*) { }

} // namespace oravela

#include "moc_banner_header.cpp"
