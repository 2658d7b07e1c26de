#pragma once

#include <QString>

class QWidget;

namespace oravela {

// Opens the text of a legal document over the window, most of its height, selectable.
void showLegalDocumentReader(QWidget* context, const QString& title, const QString& text);

} // namespace oravela
