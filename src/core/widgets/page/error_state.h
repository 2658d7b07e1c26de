#pragma once

#include "core/widgets/page/page_state_icon.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

// The placeholder of a page whose load failed: a cloud-off icon (unless told another), the message and an
// outlined "Tentar novamente" button that emits retryRequested().
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorState(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    // A failure that is not the connection's (a document that would not build) shows the error mark.
    void setIcon(PageStateIconKind icon);
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintIcons();

    PageStateIconKind m_iconKind = PageStateIconKind::cloudOff;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_retry;
};

} // namespace oravela
