#pragma once

#include <QPushButton>

namespace oravela {

// The button looks of the theme's style sheet (the "variant" property).
QPushButton* makeFilledButton(const QString& label, QWidget* parent = nullptr);
QPushButton* makeTextButton(const QString& label, QWidget* parent = nullptr);
QPushButton* makeOutlinedButton(const QString& label, QWidget* parent = nullptr);

bool isTextButton(const QPushButton* button);

} // namespace oravela
