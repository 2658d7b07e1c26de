#include "features/execution/widgets/execution_label.h"

#include <QLabel>

namespace oravela {

QLabel* executionLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

} // namespace oravela
