#include "core/widgets/buttons/app_buttons.h"

namespace oravela {

namespace {

QPushButton* makeButton(const QString& label, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    if (variant)
        button->setProperty("variant", QString::fromLatin1(variant));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

} // namespace

QPushButton* makeFilledButton(const QString& label, QWidget* parent) { return makeButton(label, "filled", parent); }

QPushButton* makeTextButton(const QString& label, QWidget* parent) { return makeButton(label, "text", parent); }

QPushButton* makeOutlinedButton(const QString& label, QWidget* parent) { return makeButton(label, nullptr, parent); }

bool isTextButton(const QPushButton* button) { return button->property("variant").toString() == u"text"; }

} // namespace oravela
