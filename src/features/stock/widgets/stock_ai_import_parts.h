#pragma once

#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace oravela {

// A label that draws its text as given (service text included), wrapped, in the theme's `role` when set.
QLabel* stockAiImportLabel(const QString& text, QWidget* parent, const QString& role = {});
// A field with its caption above it, as the select fields show theirs (a filled field keeps its name).
QWidget* stockAiImportCaptioned(const QString& caption, QWidget* field, QWidget* parent);
// A frameless scroll area around `content`, which follows the area's width.
QScrollArea* stockAiImportScroll(QWidget* content, QWidget* parent);

} // namespace oravela
