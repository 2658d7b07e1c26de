#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/patient_documents/models/contract_draft.h"

#include <QJsonArray>
#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class AppTabChip;
class RichTextController;
class RichTextEditor;
class SaveAction;

// The term editor: one page per draft (chips switch between them, each keeping its text and undo), the
// print template each is laid out with, and the signature place and variables to insert. Confirming
// answers the drafts' payloads, in draft order, as a JSON array; nothing is saved here.
class ContractTermsEditorDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("contractTermsEditor");

    using Save = std::function<QCoro::Task<>(QJsonArray)>;

    ContractTermsEditorDialog(
        QWidget* context, QList<ContractDraft> drafts, const JsonList& printTemplates, bool sendAfter, Save save);
    ~ContractTermsEditorDialog() override;

    int currentIndex() const { return m_current; }
    void setCurrent(int index);
    RichTextEditor* editorAt(int index) const { return m_editors.at(index); }
    AppSelectField* printTemplateField() const { return m_printField; }
    const QList<ContractDraft>& drafts() const { return m_drafts; }

Q_SIGNALS:
    // The clinic's print templates as read again after "Gerenciar modelos de impressão".
    void printTemplatesReloaded(const JsonList& printTemplates);

private:
    void refreshPrintTemplates();
    QCoro::Task<> managePrintTemplates();
    QWidget* buildToolRow();
    void choosePrintTemplate(const QVariant& value);
    std::optional<QJsonObject> printTemplateById(const std::optional<QString>& id) const;
    QJsonArray payloads() const;
    void save();

    QList<ContractDraft> m_drafts;
    JsonList m_printTemplates;
    QList<RichTextController*> m_controllers;
    QList<RichTextEditor*> m_editors;
    QList<QWidget*> m_canvases;
    QList<AppTabChip*> m_chips;
    int m_current = 0;
    QLabel* m_title = nullptr;
    AppSelectField* m_printField = nullptr;
    QStackedWidget* m_pages = nullptr;
    Save m_save;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
