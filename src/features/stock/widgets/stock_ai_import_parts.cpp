#include "features/stock/widgets/stock_ai_import_parts.h"

#include <QLabel>
#include <QScrollArea>

namespace oravela {

QLabel* stockAiImportLabel(const QString& text, QWidget* parent, const QString& role)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QScrollArea* stockAiImportScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

} // namespace oravela
