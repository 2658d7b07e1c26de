#pragma once

#include <QAbstractButton>

namespace oravela {

// A column title that sorts its table when clicked; the sorting column shows an arrow (up ascending).
class SortableHeaderLabel : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SortableHeaderLabel(const QString& label, QWidget* parent = nullptr);

    void setSort(bool active, bool ascending);
    bool isActive() const { return m_active; }
    bool isAscending() const { return m_ascending; }

    QSize sizeHint() const override;
    // The title as drawn: whole while it fits, else elided.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowRoom() const;
    int textWidth() const;

    bool m_active = false;
    bool m_ascending = true;
};

} // namespace oravela
