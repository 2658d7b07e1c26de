#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

// The placeholder of a page whose load failed: a cloud-off icon, the message and an outlined
// "Tentar novamente" button that emits retryRequested().
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorState(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintIcons();

    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_retry;
};

} // namespace oravela
