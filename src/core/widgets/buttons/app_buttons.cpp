/*
 * Makes QPushButtons whose look is told to the style sheet by dynamic properties; they all pass
 * through makeButton, which sets the shared cursor and Enter behaviour.
 */
#include "core/widgets/buttons/app_buttons.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"

namespace oravela {

namespace {

QPushButton* makeButton(const QString& label, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    // A null variant leaves the property unset, which is how the outlined look is asked for;
    // isTextButton then reads an empty string and answers false.
    if (variant)
        button->setProperty("variant", QString::fromLatin1(variant));
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog a push button is auto-default, and Enter could click it unasked.
    button->setAutoDefault(false);
    return button;
}

} // namespace

QPushButton* makeFilledButton(const QString& label, QWidget* parent) { return makeButton(label, "filled", parent); }

QPushButton* makeTextButton(const QString& label, QWidget* parent) { return makeButton(label, "text", parent); }

QPushButton* makeOutlinedButton(const QString& label, QWidget* parent) { return makeButton(label, nullptr, parent); }

QPushButton* makeTonalButton(const QString& label, QWidget* parent) { return makeButton(label, "tonal", parent); }

QPushButton* makeFilledIconButton(AppIconKind icon, const QString& tooltip, QWidget* parent)
{
    QPushButton* button = makeButton(QString(), "filled", parent);
    // The accent colour is read once, when the button is made.
    button->setIcon(appIcon(icon, currentAccent().onSecondary, 18));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    // Square: without this the style sheet's padding and least width make a pill of it.
    button->setProperty("iconOnly", true);
    button->setFixedSize(40, 40);
    return button;
}

bool isTextButton(const QPushButton* button) { return button->property("variant").toString() == u"text"; }

} // namespace oravela
