/*
 * Edits one stored budget in four steps: information, items, pricing and payment. load() fetches
 * the patient's budgets and the procedure catalogue, and buildEditor() turns the budget into
 * m_loaded, the untouched form, and the step pages. Each change runs refresh(), which collects the
 * widgets into a new form through form() and updates the totals. leave() and save() compare that
 * form's body with the one of m_loaded to know whether anything was edited. Saving asks for a
 * reason first and sends the changed entries from within that dialog, while m_saving keeps the
 * page where it is.
 */
#include "features/budgets/screens/budget_edit_screen.h"

#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_select_field.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"
#include "features/budgets/widgets/budget_dialogs.h"
#include "features/budgets/widgets/budget_item_editor.h"
#include "features/budgets/widgets/budget_label.h"
#include "features/budgets/widgets/budget_paid_note.h"
#include "features/budgets/widgets/budget_procedures_manage.h"
#include "features/budgets/widgets/budget_step_navigation.h"
#include "features/budgets/widgets/budget_terms_fields.h"
#include "features/budgets/widgets/budget_totals_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace oravela {

namespace {

// The positions are the step numbers: the pages in buildEditor() are added in this same order.
const QStringList stepLabels { QStringLiteral("Informações"), QStringLiteral("Itens"), QStringLiteral("Precificação"),
    QStringLiteral("Pagamento") };

// Puts the parts one below another in a page that scrolls by itself; the stretch at the end keeps
// a short step at the top.
QWidget* stepPage(const QList<QWidget*>& parts)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* part : parts)
        layout->addWidget(part);
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    // The step sits on the card's surface: setWidget() fills the content with the window colour.
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The page went away under its dialog: nothing is sent.
QCoro::Task<> nothingSent() { co_return; }

// Fields side by side, the last given the width the fixed ones leave; a hidden one gives its room up.
QWidget* fieldRow(const QList<QWidget*>& fields, const QString& objectName)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // A field with a fixed width has a maximum below QWIDGETSIZE_MAX and gets stretch 0; a free
    // one gets 1 and takes the rest. The fixed width must therefore be set before the field is
    // passed here.
    for (QWidget* field : fields)
        line->addWidget(field, field->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1, Qt::AlignTop);
    // Takes the spare room when no stretching field is visible, so that the fixed ones stay at the
    // left.
    line->addStretch(0);
    return row;
}

QLineEdit* editLine(const QString& objectName, const QString& text = {})
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

BudgetEditScreen::BudgetEditScreen(
    QString patientId, QString budgetId, int initialStep, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_budgetId(std::move(budgetId))
    , m_initialStep(std::clamp(initialStep, 0, stepCount - 1))
    , m_close(std::move(close))
{
    // Only the header and the loading label are built here. The members for the steps stay null
    // until load() has found the budget, and step(), showStep(), refresh() and leave() allow for
    // that.
    setObjectName(QStringLiteral("budgetEditScreen"));
    m_body = new QVBoxLayout(this);
    m_header = new PageHeader(QStringLiteral("Editar orçamento"), this);
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"));
    back->setIconName(QStringLiteral("arrow_back"));
    connect(back, &AppIconButton::clicked, this, [this] { leave(); });
    m_header->setActions({ back });
    m_body->addWidget(m_header);
    m_body->addWidget(budgetLabel(QStringLiteral("Carregando…")), 1, Qt::AlignCenter);
    load();
}

void BudgetEditScreen::clearBody()
{
    // Item 0 is the header, which stays. Taking item 1 moves the next one into its place, so the
    // index never advances. The layout item is deleted at once, its widget only after the current
    // event.
    while (m_body->count() > 1) {
        QLayoutItem* item = m_body->takeAt(1);
        // The retry button that led here may still be in its click.
        if (QWidget* part = item->widget()) {
            part->hide();
            part->deleteLater();
        }
        delete item;
    }
}

// Puts the page back to the state the constructor left it in and loads again.
void BudgetEditScreen::retry()
{
    m_loading = true;
    clearBody();
    m_body->addWidget(budgetLabel(QStringLiteral("Carregando…")), 1, Qt::AlignCenter);
    load();
}

void BudgetEditScreen::showLoadFailure(std::exception_ptr failure)
{
    auto* failed = new ErrorState(errorNotice(QStringLiteral("Erro ao carregar orçamento"), failure), this);
    connect(failed, &ErrorState::retryRequested, this, &BudgetEditScreen::retry);
    m_body->addWidget(failed, 1);
    failed->show();
}

QCoro::Task<> BudgetEditScreen::load()
{
    QPointer<BudgetEditScreen> self(this);
    std::optional<QCoro::Task<JsonList>> budgets;
    std::optional<QCoro::Task<JsonList>> procedures;
    {
        const RequestOwnerGuard owner(this);
        // Both requests are started before either is awaited, so they run side by side and the
        // page waits for the slower one, not for the sum.
        budgets.emplace(readProvider(patientBudgetApiProvider).getPatientBudgets(m_patientId));
        procedures.emplace(readProvider(procedureCatalogApiProvider).getProcedures());
    }
    std::optional<QJsonObject> found;
    // Kept until the catalogue's request has ended too, and judged below together with found.
    std::exception_ptr failure;
    try {
        const JsonList awaitedBudgets = co_await std::move(*budgets);
        for (const QJsonObject& budget : awaitedBudgets) {
            if (jsonIdAsString(budget.value(u"id")) == m_budgetId)
                found = budget;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedProcedures = co_await std::move(*procedures);
        m_procedures = std::move(awaitedProcedures);
    } catch (...) {
        // Without the catalogue the items keep their links and new ones are written by hand.
    }
    if (!self)
        co_return;
    m_loading = false;
    clearBody();
    // Only an answer that the patient or budget is gone means "not found"; anything else may load on a retry.
    if (failure && failureStatus(failure) != 404) {
        showLoadFailure(failure);
        co_return;
    }
    // Reached in two ways: the service answered 404, or the patient's list came without this
    // budget's id.
    if (!found) {
        m_body->addWidget(new EmptyState(QStringLiteral("Orçamento não encontrado"),
                              QStringLiteral("Este orçamento não existe mais ou foi movido para a lixeira.")),
            1);
        co_return;
    }
    buildEditor(*found);
}

// Runs at most once per page: the retry button exists only after a failed load, so chips and items
// are never added twice.
void BudgetEditScreen::buildEditor(const QJsonObject& budget)
{
    // The state to compare with later. It is not changed while editing; form() works on a copy.
    m_loaded = BudgetEditForm::fromBudget(budget);
    m_header->setSubtitle(readText(budget, u"budget_name"));
    auto* editor = new QWidget(this);
    auto* layout = new QVBoxLayout(editor);
    // The steps scroll sideways on a page too narrow for the four.
    auto* strip = new HorizontalDragScrollView(editor);
    auto* row = new QWidget(strip->contentParent());
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < stepCount; ++index) {
        if (index > 0) {
            auto* chevron = new QLabel(row);
            chevron->setPixmap(themedIcon(u"chevron_right", appColors().inkMuted).pixmap(16, 16));
            chips->addWidget(chevron);
        }
        // The number in bold before the label, which is bold on the step shown only: one label of the
        // program's markup inside the chip, as a button's own text takes one weight.
        QPushButton* chip = makeTextButton(QString(), row);
        chip->setObjectName(QStringLiteral("budgetStepChip"));
        // Also the text showStep() measures for the chip's width, so it has to read like the
        // visible label, for instance "2. Itens".
        chip->setAccessibleName(QStringLiteral("%1. %2").arg(index + 1).arg(stepLabels.at(index)));
        chip->setCheckable(true);
        auto* text = new QLabel(chip);
        text->setObjectName(QStringLiteral("budgetStepChipText"));
        // The label covers the button, so it lets the mouse through; otherwise clicks on the text
        // would miss the chip.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(14, 0, 14, 0);
        inside->addWidget(text, 0, Qt::AlignCenter);

        connect(chip, &QPushButton::clicked, this, [this, index] { showStep(index); });
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    strip->setContent(row);
    layout->addWidget(strip);
    const QDate today = readProvider(clinicClockProvider).today();
    // Made before the steps because its fields are shared out: the discount goes to the pricing
    // step, the payment terms to the payment step. The first due date may lie from 365 days back
    // to 1095 days ahead. The stored values are set before the signal is connected, so filling
    // them in does not count as a change.
    m_terms = new BudgetTermsFields(today, today.addDays(-365), today.addDays(1095), this);
    m_terms->setValues(m_loaded.discountKind, m_loaded.discountText, m_loaded.paymentType, m_loaded.installmentsText,
        m_loaded.firstDueDate);
    m_terms->firstDueField()->setClearTip(QStringLiteral("Limpar"));
    m_terms->firstDueField()->setHint(QStringLiteral("dd/mm/aaaa"));
    connect(m_terms, &BudgetTermsFields::changed, this, &BudgetEditScreen::refresh);
    m_steps = new QStackedWidget(editor);
    // The order of these calls is a rule: the item editors use m_terms' page neighbours only
    // through refresh(), which stays idle until pricingStep() has made m_summary, and by then the
    // name, notes and items exist for form().
    m_steps->addWidget(informationStep());
    m_steps->addWidget(itemsStep());
    m_steps->addWidget(pricingStep());
    m_steps->addWidget(paymentStep(budget));
    layout->addWidget(m_steps, 1);
    layout->addWidget(new DividerLine(editor));
    layout->addWidget(navigation());
    // The steps, their content and the buttons stand on one card of the page.
    auto* card = new AppSurfaceCard(this);
    card->setObjectName(QStringLiteral("budgetEditCard"));
    card->setContent(editor);
    m_body->addWidget(card, 1);
    card->show();
    // Comes after navigation(), since showStep() sets the step on m_navigation too.
    showStep(m_initialStep);
    // The calls made while the items were added returned early, so this is the one that fills in
    // the totals at opening.
    refresh();
}

QWidget* BudgetEditScreen::informationStep()
{
    m_name = editLine(QStringLiteral("budgetEditName"), m_loaded.name);
    m_name->setPlaceholderText(QStringLiteral("Ex.: Melhora da dor"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome do orçamento *"), m_name);
    // textEdited fires for typing and not for setText(), so the error appears only once the user
    // has edited the name. A name of blanks counts as empty.
    connect(m_name, &QLineEdit::textEdited, this, [this, nameFrame] {
        nameFrame->setErrorText(
            m_name->text().trimmed().isEmpty() ? QStringLiteral("Informe o nome do orçamento") : QString());
    });
    // Today is one end of the comparison for the date's range. An invalid QDate sorts before every
    // valid one, so the lower limit must replace a missing stored day by today, while in the upper
    // limit std::max drops it by itself. A stored day in 2018 moves the lower limit from 2020 back
    // to that day.
    const QDate today = readProvider(clinicClockProvider).today();
    m_validUntil = new AppDateField(QStringLiteral("Validade do orçamento (opcional)"));
    m_validUntil->setObjectName(QStringLiteral("budgetValidUntil"));
    // A stored day outside the usual range still opens: the range widens to hold it.
    m_validUntil->setLimits(std::min(QDate(2020, 1, 1), m_loaded.validUntil.isValid() ? m_loaded.validUntil : today),
        std::max(today.addDays(730), m_loaded.validUntil));
    m_validUntil->setInitialDate(today);
    m_validUntil->setCalendarKeptBesideClear(true);
    m_validUntil->setHint(QStringLiteral("dd/mm/aaaa"));
    m_validUntil->setClearTip(QStringLiteral("Limpar"));
    m_validUntil->setValue(m_loaded.validUntil);
    m_notes = new QPlainTextEdit(m_loaded.notes);
    m_notes->setObjectName(QStringLiteral("budgetEditNotes"));
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    return stepPage({ nameFrame, m_validUntil, new AppFieldFrame(QStringLiteral("Observações"), m_notes) });
}

QWidget* BudgetEditScreen::itemsStep()
{
    auto* items = new QWidget;
    m_itemsColumn = new QVBoxLayout(items);
    m_itemsColumn->setContentsMargins(0, 0, 0, 0);
    // Goes through addItem() like a new item, so stored and added ones are connected and counted
    // alike.
    for (const BudgetItemDraft& item : m_loaded.items)
        addItem(item);
    QWidget* add = makeAddBudgetItemRow([this] { addItem({}); });
    return stepPage({ budgetLabel(QStringLiteral("Itens do orçamento"), QStringLiteral("subtitle")),
        budgetLabel(QStringLiteral("Itens com sessões já realizadas não podem ser removidos, e a quantidade nunca fica "
                                   "abaixo do que já foi feito."),
            QStringLiteral("muted")),
        items, add });
}

QWidget* BudgetEditScreen::pricingStep()
{
    m_summary = new BudgetTotalsBox(QStringLiteral("Valor final"));
    m_paid = new BudgetPaidNote;
    // The kind and its amount share one row: the amount takes what the kind's 180 px leave.
    m_terms->discountKindField()->setFixedWidth(180);
    // fieldRow() sees the 180 px set above as a maximum and leaves the kind at that width.
    QWidget* discount
        = fieldRow({ m_terms->discountKindField(), m_terms->discountValueFrame(), m_terms->discountPercentFrame() },
            QStringLiteral("budgetEditDiscountRow"));
    return stepPage({ discount, m_summary, m_paid });
}

QWidget* BudgetEditScreen::paymentStep(const QJsonObject& budget)
{
    m_terms->installmentsFrame()->setFixedWidth(160);
    QList<QWidget*> parts { m_terms->paymentField(),
        fieldRow({ m_terms->installmentsFrame(), m_terms->firstDueField() }, QStringLiteral("budgetEditTermsRow")) };
    // A budget without receivables has no schedule to keep, so the step then ends with the payment
    // fields.
    if (!readArray(budget, u"receivables").isEmpty()) {
        parts.append(budgetLabel(QStringLiteral("Cronograma atual"), QStringLiteral("subtitle")));
        parts.append(budgetLabel(QStringLiteral("Parcelas pagas são preservadas. Ao salvar, as parcelas futuras são "
                                                "recalculadas para fechar no novo valor final."),
            QStringLiteral("muted")));
        // The stored schedule as it stands: paid, in review, partly paid or open (the budgets tab tells overdue).
        parts.append(budgetRowsWidget(budgetScheduleRows(budget, std::nullopt), 84, 110));
    }
    return stepPage(parts);
}

QWidget* BudgetEditScreen::navigation()
{
    m_navigation = new BudgetStepNavigation(stepCount);
    connect(m_navigation, &BudgetStepNavigation::cancelRequested, this, [this] { leave(); });
    // No check at the first step is needed: showStep() clamps -1 to 0.
    connect(m_navigation, &BudgetStepNavigation::backRequested, this, [this] { showStep(step() - 1); });
    // One button with two meanings: on steps 0 to 2 it moves on, on step 3, the last, it saves.
    connect(m_navigation, &BudgetStepNavigation::forwardRequested, this, [this] {
        if (step() < stepCount - 1)
            showStep(step() + 1);
        else
            save();
    });
    return m_navigation;
}

void BudgetEditScreen::addItem(const BudgetItemDraft& draft)
{
    // Takes the catalogue as it is now; manageProcedures() hands later versions to the editors
    // that already exist.
    auto* editor = new BudgetItemEditor(m_procedures, draft);
    editor->setProceduresManage(budgetProceduresManage([this] { manageProcedures(); }));
    connect(editor, &BudgetItemEditor::changed, this, &BudgetEditScreen::refresh);
    // Asked again at the click, because setRemovable() in refresh() looks at the number of items
    // alone. The last item stays, and so does one with sessions already done.
    connect(editor, &BudgetItemEditor::removeRequested, this, [this, editor] {
        if (m_items.size() < 2 || editor->draft().sessionsDone > 0)
            return;
        // Out of the list first, so that refresh() no longer counts its amount; the widget itself
        // goes later, as this signal comes from it.
        m_items.removeOne(editor);
        editor->deleteLater();
        refresh();
    });
    m_items.append(editor);
    m_itemsColumn->addWidget(editor);
    editor->show();
    // An item added later would otherwise be walked after the page's buttons.
    keepTabStopsInPlace(m_itemsColumn->parentWidget());
    refresh();
}

namespace {

// The look of the chips that are not shown: steps before the current one carry the accent colour
// at 14%, later ones a neutral tint at 50% with muted text.
QString budgetStepChipStyle(bool before)
{
    QColor tint = before ? currentAccent().primary : appColors().borderSoft;
    tint.setAlphaF(before ? 0.14 : 0.5);
    const QColor text = before ? currentAccent().primary : appColors().inkMuted;
    return QStringLiteral("QPushButton { background: rgba(%1, %2, %3, %4); color: %5; border-radius: 14px; }")
        .arg(tint.red())
        .arg(tint.green())
        .arg(tint.blue())
        .arg(tint.alphaF())
        .arg(text.name());
}

} // namespace

// 0 also stands for "no editor yet", so callers need not test m_steps first.
int BudgetEditScreen::step() const { return m_steps ? m_steps->currentIndex() : 0; }

void BudgetEditScreen::showStep(int index)
{
    // While the reason is being asked or the change is being sent, the page must not move under
    // the dialog.
    if (!m_steps || m_saving)
        return;
    m_steps->setCurrentIndex(std::clamp(index, 0, stepCount - 1));
    for (int chip = 0; chip < m_chips.size(); ++chip) {
        QPushButton* button = m_chips.at(chip);
        // A checkable button toggles itself when clicked, so pressing the chip of the step already
        // shown would uncheck it. Setting the state of all chips here puts that right.
        button->setChecked(chip == step());
        // The step shown is the filled one; those before it are tinted with the primary colour, those after
        // it neutral and muted.
        button->setProperty("variant", chip == step() ? QStringLiteral("filled") : QStringLiteral("text"));
        button->setStyleSheet(chip == step() ? QString() : budgetStepChipStyle(chip < step()));
        // The style has to look again after "variant" changed, since a changed property alone does
        // not restyle a widget.
        button->style()->polish(button);
        const QString number = QStringLiteral("%1. ").arg(chip + 1);
        // Escaped because it goes into markup below, where a character such as & would be read as
        // part of it.
        const QString label = stepLabels.at(chip).toHtmlEscaped();
        const QColor ink = chip == step() ? currentAccent().onPrimary
            : chip < step()               ? currentAccent().primary
                                          : appColors().inkMuted;
        auto* text = button->findChild<QLabel*>(QStringLiteral("budgetStepChipText"));
        text->setStyleSheet(QStringLiteral("color: %1; font-weight: 400; background: transparent;").arg(ink.name()));
        showOwnMarkup(text,
            chip == step() ? QStringLiteral("<b>%1%2</b>").arg(number, label)
                           : QStringLiteral("<b>%1</b>%2").arg(number, label));
        // As wide as its text all in bold, so that a chip keeps its width whichever step is shown.
        QFont bold = text->font();
        bold.setBold(true);
        // The 30 px are the 14 px margins on both sides of the label, 28 together, and 2 to spare.
        button->setFixedWidth(QFontMetrics(bold).horizontalAdvance(button->accessibleName()) + 30);
    }
    m_navigation->setStep(step());
}

BudgetEditForm BudgetEditScreen::form() const
{
    // Starts from the loaded form, so values without a field on the page, such as
    // alreadyPaidCents, are carried along. The items are cleared and read from the editors, in the
    // order of m_items.
    BudgetEditForm current = m_loaded;
    current.name = m_name->text();
    current.notes = m_notes->toPlainText();
    current.validUntil = m_validUntil->value();
    current.items.clear();
    for (const BudgetItemEditor* editor : m_items)
        current.items.append(editor->draft());
    current.discountKind = m_terms->discountKind();
    current.discountText = m_terms->discountText();
    current.paymentType = m_terms->paymentType();
    current.installmentsText = m_terms->installmentsText();
    current.firstDueDate = m_terms->firstDueDate();
    return current;
}

void BudgetEditScreen::refresh()
{
    if (!m_summary)
        return; // still being built
    // The totals are worked out from the widgets on every change and never stored, so they cannot
    // lag behind the fields.
    const BudgetEditForm current = form();
    for (BudgetItemEditor* editor : m_items)
        editor->setRemovable(m_items.size() > 1);
    m_terms->updateVisibility();
    // One value for both boxes, so the total and the note about what was already paid refer to the
    // same final amount.
    const qint64 final = current.finalCents();
    m_summary->setTotals(current.subtotalCents(), final, current.discountKind);
    m_paid->setAmounts(final, current.alreadyPaidCents);
}

QCoro::Task<> BudgetEditScreen::leave()
{
    QPointer<BudgetEditScreen> self(this);
    if (m_saving)
        co_return;
    // Compares what would be sent, not the widgets: an edit that was undone asks nothing. Both
    // sides get the same empty reason, so it makes no difference. Without m_steps, while loading
    // or after a failure, there is nothing to lose and the page closes at once.
    const bool edited = m_steps && budgetEditBody(form(), {}) != budgetEditBody(m_loaded, {});
    if (edited) {
        QCoro::Task<bool> asking = confirmDiscardChanges(this);
        const bool discard = co_await std::move(asking);
        if (!discard || !self)
            co_return;
    }
    m_close();
}

QCoro::Task<> BudgetEditScreen::save()
{
    QPointer<BudgetEditScreen> self(this);
    const BudgetEditForm current = form();
    // Shows the step that holds the problem before telling it. This has to come before m_saving is
    // set, as showStep() does nothing after that.
    if (const std::optional<BudgetEditProblem> problem = budgetEditProblem(current)) {
        showStep(problem->step);
        AppNotice::info(this, problem->message);
        co_return;
    }
    // Nothing changed: nothing to explain nor to store (the reason alone would add a history entry).
    if (budgetEditBody(current, {}) == budgetEditBody(m_loaded, {})) {
        m_close();
        co_return;
    }
    // The page stays as it is under the reason's dialog until the service took the change.
    // Only what changed goes, with the reason: the service keeps the rest as it is.
    const std::function<QCoro::Task<>(QString)> send
        = [self, current, opened = budgetEditBody(m_loaded, {})](const QString& reason) {
              QJsonObject body = changedEntries(opened, budgetEditBody(current, reason));
              body.insert("justification", reason.trimmed());
              return self ? self->sendEdit(std::move(body)) : nothingSent();
          };
    // Set before the dialog opens and kept until it closes. The send function above is called by
    // the dialog, possibly several times when a first try fails; current and the opened body are
    // copies, so every try compares the same two states.
    m_saving = true;
    m_navigation->setSaving(true);
    QCoro::Task<bool> asking = askBudgetEditReason(this, send);
    const bool saved = co_await std::move(asking);
    if (!self)
        co_return;
    // The dialog was closed without a stored change. The page opens up again with the edits still
    // in its fields.
    if (!saved) {
        m_saving = false;
        m_navigation->setSaving(false);
        co_return;
    }
    // m_saving stays set on this way out, so nothing can be started on the page while it closes.
    AppNotice::info(this, QStringLiteral("Orçamento atualizado"));
    m_close();
}

QCoro::Task<> BudgetEditScreen::sendEdit(QJsonObject body)
{
    const QPointer<BudgetEditScreen> self(this);
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard guard(this);
        // The body itself names the attempt: sending the same changes with the same reason again
        // is the same attempt, while another reason makes a new one.
        const WriteActionGuard keys(m_edits.begin(body));
        task.emplace(readProvider(patientBudgetApiProvider).updatePatientBudget(m_patientId, m_budgetId, body));
    }
    std::exception_ptr failure;
    try {
        co_await std::move(*task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Needs the page, as m_edits belongs to it; the body and the exception are in the coroutine's
    // frame and remain usable either way.
    if (self)
        m_edits.failed(body, failure);
    // Passed on, since the dialog that asked for the save has to learn that it failed; returning
    // normally would look like a stored change.
    std::rethrow_exception(failure);
}

// Knows nothing about the budget: the caller's function does the sending and gets the trimmed
// reason. The result is true only when the dialog ended with a true value.
QCoro::Task<bool> askBudgetEditReason(QWidget* context, std::function<QCoro::Task<>(QString)> save)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Motivo da edição"));
    dialog->setObjectName(QStringLiteral("budgetEditReasonDialog"));
    dialog->fields()->addFullWidthField(
        budgetLabel(QStringLiteral("Descreva por que este orçamento está sendo alterado. "
                                   "O motivo fica registrado no histórico, junto com o "
                                   "que mudou."),
            QStringLiteral("muted")));
    auto* reason = new QPlainTextEdit;
    reason->setObjectName(QStringLiteral("budgetEditReason"));
    reason->setPlaceholderText(QStringLiteral("Mínimo 5 caracteres"));
    reason->setFixedHeight(reason->fontMetrics().lineSpacing() * 3 + 16);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo *"), reason));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &AppFormDialog::reject);
    QPushButton* confirm = makeFilledButton(QStringLiteral("Salvar"), dialog);
    // textChanged does not fire for the empty text at opening, so the button has to start disabled
    // here.
    confirm->setEnabled(false);
    // Blanks at the ends do not count: "  abc  " has 3 characters and keeps the button off,
    // "preço" has 5 and turns it on.
    QObject::connect(reason, &QPlainTextEdit::textChanged, confirm,
        [reason, confirm] { confirm->setEnabled(reason->toPlainText().trimmed().size() >= 5); });
    auto* saving = new SaveAction(dialog, confirm, QStringLiteral("Erro ao salvar orçamento"));
    // Cancel and the text are locked during the save, so the reason on screen stays the one that
    // was sent.
    saving->lockWhileSaving({ cancel, reason });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [saving, reason, save] {
        if (saving->isSaving())
            return;
        // The text is read at the click and carried by value into the save.
        saving->run([save, text = reason->toPlainText().trimmed()] { return save(text); });
    });
    dialog->setActions({ cancel, confirm });
    reason->setFocus();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, BudgetEditScreen::reasonDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Cancelling ends the dialog through reject(); an answer that is missing or not true counts as
    // not saved.
    co_return answer && answer->toBool();
}

void BudgetEditScreen::manageProcedures()
{
    // No value means the catalogue is left as it was; an empty list is a real answer and replaces
    // it. The member is updated first, so items added later get the same catalogue as the editors
    // refreshed here.
    whileAlive(this, manageBudgetProcedures(this), [this](std::optional<JsonList> procedures) {
        if (!procedures)
            return;
        m_procedures = std::move(*procedures);
        for (BudgetItemEditor* editor : std::as_const(m_items))
            editor->setProcedures(m_procedures);
    });
}

} // namespace oravela

#include "moc_budget_edit_screen.cpp"
