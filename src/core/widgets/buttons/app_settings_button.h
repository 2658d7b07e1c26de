#pragma once

#include "core/widgets/buttons/app_chip_shell.h"

namespace oravela {

// The settings button of page headers: the settings-look pill with the icon alone (tooltip
// "Configurações" unless one is given) or with a label (no tooltip unless given).
class AppSettingsButton : public AppChipShell
{
    Q_OBJECT

public:
    explicit AppSettingsButton(const QString& label = {}, const QString& tooltip = {},
        AppIconKind icon = AppIconKind::settings, QWidget* parent = nullptr);
};

} // namespace oravela
