#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QPushButton>

namespace oravela {

// The button looks of the theme's style sheet (the "variant" property).
QPushButton* makeFilledButton(const QString& label, QWidget* parent = nullptr);
QPushButton* makeTextButton(const QString& label, QWidget* parent = nullptr);
QPushButton* makeOutlinedButton(const QString& label, QWidget* parent = nullptr);
// The accent's pale container under its dark ink, without a border: a step below the filled button.
QPushButton* makeTonalButton(const QString& label, QWidget* parent = nullptr);
// A filled button holding an icon alone, as wide as it is tall; the tooltip names it.
QPushButton* makeFilledIconButton(AppIconKind icon, const QString& tooltip, QWidget* parent = nullptr);

bool isTextButton(const QPushButton* button);

} // namespace oravela
