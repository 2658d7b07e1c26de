#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/marketing/widgets/form_responses.h"

#include <QString>

#include <memory>

class QPushButton;

namespace oravela {

class FormResponseList;

// "Respostas — <form>": the answers loaded when it opened, each with its patient's-record button, and the
// CSV import and export. Closes with "reload" after an import that brought answers in.
class FormResponsesDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("marketing_form_responses");
    static inline const QString reloadAnswer = QStringLiteral("reload");

    FormResponsesDialog(QWidget* context, QString formId, QString formName, JsonList responses);

    FormResponseList* list() const { return m_list; }

private:
    void link(const QJsonObject& response);
    void import();

    QString m_formId;
    QString m_formName;
    FormResponseList* m_list = nullptr;
    QPushButton* m_import = nullptr;
    std::shared_ptr<FormResponsesImports> m_imports = std::make_shared<FormResponsesImports>();
};

} // namespace oravela
