/*
 * Builds a card with a pressable head and a body that a factory supplies on demand. A click on the
 * head flips the state through setOpen(), which is also the way in for callers, so the head, the
 * body and m_open change together.
 */
#include "features/print_templates/widgets/folding_card.h"

#include "core/widgets/buttons/app_link_card.h"
#include "core/widgets/data/app_surface_card.h"

#include <QVBoxLayout>

namespace oravela {

FoldingCard::FoldingCard(const QString& iconName, const QString& title, const QString& subtitle,
    std::function<QWidget*(QWidget*)> makeBody, QWidget* parent)
    : QWidget(parent)
    , m_makeBody(std::move(makeBody))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    auto* inside = new QWidget(card);
    m_column = new QVBoxLayout(inside);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_toggle = new AppLinkCard(iconName, title, subtitle, inside);
    m_toggle->setOpen(false);
    m_column->addWidget(m_toggle);
    card->setContent(inside);
    outer->addWidget(card);
    connect(m_toggle, &AppLinkCard::clicked, this, [this] { setOpen(!m_open); });
    setOpen(false);
}

void FoldingCard::setOpen(bool open)
{
    m_open = open;
    // The factory runs at most once; closing only hides the body, so whatever was entered in it
    // survives. Adding it to the column moves it from this widget to the one inside the card.
    if (open && !m_body) {
        m_body = m_makeBody(this);
        m_column->addWidget(m_body);
    }
    if (m_body)
        m_body->setVisible(open);
    m_toggle->setOpen(open);
}

} // namespace oravela

#include "moc_folding_card.cpp"
