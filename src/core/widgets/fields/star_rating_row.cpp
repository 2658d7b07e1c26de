/*
 * Builds the row of star buttons once and then only repaints it: a click, setRating and
 * setOutlineColor all end in paintStars, which reads m_rating and m_outline.
 */
#include "core/widgets/fields/star_rating_row.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace oravela {

StarRatingRow::StarRatingRow(int rating, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("starRatingRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    for (int mark = 1; mark <= 5; ++mark) {
        auto* star = new QToolButton(this);
        star->setObjectName(QStringLiteral("star%1").arg(mark));
        star->setToolTip(QStringLiteral("%1 de 5").arg(mark));
        star->setAccessibleName(star->toolTip());
        star->setAutoRaise(true);
        star->setIconSize(QSize(32, 32));
        star->setCursor(Qt::PointingHandCursor);
        connect(star, &QToolButton::clicked, this, [this, mark] {
            // The mark is stored before the signal, so a slot that calls rating() reads the new
            // one.
            setRating(mark);
            Q_EMIT ratingChanged(mark);
        });
        row->addWidget(star);
        m_stars.append(star);
    }
    row->addStretch(1);
    setRating(rating);
}

void StarRatingRow::setRating(int rating)
{
    // Out-of-range marks are pulled in: 7 becomes 5 and -1 becomes 0. No signal goes out from
    // here, only from a click.
    m_rating = std::clamp(rating, 0, 5);
    paintStars();
}

void StarRatingRow::setOutlineColor(const QColor& color)
{
    m_outline = color;
    paintStars();
}

void StarRatingRow::paintStars()
{
    const QColor outline = m_outline.isValid() ? m_outline : starRatingAmber();
    for (int index = 0; index < m_stars.size(); ++index) {
        const bool filled = index < m_rating;
        // Indexes start at 0 and marks at 1: with a mark of 3, indexes 0 to 2 are filled and 3 and
        // 4 are outlines.
        m_stars[index]->setIcon(themedIcon(filled ? u"star" : u"star_outline", filled ? starRatingAmber() : outline));
        m_stars[index]->setProperty("filled", filled);
    }
}

} // namespace oravela

#include "moc_star_rating_row.cpp"
