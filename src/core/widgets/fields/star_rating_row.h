#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QToolButton;

namespace oravela {

// Amber, shade 700: the filled stars.
inline QColor starRatingAmber() { return QColor::fromRgb(0xFFA000); }

// Five star buttons for a mark from 1 to 5 ("n de 5" each): those up to the mark are filled. Pressing one
// sets the mark and tells it.
class StarRatingRow : public QWidget
{
    Q_OBJECT

public:
    explicit StarRatingRow(int rating, QWidget* parent = nullptr);

    int rating() const { return m_rating; }
    // 0 leaves every star an outline.
    void setRating(int rating);
    // The colour of the stars not reached (amber, as the filled ones, unless set).
    void setOutlineColor(const QColor& color);
    QToolButton* star(int mark) const { return m_stars.value(mark - 1); }

Q_SIGNALS:
    void ratingChanged(int rating);

private:
    void paintStars();

    QList<QToolButton*> m_stars;
    int m_rating = 0;
    QColor m_outline;
};

} // namespace oravela
