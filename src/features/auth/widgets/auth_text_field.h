#pragma once

#include "features/auth/widgets/auth_icons.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppIconButton;

// A labelled text field of the auth forms with an optional leading icon, an optional show/hide button
// for passwords and its validation message under it. Forms validate on submit only.
class AuthTextField : public QWidget
{
    Q_OBJECT

public:
    // Answers the message for an invalid text, or an empty text when it is valid.
    using Validator = std::function<QString(const QString&)>;

    AuthTextField(const QString& label, std::optional<AuthIconKind> icon = std::nullopt, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Shows the validator's message (or removes it) and answers whether the text is valid.
    bool validate();
    QString errorText() const;

    // Hides the text behind dots with a button (tooltip "Mostrar ou ocultar senha") that shows it again.
    void makePasswordField(bool withToggle = true);
    bool isObscured() const;

Q_SIGNALS:
    void textEdited(const QString& text);
    // Enter was pressed in the field.
    void submitted();

private:
    void setError(const QString& message);
    void updateToggleIcon();

    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_error;
    AppIconButton* m_toggle = nullptr;
    Validator m_validator;
};

// True when all fields pass; otherwise takes the user to the first one to fix.
bool validateAndFocusFirstError(const QList<AuthTextField*>& fields);

} // namespace oravela
