#pragma once

#include "core/api/shared_result.h"
#include "features/patient_documents_panel/widgets/document_signing.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace oravela {

class DocumentPrintPreviewDialog;
class DocumentsPanelState;
struct PrintPreviewAction;

// One pass of a record through the generation steps.
struct GenerationRun
{
    QJsonObject record;
    QString id;
    bool prescription = false;
    QDate documentDate;
    QString certificateKind = QStringLiteral("a1");
    // In the patient's record: published (a prescription always is), or signed.
    bool used = false;
    bool discardRequested = false;
    bool signedNow = false;
    std::optional<SignPath> chosen;
    std::optional<SharedResult<bool>> publishing;
};

// From a record the composer stored to a finished one: the preview with the print template and the date,
// the signature, the ready dialog with print, save and sending, and for a document nobody used the question
// of what to do with the draft. "Descartar e corrigir" takes the record back into the composer.
class DocumentGeneration : public QObject
{
    Q_OBJECT

public:
    static inline const QString draftExitKey = QStringLiteral("documentDraftExit");

    DocumentGeneration(QWidget* context, DocumentsPanelState* state, DocumentSigning* signing);

    // Puts the text of a discarded record back into the composer.
    void setApplySnapshot(std::function<void(QJsonObject)> apply) { m_applySnapshot = std::move(apply); }
    // Reads the history the panel shows again, waited for.
    void setRefresh(std::function<QCoro::Task<>()> refresh) { m_refresh = std::move(refresh); }

    QCoro::Task<> run(QJsonObject record, SignPath signPath, QJsonObject snapshot);

private:
    QCoro::Task<> showPreviewStep(std::shared_ptr<GenerationRun> run, SignPath path, bool finalStep, bool offerDiscard);
    QCoro::Task<bool> showReadyDialog(std::shared_ptr<GenerationRun> run, bool backToOptions, bool offerDiscard,
        std::optional<SharedResult<bool>> pending);
    QList<QWidget*> previewFields(
        std::shared_ptr<GenerationRun> run, SignPath path, bool showSignActions, std::function<void()> regenerate);
    QList<PrintPreviewAction> signRow(std::shared_ptr<GenerationRun> run, SignPath path) const;
    QWidget* readySidePanel(std::shared_ptr<GenerationRun> run, const std::function<void()>& print,
        const std::function<void()>& save, const QString& title);
    QCoro::Task<> changeDate(
        std::shared_ptr<GenerationRun> run, QPointer<QWidget> field, std::function<void()> regenerate);
    void markUsed(std::shared_ptr<GenerationRun> run);
    QCoro::Task<bool> publish(std::shared_ptr<GenerationRun> run);
    QCoro::Task<> draftCheck(std::shared_ptr<GenerationRun> run);
    QCoro::Task<> discardAndEdit(std::shared_ptr<GenerationRun> run, QJsonObject snapshot);
    QCoro::Task<bool> stillDraft(QString id);
    QCoro::Task<std::optional<QString>> askDraftExit();
    bool canDiscard(const QJsonObject& snapshot, bool alreadySigned) const;

    QPointer<QWidget> m_context;
    QPointer<DocumentsPanelState> m_state;
    QPointer<DocumentSigning> m_signing;
    std::function<void(QJsonObject)> m_applySnapshot;
    std::function<QCoro::Task<>()> m_refresh;
};

} // namespace oravela
