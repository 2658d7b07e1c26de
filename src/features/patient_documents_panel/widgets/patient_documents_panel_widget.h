#pragma once

#include "core/async/held_keys.h"
#include "features/patient_documents_panel/patient_documents_panel.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabBar;
class DocumentComposer;
class DocumentGeneration;
class DocumentSigning;
class DocumentLibraryPane;
class DocumentsPanelState;
class PatientDocumentHistory;

// One kind's documents panel: the library beside the composer on wide windows, "Modelos"/"Editor" under
// "Criar" on narrow ones, and the history under "Histórico". It loads the library (shared by the panels
// of the clinic), the tags, the list and the history together, then the professionals and the current
// consultation's variables in the background.
class PatientDocumentsPanel : public QWidget
{
    Q_OBJECT

public:
    // How the areas stand: side by side, the history alone, or the narrow two tabs.
    // `assistant`: a wide window whose composer holds the AI assistant shows the composer alone.
    enum class Arrangement { wideCreate, history, narrow, assistant };
    static constexpr int wideFrom = 900;

    PatientDocumentsPanel(PatientDocumentsPanelInputs inputs, QWidget* parent = nullptr);
    ~PatientDocumentsPanel() override;

    DocumentsPanelState* state() const { return m_state; }
    DocumentLibraryPane* library() const { return m_library; }
    DocumentComposer* composer() const { return m_composer; }
    DocumentSigning* signing() const { return m_signing; }
    PatientDocumentHistory* ownHistory() const { return m_history; }
    QWidget* hostHistory() const { return m_hostHistory; }
    AppTabBar* modeTabs() const { return m_modeTabs; }
    AppTabBar* narrowTabs() const { return m_narrowTabs; }
    Arrangement arrangement() const { return m_arrangement; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    QCoro::Task<> loadAll();
    // The record's history asked to repeat one of its documents in the composer.
    QCoro::Task<bool> repeatDocument(QJsonObject document);
    // The prescriptions' history asked to copy an earlier prescription into the composer.
    void repeatPrescription(const QJsonObject& prescription);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildContent();
    void arrange();
    bool composerHoldsAssistant() const;
    void showState();
    void showError(const QString& text);
    QCoro::Task<> loadProfessionals();
    QCoro::Task<> loadAppointmentTokens();
    QCoro::Task<> refreshHistory();
    void rebuildHostHistory();
    void runHistoryAction(const QString& value, const QJsonObject& document);
    QCoro::Task<> reloadOwnHistoryAfter(QCoro::Task<bool> change);
    void deleteDocument(const QJsonObject& document);
    QCoro::Task<> signFromHistory(QString value, QJsonObject document);
    QCoro::Task<> decideDeletion(QString requestId, bool approve);
    void wireGeneration();

    DocumentsPanelState* m_state = nullptr;
    bool m_loading = true;
    std::optional<QString> m_error;
    Arrangement m_arrangement = Arrangement::wideCreate;
    bool m_arranged = false;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    QWidget* m_sideColumn = nullptr;
    QWidget* m_narrowPages = nullptr;
    QStackedWidget* m_narrowStack = nullptr;
    AppTabBar* m_modeTabs = nullptr;
    AppTabBar* m_narrowTabs = nullptr;
    QWidget* m_libraryCard = nullptr;
    QWidget* m_composerCard = nullptr;
    QWidget* m_historyArea = nullptr;
    DocumentLibraryPane* m_library = nullptr;
    DocumentComposer* m_composer = nullptr;
    PatientDocumentHistory* m_history = nullptr;
    QWidget* m_hostHistory = nullptr;
    DocumentSigning* m_signing = nullptr;
    DocumentGeneration* m_generation = nullptr;
    // Documents whose deletion is asked or on its way: a second "Excluir" meanwhile sends nothing.
    QSet<QString> m_deleting;
    // Documents being copied into the composer for a repeat.
    HeldKeys m_repeating;
    // Deletion requests whose approval or denial is on its way: a second choice meanwhile sends nothing.
    HeldKeys m_deciding;
};

} // namespace oravela
