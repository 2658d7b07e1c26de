// A page that shows every widget of the kit in its states, to look at side by side: the kit must read as
// one product.
#pragma once

#include <QWidget>

namespace oravela::gallery {

QWidget* buildKitGallery(QWidget* parent = nullptr);

} // namespace oravela::gallery
