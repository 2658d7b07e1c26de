#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace oravela {

// A notice box tinted with one tone: the icon and a short text side by side, and an optional control
// under them (the credit button, the partial-payment options).
class PaymentCallout : public QFrame
{
    Q_OBJECT

public:
    PaymentCallout(const QColor& tone, const QString& iconName, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // Placed under the text (ownership taken).
    void addChild(QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_tone;
    QLabel* m_text;
    QVBoxLayout* m_layout;
};

} // namespace oravela
