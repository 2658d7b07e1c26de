/*
 * Sets a chip shell up in the settings look, with the icon alone or beside a label.
 */
#include "core/widgets/buttons/app_settings_button.h"

namespace oravela {

AppSettingsButton::AppSettingsButton(const QString& label, const QString& tooltip, AppIconKind icon, QWidget* parent)
    : AppChipShell(AppCreateButtonStyle::settings, parent)
{
    setObjectName(QStringLiteral("appSettingsButton"));
    setText(label);
    if (label.isEmpty()) {
        // The icon alone brings its own size and even padding; with a label the shell's defaults
        // stay.
        setLeadingIcon(icon, 17);
        setPadding(QMargins(6, 6, 6, 6));
    } else {
        setLeadingIcon(icon);
    }
    setToolTip(!tooltip.isEmpty() ? tooltip : (label.isEmpty() ? QStringLiteral("Configurações") : QString()));
}

} // namespace oravela

#include "moc_app_settings_button.cpp"
