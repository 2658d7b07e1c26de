/*
 * Small widget builders for the import screens, which hand what they create to a Qt parent so that
 * it is deleted along with it.
 */
#include "features/stock/widgets/stock_ai_import_parts.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QLabel* stockAiImportLabel(const QString& text, QWidget* parent, const QString& role)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // An empty role leaves the property unset.
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QWidget* stockAiImportCaptioned(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(caption, cell);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(label);
    // The field moves from its earlier parent into the cell, which owns it from here on.
    field->setParent(cell);
    column->addWidget(field);
    return cell;
}

QScrollArea* stockAiImportScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so wrapped labels reflow.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

} // namespace oravela
