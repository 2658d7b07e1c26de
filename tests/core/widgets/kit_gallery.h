// A page that shows every widget of the kit in its states, for screenshots: the kit must read as one
// product.
#pragma once

#include <QWidget>

namespace oravela::tests {

QWidget* buildKitGallery();

} // namespace oravela::tests
