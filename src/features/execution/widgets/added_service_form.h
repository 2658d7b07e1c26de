#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <functional>
#include <optional>

namespace oravela {

class AppSelectField;

// "Adicionar serviço": the activity a visit gains, chosen from the clinic's catalogue, which "Gerenciar
// procedimentos" may change while the form is open. Closes with the chosen catalogue entry, else nothing.
class AddedServiceForm final : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("added_service_form");

    // `catalogueChanged` receives the catalogue read again after it was managed.
    AddedServiceForm(QWidget* context, JsonList procedures, std::function<void(const JsonList&)> catalogueChanged);

    AppSelectField* activity() const { return m_activity; }

private:
    void fillActivities();
    void manageProcedures();
    void add();

    JsonList m_procedures;
    std::function<void(const JsonList&)> m_catalogueChanged;
    AppSelectField* m_activity;
};

// A catalogue entry's value in the form: its id, else its label, else its name.
QVariant addedServiceValue(const QJsonObject& procedure);
QCoro::Task<std::optional<QJsonObject>> chooseAddedService(
    QWidget* context, JsonList procedures, std::function<void(const JsonList&)> catalogueChanged);

} // namespace oravela
