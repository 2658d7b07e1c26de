/*
 * Edits the pharmacist's profile in a form and saves it through the session notifier. The
 * constructor fills one field per key from the session; save collects them with profile and hands
 * SaveAction a task that runs savePharmacistProfile, which turns the notifier's true or false into
 * a normal return or an exception. SaveAction also records a lost answer, which
 * showPharmacistProfileDialog passes to runFormDialog and uses to decide whether the pharmacist
 * must be read again. The notifier may go away during a wait, so the coroutines check a QPointer
 * before using it afterwards.
 */
#include "features/prescriptions/widgets/pharmacist_profile_dialog.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/prescriptions/models/pharmacist_session.h"
#include "features/prescriptions/models/pharmacy_dispense.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

QCoro::Task<> savePharmacistProfile(PharmacistSessionNotifier* session, QJsonObject profile)
{
    // The session may end while the save is out (the program closing): its error is read only while it lives.
    const QPointer<PharmacistSessionNotifier> alive(session);
    QCoro::Task<bool> saving = session->saveProfile(profile);
    const bool saved = co_await std::move(saving);
    if (saved)
        co_return;
    const QString fallback = QStringLiteral("Não foi possível salvar o cadastro.");
    // The general sentence serves two cases: the session is gone, or it is there but holds no
    // error text.
    const QString text = alive ? alive->session().error.value_or(fallback) : fallback;
    // Told as unknown, so the retry goes under the same key and the page reads the pharmacist again if left.
    if (alive && alive->lastSaveUnconfirmed())
        throw PartlyUnconfirmedWrite(text);
    throw PlainFailure(text);
}

} // namespace

PharmacistProfileDialog::PharmacistProfileDialog(QWidget* context, PharmacistSessionNotifier& session)
    : AppFormDialog(context, QStringLiteral("Meu cadastro"), FormDialogSizing { 640, 1100 })
    , m_session(session)
{
    setObjectName(QStringLiteral("pharmacistProfileDialog"));
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("Fica salvo na sua conta e assina as próximas dispensações sozinho."), fields(), "muted"));
    const QJsonObject pharmacist = session.session().pharmacist.value_or(QJsonObject {});
    // Labels pair with pharmacistProfileKeys by position. Both lists must keep the same order, and
    // there must be a label for each key, because labels.at(i) is read for every one.
    const QStringList labels { QStringLiteral("Farmacêutico responsável *"), QStringLiteral("CRF"),
        QStringLiteral("Telefone"), QStringLiteral("Farmácia *"), QStringLiteral("CNPJ da farmácia") };
    for (int i = 0; i < pharmacistProfileKeys.size(); ++i) {
        auto* edit = new QLineEdit(readText(pharmacist, pharmacistProfileKeys.at(i)));
        edit->setObjectName(pharmacistProfileKeys.at(i));
        edit->setAccessibleName(labels.at(i));
        // The key is kept beside its field, so field and profile work from this list and the saved
        // object has the same keys the form was filled from.
        m_fields.append({ pharmacistProfileKeys.at(i), edit });
        fields()->addField(new AppFieldFrame(labels.at(i), edit));
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    connect(cancel, &QPushButton::clicked, this, &AppDialog::reject);
    connect(save, &QPushButton::clicked, this, &PharmacistProfileDialog::save);
    setActions({ cancel, save });
    m_save = new SaveAction(this, save, QString());
    QList<QWidget*> locked { cancel };
    for (const auto& [key, edit] : std::as_const(m_fields))
        locked.append(edit);
    m_save->lockWhileSaving(locked);
    // The session words the failure itself (the service's message, else its own sentence).
    m_save->setFailureWording([](std::exception_ptr error) { return messageFromError(error); });
}

// Returns null for a key that has no field, so callers must check unless the key comes from
// pharmacistProfileKeys.
QLineEdit* PharmacistProfileDialog::field(const QString& key) const
{
    for (const auto& [name, edit] : m_fields) {
        if (name == key)
            return edit;
    }
    return nullptr;
}

QJsonObject PharmacistProfileDialog::profile() const
{
    QJsonObject profile;
    for (const auto& [key, edit] : m_fields)
        profile.insert(key, edit->text().trimmed());
    return profile;
}

void PharmacistProfileDialog::save()
{
    // The profile is collected when save is called, so the task sends those values whatever the
    // fields hold later. The capture takes the notifier's address, not the dialog, so the task
    // itself does not reach back into the form.
    m_save->run([session = &m_session, profile = profile()] { return savePharmacistProfile(session, profile); });
}

std::shared_ptr<const bool> PharmacistProfileDialog::answerLost() const { return m_save->answerLost(); }

QCoro::Task<bool> showPharmacistProfileDialog(QWidget* context, PharmacistSessionNotifier& session)
{
    const QPointer<PharmacistSessionNotifier> alive(&session);
    auto* dialog = new PharmacistProfileDialog(context, session);
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, PharmacistProfileDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    // Only an unconfirmed end leads to a new read, and the result is still false after it: true is
    // returned for a confirmed save alone.
    if (end == FormDialogEnd::unconfirmed && alive) {
        QCoro::Task<> reading = alive->reread();
        co_await std::move(reading);
    }
    co_return end == FormDialogEnd::saved;
}

} // namespace oravela

#include "moc_pharmacist_profile_dialog.cpp"
