/*
 * Turns a chip shell into a create button; the full-size button form is on unless `compact` asks
 * for the pill.
 */
#include "core/widgets/buttons/app_create_button.h"

namespace oravela {

AppCreateButton::AppCreateButton(
    const QString& label, AppIconKind icon, AppCreateButtonStyle style, bool compact, QWidget* parent)
    : AppChipShell(style, parent)
{
    setObjectName(QStringLiteral("appCreateButton"));
    setText(label);
    setButtonForm(!compact);
    setLeadingIcon(icon);
}

} // namespace oravela

#include "moc_app_create_button.cpp"
