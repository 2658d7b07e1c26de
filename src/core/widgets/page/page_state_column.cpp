#include "core/widgets/page/page_state_column.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

QVBoxLayout* makePageStateColumn(QWidget* owner, QLabel*& icon)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // Stretches above and below centre the column vertically; the texts keep the full width, so they
    // wrap only when the page is narrow.
    column->addStretch(1);
    icon = new QLabel(owner);
    icon->setObjectName(QStringLiteral("pageStateIcon"));
    icon->setFixedSize(pageStateIconSize, pageStateIconSize);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    return column;
}

void finishPageStateColumn(QVBoxLayout* column) { column->addStretch(1); }

QLabel* makePageStateMessage(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("pageStateMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

} // namespace oravela
