/*
 * Stacks a plain-text caption over a field in a new box widget, which becomes the field's parent
 * and so deletes it along with itself.
 */
#include "core/widgets/fields/captioned_field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(caption, box);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(label);
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

} // namespace oravela
