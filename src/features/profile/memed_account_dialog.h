#pragma once

#include "core/api/retried_write.h"
#include "core/state/provider.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace oravela {

// Whether the outside prescription service may be offered: false only when the service says the clinic
// has no such integration ("configured" false); any other answer, or a failed read, offers it. Asked
// again on every call.
class MemedAvailability
{
public:
    virtual ~MemedAvailability() = default;
    virtual QCoro::Task<bool> check() const;
};

extern const Provider<MemedAvailability> memedAvailableProvider;

// The prescriber account at the outside prescription service: confirm CPF, birth date, council
// registration and specialty and link it, or see that it is linked or that the clinic lacks the
// integration.
class MemedAccountDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("memed_account");

    MemedAccountDialog(QWidget* context, QStringList missingFields);

    QLineEdit* cpfField() const { return m_cpf; }
    QLineEdit* birthDateField() const { return m_birthDate; }
    QLineEdit* councilField() const { return m_council; }
    QLineEdit* specialtyField() const { return m_specialty; }
    bool isLoading() const { return m_loading; }

private:
    QWidget* buildForm();
    QCoro::Task<> load();
    QCoro::Task<> loadSpecialties();
    // After a failed read: the account and profile asked again.
    void readAgain();
    QCoro::Task<> link();
    void applyProfile(const QJsonObject& user);
    void render();

    bool m_loading = true;
    bool m_linking = false;
    // Linked again after a lost answer, with the same data, under the first try's keys: linked once.
    RetriedWrite<QJsonObject> m_links;
    bool m_configured = true;
    bool m_linked = false;
    bool m_loadFailed = false;
    std::optional<QString> m_message;
    QStringList m_missing;
    // One view shown at a time; the hidden ones take no room, so the dialog is as tall as the view shown.
    QList<QWidget*> m_views;
    QLabel* m_intro = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLabel* m_unconfiguredText = nullptr;
    QLineEdit* m_cpf = nullptr;
    QLineEdit* m_birthDate = nullptr;
    QLineEdit* m_council = nullptr;
    QLineEdit* m_specialty = nullptr;
    QStringListModel* m_specialties = nullptr;
};

// True after a link (and when the linked view is closed with "Fechar"), false for "Cancelar" and
// "Entendi", none when dismissed.
QCoro::Task<std::optional<bool>> showMemedAccountDialog(QWidget* context, QStringList missingFields = {});

} // namespace oravela
