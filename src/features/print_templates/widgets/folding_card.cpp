#include "features/print_templates/widgets/folding_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

FoldingCard::FoldingCard(
    const QString& title, const QString& subtitle, std::function<QWidget*(QWidget*)> makeBody, QWidget* parent)
    : QWidget(parent)
    , m_makeBody(std::move(makeBody))
    , m_title(title)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    auto* inside = new QWidget(card);
    m_column = new QVBoxLayout(inside);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_toggle = new QPushButton(title, inside);
    m_toggle->setFlat(true);
    m_toggle->setCheckable(true);
    m_toggle->setStyleSheet(QStringLiteral("text-align: left; font-weight: 600;"));
    m_column->addWidget(m_toggle);
    auto* hint = new QLabel(subtitle, inside);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("muted"));
    m_column->addWidget(hint);
    card->setContent(inside);
    outer->addWidget(card);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setOpen(!m_open); });
    setOpen(false);
}

void FoldingCard::setOpen(bool open)
{
    m_open = open;
    if (open && !m_body) {
        m_body = m_makeBody(this);
        m_column->addWidget(m_body);
    }
    if (m_body)
        m_body->setVisible(open);
    m_toggle->setChecked(open);
    m_toggle->setIcon(themedIcon(open ? u"expand_less" : u"expand_more", appColors().inkMuted));
}

} // namespace oravela
