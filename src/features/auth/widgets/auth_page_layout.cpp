#include "features/auth/widgets/auth_page_layout.h"

#include "features/auth/widgets/auth_page_card.h"
#include "features/auth/widgets/brand_logo.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

AuthPageLayout::AuthPageLayout(QWidget* content, int logoSize, int maxWidth, QWidget* parent)
    : AuthPageBackground(parent)
    , m_scroll(new QScrollArea(this))
{
    // Each widget is made in its place: a subtree moved under another parent is walked again.
    auto* centred = new QWidget(m_scroll->viewport());
    auto* column = new QWidget(centred);
    column->setMaximumWidth(maxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(new BrandLogo(logoSize, column), 0, Qt::AlignHCenter);
    columnLayout->addSpacing(24);
    columnLayout->addWidget(new AuthPageCard(content, column));

    centred->setAttribute(Qt::WA_TranslucentBackground);
    auto* rows = new QVBoxLayout(centred);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);

    m_scroll->setWidget(centred);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab walks the fields and buttons, each scrolled into view; the scrolling area itself would be a stop
    // that shows nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    centred->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

} // namespace oravela

#include "moc_auth_page_layout.cpp"
