#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace oravela {

// The kiosk's PIN entry: six dots filled as digits are typed, the message in the error colour, the keypad
// ("1" to "9", backspace, "0" and the confirm key in the clinic's colour, usable from four digits). Digits,
// Backspace and Enter typed on a keyboard act as the keys.
class KioskPinPad : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(QChar)> digit;
        std::function<void()> backspace;
        std::function<void()> confirm;
    };

    KioskPinPad(const QColor& accent, const QColor& accentForeground, Actions actions, QWidget* parent = nullptr);

    void setPin(const QString& pin);
    void setMessage(const QString& message);
    QString message() const;
    QPushButton* confirmKey() const { return m_confirm; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* digitKey(const QString& digit, QWidget* parent);

    QColor m_accent;
    Actions m_actions;
    QWidget* m_dots; // the row of dots
    QLabel* m_message;
    QPushButton* m_confirm = nullptr;
    int m_filled = 0;
};

} // namespace oravela
