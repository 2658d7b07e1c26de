#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/revenue/models/revenue_wizard_step.h"

#include <QList>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppDialogTitle;

// The frame both revenue wizards share: the title and its line, the strip of step chips, the current step
// in a scrolling body, and "Voltar" / "Próximo" ("Criar Receita" on the last step). It never leaves by
// itself: Escape, the close button and the window's close all ask the wizard (closeRequested), which
// closes it with closeWith once it decided.
class RevenueWizardShell : public AppDialog
{
    Q_OBJECT

public:
    RevenueWizardShell(QWidget* context, const QString& title, const QString& subtitle);

    // The pages, one per step, shown one at a time (ownership taken).
    void addPage(QWidget* page);
    void setLoading(bool loading);
    // Redraws the chips, the page shown and the buttons.
    void setSteps(const QList<RevenueWizardStep>& steps, int current);
    void setNavigation(bool canGoBack, bool canGoForward, bool canSubmit, bool saving);
    // Sends every way out to closeRequested (again, after a save action took the guard for itself).
    void askBeforeLeaving();

    int currentStep() const { return m_current; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* submitButton() const { return m_submit; }
    const QList<QPushButton*>& stepChips() const { return m_chips; }
    QScrollArea* body() const { return m_scroll; }

Q_SIGNALS:
    void stepTapped(int index);
    void backRequested();
    void nextRequested();
    void submitRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildStrip();
    QWidget* buildButtons();
    void rebuildChips(const QList<RevenueWizardStep>& steps);
    void styleChip(QPushButton* chip, const RevenueWizardStep& step, bool current);
    void updateSizing();

    QList<RevenueWizardStep> m_steps;
    int m_current = 0;
    bool m_loading = true;
    QList<QWidget*> m_pages;
    QList<QPushButton*> m_chips;
    QHBoxLayout* m_chipRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    QWidget* m_spinner = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_submit = nullptr;
    QPointer<QWidget> m_host;
};

} // namespace oravela
