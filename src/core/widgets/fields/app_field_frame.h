#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oravela {

// The decoration of every form field of the kit: the label above the input, the helper text below it,
// and in the helper's place the error text while the field is in error (the input then shows the error
// border of the style sheet).
class AppFieldFrame : public QWidget
{
    Q_OBJECT

public:
    // The validation message of the field's current value, or nullopt when it is valid.
    using Validator = std::function<std::optional<QString>()>;

    AppFieldFrame(const QString& label, QWidget* input, QWidget* parent = nullptr);

    QWidget* input() const { return m_input; }
    QString label() const;
    void setLabel(const QString& label);
    // A field that holds something the user should notice: the label in the highlight colour.
    void setHighlighted(bool highlighted);
    void setHelperText(const QString& text, int maxLines = 0);
    QString helperText() const;

    // With `validateOnEdit`, a line edit inside the field is validated again on every edit by the user.
    void setValidator(Validator validator, bool validateOnEdit = false);
    bool hasValidator() const { return bool(m_validator); }
    // Runs the validator and shows its message; true when the field is valid.
    bool validate();
    void setErrorText(const QString& error);
    QString errorText() const { return m_error; }

private:
    void updateNote();

    QWidget* m_input;
    QLabel* m_label;
    QLabel* m_note;
    QString m_helper;
    int m_helperMaxLines = 0;
    QString m_error;
    Validator m_validator;
};

// Marks the widget and the inputs inside it (those that draw a border) as in error or not.
void setErrorState(QWidget* widget, bool error);

} // namespace oravela
