#pragma once

#include "core/widgets/buttons/app_chip_shell.h"

namespace oravela {

// The create button of page headers ("Novo item", "Importar de PDF"): a filled button with an 18 px
// icon, or with `compact` the pill of the same look. A button without an action is shown disabled
// (setEnabled(false)).
class AppCreateButton : public AppChipShell
{
    Q_OBJECT

public:
    AppCreateButton(const QString& label, AppIconKind icon, AppCreateButtonStyle style = AppCreateButtonStyle::primary,
        bool compact = false, QWidget* parent = nullptr);
};

} // namespace oravela
