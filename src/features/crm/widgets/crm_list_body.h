#pragma once

#include <QList>
#include <QStackedWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class ErrorState;

// The body of the CRM's small list dialogs: a spinner while nothing is held, the failure with a retry when a
// load failed, the empty text, or the rows.
class CrmListBody : public QStackedWidget
{
    Q_OBJECT

public:
    explicit CrmListBody(const QString& emptyText, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& message);
    // Ownership taken; no row shows the empty text.
    void showRows(const QList<QWidget*>& rows);

Q_SIGNALS:
    void retryRequested();

private:
    QWidget* m_loading;
    ErrorState* m_error;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace oravela
