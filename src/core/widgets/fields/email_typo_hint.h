#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

// Under an e-mail field: "Você quis dizer …?" with a "Corrigir" button while the typed domain looks like
// a typo of a common one; "Corrigir" puts the suggestion into the field.
class EmailTypoHint : public QWidget
{
    Q_OBJECT

public:
    // Shows `field` (ownership taken) with the hint under it; `edit` is the field's text input.
    EmailTypoHint(QLineEdit* edit, QWidget* field, QWidget* parent = nullptr);

    QString hintText() const;
    QPushButton* fixButton() const { return m_fix; }

private:
    void refresh();

    QLineEdit* m_edit;
    QWidget* m_line = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_fix = nullptr;
    QString m_suggestion;
};

} // namespace oravela
