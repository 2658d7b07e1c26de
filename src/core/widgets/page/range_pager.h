#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

class AppIconButton;

// Under a list paged on the client: "Mostrando 51–100 de 240" on the left, then the previous button,
// "Página 2 de 5" and the next button. The owner says what is shown and moves the page on pageRequested.
class RangePager : public QWidget
{
    Q_OBJECT

public:
    explicit RangePager(QWidget* parent = nullptr);

    void setPages(const QString& range, int page, int lastPage);
    int page() const { return m_page; }
    QString rangeText() const;
    QString pageText() const;
    AppIconButton* previousButton() const { return m_previous; }
    AppIconButton* nextButton() const { return m_next; }

Q_SIGNALS:
    void pageRequested(int page);

private:
    int m_page = 1;
    QLabel* m_range;
    AppIconButton* m_previous;
    QLabel* m_pageLabel;
    AppIconButton* m_next;
};

} // namespace oravela
