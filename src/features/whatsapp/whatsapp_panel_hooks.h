#pragma once

#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the patient panel takes from the patient register, which it cannot reach on its own (the register
// opens WhatsApp); given by the application. Without them the panel offers no way to link or register.
struct WhatsAppPanelHooks
{
    // The patient search picker: the chosen patient, none when closed.
    std::function<QCoro::Task<std::optional<QJsonObject>>(QWidget* context)> pickPatient {};
    // The new-patient form in a dialog, started with a name and phone: the saved patient's id.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString name, QString phone)>
        registerPatient {};
    // The quick task over `context`, about the patient ({"id", "full_name"}; none for an unlinked
    // conversation) and leading back to `origin` ({"route", "label"}); without it no "Criar tarefa".
    std::function<void(QWidget* context, std::optional<QJsonObject> patient, std::optional<QJsonObject> origin)>
        createTask {};
};

extern const Provider<WhatsAppPanelHooks> whatsAppPanelHooksProvider;

} // namespace oravela
