#pragma once

#include <QString>

class QLayout;
class QWidget;

namespace oravela::gallery {

// A titled block of the gallery (ownership of `content` taken).
QWidget* gallerySection(const QString& title, QLayout* content);

} // namespace oravela::gallery
