#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace oravela {

// "Código para tirar dinheiro da conta": up to two e-mails and two mobiles that receive the code every money
// outflow asks for. Saving waits for the code when the service asks one. Nothing is saved before the stored
// contacts were read: a failed read offers a retry, and "Salvar contatos" stays off until one succeeds.
class OutflowConfirmationCard : public QWidget
{
    Q_OBJECT

public:
    explicit OutflowConfirmationCard(QWidget* parent = nullptr);

    QLineEdit* emailField(int index) const { return m_emails[index]; }
    QLineEdit* phoneField(int index) const { return m_phones[index]; }
    QPushButton* saveButton() const { return m_save; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

private:
    void load();
    void fill(const QJsonObject& settings);
    void render();
    QCoro::Task<> save();

    QLineEdit* m_emails[2];
    QLineEdit* m_phones[2];
    QWidget* m_fields;
    QLabel* m_whatsappNote;
    QProgressBar* m_progress;
    QWidget* m_failure;
    QPushButton* m_save;
    bool m_loading = true;
    bool m_loaded = false;
    bool m_saving = false;
};

} // namespace oravela
