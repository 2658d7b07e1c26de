#pragma once

#include <QWidget>

class QLineEdit;

namespace oravela {

class AppIconButton;

// Minus, the quantity typed with a decimal comma, plus, and a remove button: the controls at the right of
// a material or kit component row.
class ExecutionQuantityBox final : public QWidget
{
    Q_OBJECT

public:
    ExecutionQuantityBox(const QString& text, const QString& removeTooltip, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    AppIconButton* removeButton() const { return m_remove; }
    // Writes the text without announcing it as typed.
    void showText(const QString& text);
    void setError(bool error);

Q_SIGNALS:
    void typed(const QString& text);
    void stepped(int delta);
    void removeRequested();

private:
    QLineEdit* m_field;
    AppIconButton* m_remove;
};

} // namespace oravela
