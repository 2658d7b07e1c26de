/*
 * Draws the page buttons and turns clicks into pageRequested; it loads nothing and changes page
 * only when its owner calls setPages() or showPagesOf(). The owner passes each reply through
 * notePages() first, which stores the numbers that showPagesOf() reads back.
 */
#include "features/access/widgets/access_pager.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

AccessPager::AccessPager(QWidget* parent)
    : QWidget(parent)
    , m_previous(new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Página anterior"), this))
    , m_label(new QLabel(this))
    , m_next(new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Próxima página"), this))
{
    m_label->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("accessPager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_label);
    row->addWidget(m_next);
    row->addStretch(1);
    // No bounds check is needed for clicks, because setPages() disables the button that would
    // leave the range.
    connect(m_previous, &AppIconButton::clicked, this, [this] { Q_EMIT pageRequested(m_page - 1); });
    connect(m_next, &AppIconButton::clicked, this, [this] { Q_EMIT pageRequested(m_page + 1); });
    // Page 1 of 1 keeps the pager hidden until a reply gives more pages.
    setPages(1, 1);
}

void AccessPager::setPages(qint64 page, qint64 lastPage)
{
    m_page = page;
    m_lastPage = lastPage;
    m_label->setText(text());
    // Example: page 2 of 5 enables both buttons, page 5 of 5 only the previous one.
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < lastPage);
    setVisible(lastPage > 1);
}

void AccessPager::notePages(QJsonObject& reply, qint64 requestedPage)
{
    const QJsonObject meta = readMap(reply, u"meta");
    // Example: a reply without "meta" to a request for page 1 is stored as page 1 of 1.
    reply.insert(QStringLiteral("_page"), jsonIdAsInt(meta.value(u"current_page")).value_or(requestedPage));
    reply.insert(QStringLiteral("_last_page"), jsonIdAsInt(meta.value(u"last_page")).value_or(1));
}

void AccessPager::showPagesOf(const QJsonObject& reply)
{
    setPages(readInt(reply, u"_page", 1), readInt(reply, u"_last_page", 1));
}

QString AccessPager::text() const { return QStringLiteral("Página %1 de %2").arg(m_page).arg(m_lastPage); }

} // namespace oravela

#include "moc_access_pager.cpp"
