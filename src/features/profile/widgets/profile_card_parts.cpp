/*
 * Small builders for the page's cards, each returning a widget or layout that already has its Qt
 * owner.
 */
#include "features/profile/widgets/profile_card_parts.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QLabel* profileSectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    // Keeps text that looks like markup from being drawn as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    return title;
}

QVBoxLayout* profileCardColumn(QWidget* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    return column;
}

QScrollArea* profileTabScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized with the viewport, so it needs no horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the content.
    scroll->setWidget(content);
    return scroll;
}

} // namespace oravela
