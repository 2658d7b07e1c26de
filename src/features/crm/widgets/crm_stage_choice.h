#pragma once

#include "core/json/json_read.h"

#include <QObject>

#include <optional>

namespace oravela {

class AppSelectField;

// The stage select of the lead forms: the funnel's stages and "Gerenciar estágios", after which the stages are
// read again. An empty or failed read changes nothing; a chosen stage the new list lacks gives way to its first.
class CrmStageChoice : public QObject
{
    Q_OBJECT

public:
    CrmStageChoice(AppSelectField* field, JsonList stages, std::optional<QString> chosen, QWidget* dialog);

    const std::optional<QString>& chosen() const { return m_chosen; }

private:
    void show();
    void manage();

    AppSelectField* m_field;
    QWidget* m_dialog;
    JsonList m_stages;
    std::optional<QString> m_chosen;
};

} // namespace oravela
