#pragma once

#include <QString>

class QLabel;

namespace oravela {

// Service text shown as it is (never as markup), wrapped, in the text role given.
QLabel* budgetLabel(const QString& text, const QString& role = {});

} // namespace oravela
