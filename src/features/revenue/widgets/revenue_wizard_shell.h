#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/revenue/models/revenue_outcome.h"
#include "features/revenue/models/revenue_wizard_step.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppDialogTitle;
class AppSelectField;
class ErrorState;
class RevenuePaymentStepCard;
class SaveAction;
struct RevenuePaymentData;

// The frame both revenue wizards share: the title and its line, the strip of step chips, the current step
// in a scrolling body, and "Voltar" / "Próximo" ("Criar Receita" on the last step); and what both do to
// store their revenue or its draft and to be left. It never leaves by itself: Escape, the close button and
// the window's close ask first ("Sair sem salvar?") when something worth keeping was entered. How it ended
// is in `outcome` once it closed.
class RevenueWizardShell : public AppDialog
{
    Q_OBJECT

public:
    RevenueWizardShell(QWidget* context, const QString& title, const QString& subtitle);

    // The pages, one per step, shown one at a time (ownership taken).
    void addPage(QWidget* page);
    void setLoading(bool loading);
    // In place of the steps: the lists could not be loaded; "Tentar novamente" shows the spinner and runs
    // `retry`.
    void showLoadFailure(std::function<void()> retry);
    // Redraws the chips, the page shown and the buttons.
    void setSteps(const QList<RevenueWizardStep>& steps, int current);
    void setNavigation(bool canGoBack, bool canGoForward, bool canSubmit, bool saving);

    int currentStep() const { return m_current; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* submitButton() const { return m_submit; }
    const QList<QPushButton*>& stepChips() const { return m_chips; }
    QScrollArea* body() const { return m_scroll; }
    bool isSaving() const { return m_saving; }
    std::shared_ptr<const RevenueOutcome> outcome() const { return m_outcome; }
    // Set once a save's answer was lost (read after the wizard is gone).
    std::shared_ptr<const bool> answerLost() const;

protected:
    // What each wizard gives the frame.
    virtual void goTo(int step) = 0;
    virtual void submit() = 0;
    virtual bool isDirty() const = 0;
    virtual void saveDraft() = 0;
    virtual void redraw() = 0;

    // A step's page: a column of the step's parts, 12 px apart.
    static QWidget* stepPage();
    static QVBoxLayout* columnOf(QWidget* page);
    // The "Obs." step on `notes`: every edit is kept there and the wizard redrawn.
    QPlainTextEdit* addNotesPage(const QString& hint, QString* notes);
    // The steps both wizards end with: the payment on `payment` (a change redraws the wizard), the notes
    // (as addNotesPage) and the review's empty page.
    struct ClosingPages
    {
        RevenuePaymentStepCard* payment = nullptr;
        QPlainTextEdit* notes = nullptr;
        QWidget* review = nullptr;
    };
    ClosingPages addClosingPages(RevenuePaymentData* payment, const QString& notesHint, QString* notes);
    // The patient (read only) and the seller of the first step; the seller picked goes to `soldBy` and the
    // wizard is redrawn.
    AppSelectField* addPatientAndSeller(QVBoxLayout* column, const QString& patientName, std::optional<qint64>* soldBy);
    // The review's last cards: the payment, then the notes when any were typed.
    static void addPaymentAndNotesReview(
        QVBoxLayout* column, const RevenuePaymentData& payment, const JsonList& bankAccounts, const QString& notes);
    // The signed-in user takes card sales in instalments as one machine charge.
    static bool cardReceivablesOn();

    // Stores the revenue (created and approved) or its draft; the wizard closes once it is stored and stays
    // open with the reason otherwise.
    void runCreate(QString patientId, QJsonObject payload);
    void runDraft(QString patientId, QJsonObject payload);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void askBeforeLeaving();
    QCoro::Task<> confirmClose();
    QWidget* buildStrip();
    QWidget* buildButtons();
    void keepButtonsLast();
    void rebuildChips(const QList<RevenueWizardStep>& steps);
    void styleChip(QPushButton* chip, const RevenueWizardStep& step, bool current);
    void updateSizing();
    // The spinner, the load failure or the current page, as the load stands.
    void showBody();

    QList<RevenueWizardStep> m_steps;
    int m_current = 0;
    bool m_loading = true;
    bool m_loadFailed = false;
    QList<QWidget*> m_pages;
    QList<QPushButton*> m_chips;
    QWidget* m_pagesPlace = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    QWidget* m_spinner = nullptr;
    ErrorState* m_loadFailure = nullptr;
    std::function<void()> m_retryLoad;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_submit = nullptr;
    QPointer<QWidget> m_host;
    SaveAction* m_save = nullptr;
    bool m_saving = false;
    bool m_draftRun = false;
    std::shared_ptr<RevenueOutcome> m_outcome = std::make_shared<RevenueOutcome>(RevenueOutcome::none);
};

} // namespace oravela
