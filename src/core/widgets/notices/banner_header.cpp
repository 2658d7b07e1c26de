#include "core/widgets/notices/banner_header.h"

namespace oravela {

BannerHeader::BannerHeader(QWidget* parent)
    : QAbstractButton(parent)
{
}

void BannerHeader::paintEvent(QPaintEvent*) { }

} // namespace oravela

#include "moc_banner_header.cpp"
