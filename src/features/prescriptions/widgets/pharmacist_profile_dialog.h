#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class PharmacistSessionNotifier;
class SaveAction;

// "Meu cadastro": the pharmacist's professional data, kept in the pharmacist's account and signing every
// later dispensation. "Salvar" saves from the dialog, which stays open with the fields as typed until the
// service took them. Whether the profile is complete is the service's to say.
class PharmacistProfileDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("pharmacistProfile");

    PharmacistProfileDialog(QWidget* context, PharmacistSessionNotifier& session);

    QLineEdit* field(const QString& key) const;
    QJsonObject profile() const;
    void save();
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

private:
    PharmacistSessionNotifier& m_session;
    QList<std::pair<QString, QLineEdit*>> m_fields;
    SaveAction* m_save;
};

// True once saved; left after a lost answer, the pharmacist is read again.
QCoro::Task<bool> showPharmacistProfileDialog(QWidget* context, PharmacistSessionNotifier& session);

} // namespace oravela
