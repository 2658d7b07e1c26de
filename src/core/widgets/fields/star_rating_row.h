#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace oravela {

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
    QToolButton* star(int mark) const { return m_stars.value(mark - 1); }

Q_SIGNALS:
    void ratingChanged(int rating);

private:
    void paintStars();

    QList<QToolButton*> m_stars;
    int m_rating = 0;
};

} // namespace oravela
