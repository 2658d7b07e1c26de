#include "core/widgets/foundation/wrapped_label.h"

#include <QLabel>

namespace oravela {

QLabel* makeWrappedLabel(const QString& text, QWidget* parent, const char* role)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

} // namespace oravela
