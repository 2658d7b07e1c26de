/*
 * Holds the frame both revenue wizards share: a strip of step chips, a scrolling body and a row of
 * buttons. All pages stay in the body at once and showBody() shows the current one, the spinner or
 * the load failure. Pages are added first; setSteps() then picks the current step and restyles the
 * chips, and setNavigation() enables the buttons. Edits write straight into the caller's data and
 * then call redraw(). Creating and saving a draft share one SaveAction, whose savingChanged keeps
 * m_saving up to date, and m_saving blocks a second save and closing.
 */
#include "features/revenue/widgets/revenue_wizard_shell.h"

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/stop_scroll_chain.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/models/revenue_seller.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_leave_question.h"
#include "features/revenue/widgets/revenue_payment_step_card.h"
#include "features/revenue/widgets/revenue_review.h"
#include "features/revenue/widgets/revenue_save_steps.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int revenueShellWidth = 760;
constexpr double revenueShellHeightFraction = 0.92;

} // namespace

// The order matters: buildButtons() has to run before the SaveAction is made, since that takes
// m_submit, and the leave guard is set after it.
RevenueWizardShell::RevenueWizardShell(QWidget* context, const QString& title, const QString& subtitle)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("revenueWizard"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    auto* heading = new QWidget;
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(2);
    auto* titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setProperty("textRole", QStringLiteral("title"));
    headingColumn->addWidget(titleLabel);
    headingColumn->addWidget(makeWrappedLabel(subtitle, heading, "muted"));
    auto* titleRow = new AppDialogTitle(heading);
    titleRow->setCloseAction([this] { confirmClose(); });
    column->addWidget(titleRow);
    column->addWidget(buildStrip());

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("revenueWizardBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pages = new QWidget;
    m_pagesPlace = pages;
    m_pageColumn = new QVBoxLayout(pages);
    m_pageColumn->setContentsMargins(2, 4, 8, 4);
    m_pageColumn->setSpacing(0);
    // The body column keeps a fixed shape: the spinner first, the pages in the middle, a stretch
    // last. addPage() and showLoadFailure() count on these positions when they insert.
    m_spinner = new QWidget;
    auto* spinnerRow = new QHBoxLayout(m_spinner);
    spinnerRow->addStretch(1);
    spinnerRow->addWidget(new BusySpinner(32, currentAccent().primary, m_spinner));
    spinnerRow->addStretch(1);
    m_spinner->setMinimumHeight(160);
    m_pageColumn->addWidget(m_spinner);
    m_pageColumn->addStretch(1);
    m_scroll->setWidget(pages);
    // The steps sit on the dialog's own surface: setWidget() fills the content with the window colour.
    pages->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    stopScrollChain(m_scroll);
    column->addWidget(m_scroll, 1);
    column->addWidget(new DividerLine(this));
    column->addWidget(buildButtons());

    m_save = new SaveAction(this, m_submit, QStringLiteral("Erro ao criar receita"));
    // The wording is chosen when the failure happens, not here: m_draftRun then tells which of the
    // two saves was running.
    m_save->setFailureWording([this](std::exception_ptr error) {
        return errorNotice(
            m_draftRun ? QStringLiteral("Erro ao salvar rascunho") : QStringLiteral("Erro ao criar receita"), error);
    });
    // m_saving is set before redraw(), so whatever is redrawn already sees the new state.
    connect(m_save, &SaveAction::savingChanged, this, [this](bool saving) {
        m_saving = saving;
        redraw();
    });
    // After the save action, which guards the dialog for itself.
    askBeforeLeaving();
    updateSizing();
}

std::shared_ptr<const bool> RevenueWizardShell::answerLost() const { return m_save->answerLost(); }

// The first callable always answers false, which leaves every decision about leaving to
// confirmClose(); that one closes without a question when nothing was edited.
void RevenueWizardShell::askBeforeLeaving()
{
    setLeaveGuard([] { return false; }, [this] { confirmClose(); });
}

// The page has no parent until addPage() puts it into the body, so each page made here must be
// handed on.
QWidget* RevenueWizardShell::stepPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return page;
}

// Gives null for a page whose layout is not a QVBoxLayout. The callers use the result unchecked,
// so pass pages made by stepPage().
QVBoxLayout* RevenueWizardShell::columnOf(QWidget* page) { return qobject_cast<QVBoxLayout*>(page->layout()); }

// Adds the three last pages in the order payment, notes, review. Pages are matched to steps by
// position, so the wizard's own pages must be added before this call and its step list must end in
// the same order. Both payment and notes are edited in place and must outlive the dialog's fields.
// The review page starts as an empty column.
RevenueWizardShell::ClosingPages RevenueWizardShell::addClosingPages(
    RevenuePaymentData* payment, const QString& notesHint, QString* notes)
{
    ClosingPages pages;
    // Today is read once, when the page is made; a wizard left open past midnight keeps the
    // earlier day.
    pages.payment = new RevenuePaymentStepCard(payment, readProvider(clinicClockProvider).today());
    connect(pages.payment, &RevenuePaymentStepCard::changed, this, [this] { redraw(); });
    addPage(pages.payment);
    pages.notes = addNotesPage(notesHint, notes);
    pages.review = stepPage();
    addPage(pages.review);
    return pages;
}

// Adds the patient as a read-only field and the seller as a select. The choice is written through
// soldBy, which must stay valid as long as the select can change.
AppSelectField* RevenueWizardShell::addPatientAndSeller(
    QVBoxLayout* column, const QString& patientName, std::optional<qint64>* soldBy)
{
    column->addWidget(new AppFieldFrame(
        QStringLiteral("Paciente"), makeRevenueReadOnlyEdit(QStringLiteral("revenuePatient"), patientName)));
    AppSelectField* seller = makeRevenueSellerSelect({});
    column->addWidget(seller);
    // The seller is stored before redraw(), so the redraw works with the new choice.
    connect(seller, &AppSelectField::valueChanged, this, [this, soldBy](const QVariant& value) {
        *soldBy = revenueSellerOf(value);
        redraw();
    });
    return seller;
}

// Adds to the column without clearing it, so a caller that shows the review again must empty it
// first. Notes made only of blanks get no card, and others are shown without the blanks around
// them.
void RevenueWizardShell::addPaymentAndNotesReview(
    QVBoxLayout* column, const RevenuePaymentData& payment, const JsonList& bankAccounts, const QString& notes)
{
    column->addWidget(revenuePaymentReviewCard(payment, bankAccounts));
    if (!notes.trimmed().isEmpty())
        column->addWidget(
            revenueReviewCard(QStringLiteral("Observações"), { makeWrappedLabel(notes.trimmed(), nullptr) }));
}

QPlainTextEdit* RevenueWizardShell::addNotesPage(const QString& hint, QString* notes)
{
    QWidget* page = stepPage();
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(QStringLiteral("revenueNotes"));
    edit->setPlaceholderText(hint);
    const int line = edit->fontMetrics().lineSpacing();
    // The field is kept between six and ten text lines plus 20 px: with a line spacing of 16 px
    // that is 116 to 180 px. Longer notes scroll inside it.
    edit->setMinimumHeight(line * 6 + 20);
    edit->setMaximumHeight(line * 10 + 20);
    columnOf(page)->addWidget(new AppFieldFrame(QStringLiteral("Observações"), edit));
    columnOf(page)->addStretch(1);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, notes] {
        // The signal can also come without a new text, for example when the field is filled from
        // the same notes. Stopping here spares a needless redraw.
        if (edit->toPlainText() == *notes)
            return;
        *notes = edit->toPlainText();
        redraw();
    });
    addPage(page);
    return edit;
}

// Reads the signed-in user's flag at each call, so the answer follows the user of that moment.
bool RevenueWizardShell::cardReceivablesOn()
{
    return hasFlag(readProvider(authProvider).user(), QStringLiteral("financial.card_receivables"));
}

// Starts the create unless a save is already running. The wizard learns how it ended through the
// shared m_outcome.
void RevenueWizardShell::runCreate(QString patientId, QJsonObject payload)
{
    if (m_saving)
        return;
    // A draft whose answer was lost may be stored: under its key the service would hand that draft back
    // and the revenue would approve it. A create retried after its own lost answer keeps its key.
    if (m_draftRun)
        m_save->startNewAction();
    // Cleared only after the check above has read it. It also has to be right before the run
    // starts, because the failure wording depends on it.
    m_draftRun = false;
    // The callable owns copies of all it needs and holds the dialog weakly, so it doesn't depend
    // on this call's arguments or on the dialog staying alive.
    m_save->run([dialog = QPointer<QWidget>(this), patientId, payload, outcome = m_outcome] {
        return saveRevenue(dialog, patientId, payload, outcome);
    });
}

// The draft's counterpart of runCreate(). The flag set here picks the draft's failure wording and
// makes a later create start a new action.
void RevenueWizardShell::runDraft(QString patientId, QJsonObject payload)
{
    if (m_saving)
        return;
    m_draftRun = true;
    m_save->run([dialog = QPointer<QWidget>(this), patientId, payload, outcome = m_outcome] {
        return saveRevenueDraft(dialog, patientId, payload, outcome);
    });
}

// The one way out for the title's close button and the leave guard. Nothing happens during a save,
// and an unedited wizard closes at once. Otherwise the user is asked: "discard" closes, "draft"
// saves, and no answer or any other one leaves the wizard open.
QCoro::Task<> RevenueWizardShell::confirmClose()
{
    if (m_saving)
        co_return;
    if (!isDirty()) {
        closeWith(false);
        co_return;
    }
    // Taken before the wait, because the dialog may be destroyed while the question is open. After
    // it, members may be touched only if self still holds, and m_saving is checked again since a
    // save may have begun meanwhile.
    QPointer<RevenueWizardShell> self(this);
    QCoro::Task<std::optional<QString>> asking = askRevenueLeave(this);
    const std::optional<QString> answer = co_await std::move(asking);
    if (!self || m_saving)
        co_return;
    if (answer == u"discard")
        closeWith(false);
    else if (answer == u"draft")
        saveDraft();
}

// The chips sit in a scroll area of their own, so a narrow dialog scrolls them sideways instead of
// being forced wider.
QWidget* RevenueWizardShell::buildStrip()
{
    auto* strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("revenueWizardSteps"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* track = new QWidget;
    track->setObjectName(QStringLiteral("revenueWizardStepTrack"));
    track->setStyleSheet(QStringLiteral("QWidget#revenueWizardStepTrack { background: %1; border-radius: 10px; }")
                             .arg(appColors().sage50.name()));
    m_chipRow = new QHBoxLayout(track);
    m_chipRow->setContentsMargins(4, 4, 4, 4);
    m_chipRow->setSpacing(4);
    // This stretch stays last and keeps the chips to the left; rebuildChips() inserts them in
    // front of it.
    m_chipRow->addStretch(1);
    strip->setWidget(track);
    strip->setFixedHeight(52);
    return strip;
}

// All three buttons are made once. setSteps() decides whether Next or the submit button shows, and
// setNavigation() which of them can be pressed.
QWidget* RevenueWizardShell::buildButtons()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_back = makeOutlinedButton(QStringLiteral("Voltar"), row);
    m_back->setObjectName(QStringLiteral("revenueWizardBack"));
    m_back->setIcon(themedIcon(u"chevron_left", appColors().ink));
    m_next = makeFilledButton(QStringLiteral("Próximo"), row);
    m_next->setObjectName(QStringLiteral("revenueWizardNext"));
    m_next->setIcon(themedIcon(u"chevron_right", Qt::white));
    // Mirrors the button so that the chevron stands after the text.
    m_next->setLayoutDirection(Qt::RightToLeft);
    m_submit = makeFilledButton(QStringLiteral("Criar Receita"), row);
    m_submit->setObjectName(QStringLiteral("revenueWizardSubmit"));
    // The step numbers are not checked here: at the first step, canGoBack must be false to keep
    // this from asking for step -1.
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_current - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goTo(m_current + 1); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    line->addWidget(m_back);
    line->addStretch(1);
    line->addWidget(m_next);
    line->addWidget(m_submit);
    return row;
}

void RevenueWizardShell::addPage(QWidget* page)
{
    // The last item is the stretch, so the page goes in just before it. With only the spinner and
    // the stretch, the count is 2 and the first page lands at 1, the next one at 2.
    m_pageColumn->insertWidget(m_pageColumn->count() - 1, page);
    m_pages.append(page);
    // The page was just appended, so its index is the size less one. It shows at once only if it
    // is the current step and nothing is loading.
    page->setVisible(!m_loading && m_pages.size() - 1 == m_current);
    // Pages come after the buttons were made: Tab still walks them before the buttons.
    keepTabStopsInPlace(m_pagesPlace);
}

// Also clears an earlier failure, so a retry shows the spinner in place of the error.
void RevenueWizardShell::setLoading(bool loading)
{
    m_loading = loading;
    m_loadFailed = false;
    showBody();
}

// Settles what the body shows. While loading, the spinner is visible; after a failure m_loading
// stays true, so the pages remain hidden and the error takes the spinner's place; otherwise the
// current page shows.
void RevenueWizardShell::showBody()
{
    m_spinner->setVisible(m_loading && !m_loadFailed);
    if (m_loadFailure)
        m_loadFailure->setVisible(m_loadFailed);
    for (int index = 0; index < m_pages.size(); ++index)
        m_pages.at(index)->setVisible(!m_loading && index == m_current);
}

// The error view is made and connected once, at the first failure. Its handler reads m_retryLoad
// when clicked, so later failures only need to replace the stored callable.
void RevenueWizardShell::showLoadFailure(std::function<void()> retry)
{
    m_retryLoad = std::move(retry);
    if (!m_loadFailure) {
        m_loadFailure = new ErrorState(QStringLiteral("Não foi possível carregar os dados da receita."));
        // Position 1 is right after the spinner and before the pages.
        m_pageColumn->insertWidget(1, m_loadFailure);
        keepTabStopsInPlace(m_pagesPlace);
        connect(m_loadFailure, &ErrorState::retryRequested, this, [this] {
            // Loading is switched on before the retry is called, so a retry that fails right away
            // can still bring the error back.
            setLoading(true);
            if (m_retryLoad)
                m_retryLoad();
        });
    }
    m_loading = true;
    // Until a retry: moving between steps keeps the failure and its retry in view.
    m_loadFailed = true;
    showBody();
}

// Takes over the steps and the current one. Chips are built again only when their number changes;
// otherwise they are kept and restyled, which also updates their labels. The list must match the
// pages in order, as one index serves both.
void RevenueWizardShell::setSteps(const QList<RevenueWizardStep>& steps, int current)
{
    const bool moved = current != m_current;
    m_current = current;
    if (steps.size() != m_chips.size())
        rebuildChips(steps);
    m_steps = steps;
    for (int index = 0; index < m_chips.size(); ++index)
        styleChip(m_chips.at(index), steps.at(index), index == current);
    showBody();
    // Only a real move scrolls to the top; a call for the same step leaves the user where they
    // were.
    if (moved)
        m_scroll->verticalScrollBar()->setValue(0);
    // With five steps, index 4 is the last: Next gives way to the submit button there.
    const bool last = current == steps.size() - 1;
    m_next->setVisible(!last);
    m_submit->setVisible(last);
    keepButtonsLast();
}

// Parts a step builds again (items, forms, pending lines) join the Tab order at its end: the buttons go back
// behind them.
void RevenueWizardShell::keepButtonsLast()
{
    const QList<QWidget*> buttons { m_back, m_next, m_submit };
    // The Tab order is a ring, so the widget before the window is the last one. The walk goes
    // backwards past widgets that take no focus and past the three buttons, and the buttons are
    // chained behind the first other widget found. Repeating it gives the same order; reaching the
    // window ends it.
    QWidget* last = window()->previousInFocusChain();
    while (last != window() && (last->focusPolicy() == Qt::NoFocus || buttons.contains(last)))
        last = last->previousInFocusChain();
    chainTabOrder({ last, m_back, m_next, m_submit });
}

// Back and Next are always off during a save, whatever the first two flags say.
void RevenueWizardShell::setNavigation(bool canGoBack, bool canGoForward, bool canSubmit, bool saving)
{
    m_back->setEnabled(canGoBack && !saving);
    m_next->setEnabled(canGoForward && !saving);
    // While saving, the save's own spinner holds the button.
    if (!saving)
        m_submit->setEnabled(canSubmit);
}

void RevenueWizardShell::rebuildChips(const QList<RevenueWizardStep>& steps)
{
    qDeleteAll(m_chips);
    m_chips.clear();
    for (int index = 0; index < steps.size(); ++index) {
        auto* chip = new QPushButton(steps.at(index).label);
        chip->setObjectName(QStringLiteral("revenueWizardStep"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::TabFocus);
        // The handler keeps only the index and looks the step up when clicked, so a kept chip
        // follows later changes to its step. A click on the current or a disabled step does
        // nothing.
        connect(chip, &QPushButton::clicked, this, [this, index] {
            if (index != m_current && index < m_steps.size() && m_steps.at(index).enabled)
                goTo(index);
        });
        // Inserting at the step's own index keeps the chips in order and the stretch behind them.
        m_chipRow->insertWidget(index, chip);
        m_chips.append(chip);
    }
    keepTabStopsInPlace(m_chipRow->parentWidget());
}

// Restyles an existing chip for any state, so each branch must also undo what another state had
// set: the shadow, the check icon and the cursor.
void RevenueWizardShell::styleChip(QPushButton* chip, const RevenueWizardStep& step, bool current)
{
    const AppColorsExt& colors = appColors();
    QColor text = current ? colors.ink : colors.inkMuted;
    if (!current && !step.enabled)
        text.setAlphaF(0.5f);
    const QString background = current ? colors.surface.name() : QStringLiteral("transparent");
    // The text colour is written with its alpha, since the default name() would drop it and a
    // disabled step would look like an enabled one.
    chip->setStyleSheet(QStringLiteral("QPushButton#revenueWizardStep { background: %1; border: none; "
                                       "border-radius: 8px; min-height: 36px; padding: 0 12px; color: %2; "
                                       "font-weight: %3; }")
                            .arg(background, text.name(QColor::HexArgb), current ? "600" : "500"));
    // The current chip is raised off the tinted track.
    if (current && !chip->graphicsEffect()) {
        // Made only when the chip has none, so repeated calls for the current step don't replace
        // the effect.
        auto* shadow = new QGraphicsDropShadowEffect(chip);
        shadow->setBlurRadius(6);
        shadow->setOffset(0, 1);
        shadow->setColor(QColor(0, 0, 0, 40));
        chip->setGraphicsEffect(shadow);
    } else if (!current) {
        // Removing the effect also deletes it, as the widget owns it.
        chip->setGraphicsEffect(nullptr);
    }
    chip->setIcon(step.done ? themedIcon(u"check", currentAccent().primary) : QIcon());
    chip->setText(step.label);
    chip->setProperty("stepEnabled", step.enabled);
    chip->setProperty("stepDone", step.done);
    chip->setProperty("stepCurrent", current);
    chip->setCursor(step.enabled && !current ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Fixes the dialog's size from the window it belongs to, or from 1366 by 768 when it has no
// parent. The event filter is moved along when that window changes, so its later resizes arrive
// here too. The result is then cut to the available screen: a width of 760 on a screen offering
// 700 becomes 700. An empty screen area skips that cut.
void RevenueWizardShell::updateSizing()
{
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (host != m_host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (host)
            host->installEventFilter(this);
    }
    const int windowWidth = host ? host->width() : 1366;
    const int windowHeight = host ? host->height() : 768;
    int width = int(DialogMetrics::dialogWidth(windowWidth, revenueShellWidth));
    int height = int(DialogMetrics::dialogHeight(windowHeight, windowWidth, revenueShellHeightFraction));
    const QRect screen = DialogPlacement::availableFor(this);
    if (!screen.isEmpty()) {
        width = std::min(width, screen.width());
        height = std::min(height, screen.height());
    }
    setFixedSize(width, height);
}

// The resize is only observed: the event goes on to the base class, which decides whether it is
// consumed.
bool RevenueWizardShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        updateSizing();
    return AppDialog::eventFilter(watched, event);
}

void RevenueWizardShell::showEvent(QShowEvent* event)
{
    // The parent window or screen may differ from when the dialog was made, so the size is worked
    // out again before the base class handles the showing.
    updateSizing();
    AppDialog::showEvent(event);
}

} // namespace oravela

#include "moc_revenue_wizard_shell.cpp"
