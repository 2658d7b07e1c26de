#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class DocumentComposer;
class DocumentSigning;

// What the composer's buttons and the library's and history's requests do with the text: generating a
// document or a prescription, clearing, the reopened document's header, inserting templates and continuing
// a draft. Every question comes before the composer is locked, and every wait is followed by a check that
// the composer is still there.
class ComposerActions : public QObject
{
    Q_OBJECT

public:
    explicit ComposerActions(DocumentComposer* composer);

    // After each saved document: the panel reloads the history it shows, waited for.
    void setRefreshHistory(std::function<QCoro::Task<>()> refresh) { m_refreshHistory = std::move(refresh); }
    // Asks who signs before a record is stored.
    void setSigning(DocumentSigning* signing);

    QCoro::Task<> generate();
    QCoro::Task<> clearEditor();
    // True when nothing unsaved would be lost, or the user agreed to lose it.
    QCoro::Task<bool> confirmDiscard();
    QCoro::Task<> closeOpenDocument();
    QCoro::Task<> saveOpenDocument();
    enum class OpenDocumentAction { send, exportPdf, print };
    // The reopened document's "Enviar", "Exportar PDF" and "Imprimir".
    QCoro::Task<> onOpenDocument(OpenDocumentAction action);

    // Appends a template or a saved document to the body; none: the default notice, empty: no notice.
    QCoro::Task<bool> insertModel(QJsonObject record, std::optional<QString> successMessage = std::nullopt);
    // A draft of the history back in the composer, with its title, tags and professional. The draft itself
    // leaves the history only once the new document was created.
    QCoro::Task<> continueDraft(QJsonObject draft);
    // Where to file the text that came from a template of another tab: the type id (none for no type), or
    // nothing when the user cancelled.
    QCoro::Task<std::optional<std::optional<QString>>> confirmModelTab();
    // A stored draft at start: its reopened document read first, then the text put back.
    QCoro::Task<> restoreDraft(QJsonObject draft);

    // "Últimas receitas": one of the patient's last prescriptions appended to the body.
    QCoro::Task<> insertRecentPrescription();
    // An earlier prescription's text appended to the body (in "Livre"); false when it has none.
    bool appendPrescription(const QJsonObject& prescription);

    const std::optional<QString>& continuedDraftId() const { return m_continuedDraftId; }
    // A text reached a prescription written in lines: it goes back to "Livre", and says so.
    void backToFreeForText();

Q_SIGNALS:
    // A text reached the editor (the narrow layout shows the editor).
    void insertedIntoEditor();
    // A document or prescription was created; the generation step follows with who signs (a SignPath).
    void created(const QJsonObject& record, const QJsonObject& editorState, int signPath);

private:
    QCoro::Task<> generateDocument();
    QCoro::Task<> generatePrescription();
    QCoro::Task<std::optional<bool>> askPrescriptionKind();
    // None when the user cancelled.
    QCoro::Task<std::optional<int>> askSignPath();
    QCoro::Task<> refreshHistory();
    QCoro::Task<bool> insertTopicModel(QJsonObject record);
    QCoro::Task<> dropContinuedDraft();
    // Creates the record from `body`, empties the composer and hands the record to the generation step.
    QCoro::Task<> storeAndHandOver(std::function<QCoro::Task<QJsonObject>(QJsonObject)> create, QJsonObject body,
        int signPath, QString failureContext);
    void tellPrescriptionCreated(const QString& sncrWarning);

    QPointer<DocumentComposer> m_composer;
    QPointer<DocumentSigning> m_signing;
    std::function<QCoro::Task<>()> m_refreshHistory;
    std::optional<QString> m_continuedDraftId;
    bool m_exporting = false;
    // The same text generated again after a lost answer is the same creation: the service keeps one record.
    RetriedWrite<QJsonObject> m_creates;
    // So is the open document saved again unchanged: the retry meets the first update.
    RetriedWrite<QJsonObject> m_updates;
};

} // namespace oravela
