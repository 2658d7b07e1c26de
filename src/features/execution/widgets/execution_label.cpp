#include "features/execution/widgets/execution_label.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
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

QWidget* executionIconTitle(const QString& icon, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("executionTitleMark"));
    mark->setProperty("icon", icon);
    mark->setPixmap(iconPixmap(icon, currentAccent().primary, 20));
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addWidget(executionLabel(text, QStringLiteral("subtitle"), row), 1);
    return row;
}

} // namespace oravela
