/*
 * Shows a range text and a page position with buttons on either side of it. A click only emits
 * pageRequested with the neighbouring page number; m_page, the labels and the buttons stay as they
 * are until the owner answers with setPages.
 */
#include "core/widgets/page/range_pager.h"

#include "core/widgets/buttons/app_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

RangePager::RangePager(QWidget* parent)
    : QWidget(parent)
    , m_range(new QLabel(this))
    , m_previous(new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Página anterior"), this))
    , m_pageLabel(new QLabel(this))
    , m_next(new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Próxima página"), this))
{
    setObjectName(QStringLiteral("rangePager"));
    m_range->setTextFormat(Qt::PlainText);
    m_range->setProperty("textRole", QStringLiteral("muted"));
    m_pageLabel->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->addWidget(m_range);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    // m_page is read at the time of the click, so the request is relative to the last setPages
    // call.
    connect(m_previous, &AppIconButton::clicked, this, [this] { Q_EMIT pageRequested(m_page - 1); });
    connect(m_next, &AppIconButton::clicked, this, [this] { Q_EMIT pageRequested(m_page + 1); });
}

void RangePager::setPages(const QString& range, int page, int lastPage)
{
    m_page = page;
    m_range->setText(range);
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(page).arg(lastPage));
    // Pages count from 1. On page 1 of 5 only the next button is enabled, and on page 1 of 1
    // neither is.
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < lastPage);
}

QString RangePager::rangeText() const { return m_range->text(); }

QString RangePager::pageText() const { return m_pageLabel->text(); }

} // namespace oravela

#include "moc_range_pager.cpp"
