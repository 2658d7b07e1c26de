#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

// The call to create a clinic under the login form: "Ainda não tem conta?" between two divider lines and
// the outlined button "Criar minha clínica", which emits `pressed`.
class AuthSignupCta : public QWidget
{
    Q_OBJECT

public:
    explicit AuthSignupCta(QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

Q_SIGNALS:
    void pressed();

private:
    QPushButton* m_button;
};

} // namespace oravela
