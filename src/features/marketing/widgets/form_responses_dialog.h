#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/marketing/widgets/form_responses.h"

#include <QSet>
#include <QString>

#include <memory>

class QPushButton;

namespace oravela {

class FormResponseList;

// One answer put on one patient's record.
struct FormResponseLinkAttempt
{
    QString responseId;
    QString patientId;
    bool operator==(const FormResponseLinkAttempt&) const = default;
};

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
    void sendLink(const QString& responseId, const QString& patientId);
    void readLinkAgain(const QString& responseId);
    void import();

    QString m_formId;
    QString m_formName;
    FormResponseList* m_list = nullptr;
    QPushButton* m_import = nullptr;
    std::shared_ptr<FormResponsesImports> m_imports = std::make_shared<FormResponsesImports>();
    // The answers whose link is being chosen or sent.
    QSet<QString> m_linking;
    RetriedWrite<FormResponseLinkAttempt> m_links;
};

} // namespace oravela
