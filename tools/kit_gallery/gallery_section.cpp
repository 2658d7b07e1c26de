/*
 * Stacks a title label over the given layout in a new box without a parent, which adopts the
 * layout and its widgets and which the caller must place.
 */
#include "gallery_section.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela::gallery {

QWidget* gallerySection(const QString& title, QLayout* content)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* label = new QLabel(title);
    label->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(label);
    column->addLayout(content);
    return box;
}

} // namespace oravela::gallery
