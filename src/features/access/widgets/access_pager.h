#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace oravela {

class AppIconButton;

// "Página 2 de 5" between the previous and next buttons, shown only when there is more than one page.
// The audit log and the access history page the same way.
class AccessPager : public QWidget
{
    Q_OBJECT

public:
    explicit AccessPager(QWidget* parent = nullptr);

    void setPages(qint64 page, qint64 lastPage);
    // Keeps in a paged reply the page it is (the one asked for when its "meta" does not say) and the last one.
    static void notePages(QJsonObject& reply, qint64 requestedPage);
    void showPagesOf(const QJsonObject& reply);
    qint64 page() const { return m_page; }
    AppIconButton* previousButton() const { return m_previous; }
    AppIconButton* nextButton() const { return m_next; }
    QString text() const;

Q_SIGNALS:
    void pageRequested(qint64 page);

private:
    qint64 m_page = 1;
    qint64 m_lastPage = 1;
    AppIconButton* m_previous;
    QLabel* m_label;
    AppIconButton* m_next;
};

} // namespace oravela
