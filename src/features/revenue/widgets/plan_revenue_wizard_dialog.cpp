/*
 * Runs the wizard that creates a revenue from a plan of several items, taken from a template or
 * composed by hand. Its pages share one m_form: handlers change the form and call redraw(), which
 * shows it again on the pages. Item cards refer to items by index, so a change to the number of
 * items needs rebuildComposition() before redraw(). Reference lists and templates arrive through
 * coroutines that can outlast the dialog, and each checks that it still exists before using it.
 * The form finally yields a payload, which goes out as a finished creation or as a draft.
 */
#include "features/revenue/widgets/plan_revenue_wizard_dialog.h"

#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/models/plan_template.h"
#include "features/revenue/models/revenue_seller.h"
#include "features/revenue/services/revenue_reference_lists.h"
#include "features/revenue/widgets/plan_item_card.h"
#include "features/revenue/widgets/plan_origin_card.h"
#include "features/revenue/widgets/plan_pricing_page.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_payment_step_card.h"
#include "features/revenue/widgets/revenue_review.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The clinic's clock is asked at each call and the day is not stored, so a wizard left open past
// midnight works with the new date.
QDate planWizardToday() { return readProvider(clinicClockProvider).today(); }

// The first option has a null value and stands for no choice. A record without a usable id is left
// out, since the id is what applyTemplate() fetches by; one without a title is still offered,
// under a generic name.
QList<AppSelectOption> planTemplateOptions(const JsonList& templates)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione um plano") } };
    for (const QJsonObject& record : templates) {
        const std::optional<QString> id = jsonIdAsString(record.value(u"id"));
        if (!id)
            continue;
        const QString title = readText(record, u"title");
        options.append({ *id, title.isEmpty() ? QStringLiteral("Modelo") : title });
    }
    return options;
}

} // namespace

// The order matters: redraw() uses widgets from all the pages, so it can run only after the last
// of them is built. The pricing and closing pages receive pointers into m_form, which must
// therefore stay where it is while they live.
PlanRevenueWizardDialog::PlanRevenueWizardDialog(QWidget* context, QString patientId, QString patientName)
    : RevenueWizardShell(context, QStringLiteral("Nova Receita — Plano de Acompanhamento"),
        QStringLiteral("Crie uma receita com múltiplos serviços para este paciente."))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    setObjectName(QStringLiteral("planRevenueWizard"));
    // Set before the closing pages are built, as they are handed this payment.
    m_form.payment.cardReceivables = cardReceivablesOn();
    addPage(originPage());
    addPage(compositionPage());
    m_pricing = new PlanPricingPage(&m_form);
    connect(m_pricing, &PlanPricingPage::edited, this, &PlanRevenueWizardDialog::redraw);
    addPage(m_pricing);
    const ClosingPages closing
        = addClosingPages(&m_form.payment, QStringLiteral("Notas adicionais sobre o plano..."), &m_form.notes);
    m_payment = closing.payment;
    m_notes = closing.notes;
    m_review = closing.review;
    m_reviewColumn = columnOf(m_review);
    // These are the inputs that redraw() disables during a save. Item cards are kept apart in
    // m_itemCards because they are deleted and made again while the wizard is open.
    m_inputs = { m_seller, m_importCard, m_createCard, m_template, m_title, m_addItem, m_pricing, m_payment, m_notes };

    // A first drawing from the empty form puts the pages in a consistent state before the lists
    // arrive.
    rebuildComposition();
    redraw();
    load();
}

// Fetches the reference lists, then fills the form and the widgets that offer them. It is called
// without being awaited, by the constructor and by the retry, so nothing may rely on its being
// finished when the call returns.
QCoro::Task<> PlanRevenueWizardDialog::load()
{
    QPointer<PlanRevenueWizardDialog> self(this);
    QCoro::Task<RevenueReferenceLists> loading
        = loadRevenueReferences(QPointer<QObject>(this), RevenueReferenceSet::plan);
    const RevenueReferenceLists lists = co_await std::move(loading);
    // The dialog may have been closed during the wait; from here on its members can be used only
    // if the pointer still holds.
    if (!self)
        co_return;
    if (lists.failed) {
        // As in the standalone wizard: an empty catalogue, team or template list would be taken as the clinic's.
        showLoadFailure([this] { load(); });
        // Nothing has been copied into the form at this point, and the retry runs the whole load
        // again.
        co_return;
    }
    // The form gets its lists before the cards are rebuilt below, because the cards are given the
    // form to work from.
    m_form.catalogue = { lists.procedures, lists.categories };
    m_form.members = lists.members;
    m_form.bankAccounts = lists.bankAccounts;
    m_form.templates = lists.templates;
    m_form.pricing = lists.pricing;
    m_seller->setOptions(revenueSellerOptions(lists.members));
    m_template->setOptions(planTemplateOptions(lists.templates));
    m_payment->setBankAccounts(lists.bankAccounts);
    m_loading = false;
    setLoading(false);
    rebuildComposition();
    redraw();
}

// Both ways of starting a plan live on this page. The template select and the title field are
// created together, and redraw() shows one or the other according to the form's origin.
QWidget* PlanRevenueWizardDialog::originPage()
{
    QWidget* page = stepPage();
    QVBoxLayout* column = columnOf(page);
    m_seller = addPatientAndSeller(column, m_patientName, &m_form.soldBy);
    auto* card = new RevenueSectionCard;
    card->column()->addWidget(makeWrappedLabel(QStringLiteral("Como deseja criar?"), card, "subtitle"));
    auto* cards = new QHBoxLayout;
    m_importCard = new PlanOriginCard(QStringLiteral("Importar Modelo"), QStringLiteral("Usar um plano existente"));
    m_createCard = new PlanOriginCard(QStringLiteral("Criar agora"), QStringLiteral("Montar composição agora"));
    m_importCard->setObjectName(QStringLiteral("planOriginImport"));
    m_createCard->setObjectName(QStringLiteral("planOriginCreate"));
    cards->addWidget(m_importCard, 1);
    cards->addWidget(m_createCard, 1);
    card->column()->addLayout(cards);
    // The click does not settle which card looks chosen: redraw() sets both checked states from
    // the form's origin, so exactly one is marked even when the chosen card is clicked again.
    connect(m_importCard, &QAbstractButton::clicked, this, [this] {
        m_form.setOrigin(QStringLiteral("import"));
        redraw();
    });
    connect(m_createCard, &QAbstractButton::clicked, this, [this] {
        m_form.setOrigin(QStringLiteral("create"));
        redraw();
    });
    m_template = new AppSelectField(QStringLiteral("Modelo de Plano de Acompanhamento"));
    m_template->setObjectName(QStringLiteral("planTemplate"));
    // Until load() brings the templates, the select offers only its placeholder.
    m_template->setOptions(planTemplateOptions({}));
    connect(m_template, &AppSelectField::valueChanged, this, &PlanRevenueWizardDialog::chooseTemplate);
    card->column()->addWidget(m_template);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("planTitle"));
    m_title->setPlaceholderText(QStringLiteral("Ex: Protocolo Rejuvenescimento"));
    m_titleFrame = new AppFieldFrame(QStringLiteral("Título do Plano de Acompanhamento"), m_title);
    card->column()->addWidget(m_titleFrame);
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.title = text;
        redraw();
    });
    column->addWidget(card);
    column->addStretch(1);
    return page;
}

// Builds the fixed parts of the composition step. The cards are left to rebuildComposition(), and
// redraw() switches between the empty notice and the total depending on whether there are items.
QWidget* PlanRevenueWizardDialog::compositionPage()
{
    QWidget* page = stepPage();
    QVBoxLayout* column = columnOf(page);
    auto* header = new QHBoxLayout;
    header->addWidget(makeWrappedLabel(QStringLiteral("Misture serviços e categorias livremente"), page, "muted"), 1);
    m_addItem = makeOutlinedButton(QStringLiteral("Adicionar Item"));
    m_addItem->setObjectName(QStringLiteral("planAddItem"));
    m_addItem->setIcon(themedIcon(u"add", appColors().ink));
    connect(m_addItem, &QPushButton::clicked, this, [this] {
        // A blank item is appended to the form first, and its card then comes out of the rebuild
        // like the others. The amounts are not recomputed here, as they are after a removal.
        m_form.items.append(PlanItem {});
        rebuildComposition();
        redraw();
    });
    header->addWidget(m_addItem);
    column->addLayout(header);
    m_emptyComposition = new QFrame;
    m_emptyComposition->setObjectName(QStringLiteral("planEmptyComposition"));
    m_emptyComposition->setStyleSheet(QStringLiteral("QFrame#planEmptyComposition { border: 1px solid %1; "
                                                     "border-radius: 10px; }")
                                          .arg(appColors().border.name()));
    auto* emptyColumn = new QVBoxLayout(m_emptyComposition);
    emptyColumn->setContentsMargins(16, 28, 16, 28);
    QLabel* empty = makeWrappedLabel(QStringLiteral("Nenhum item adicionado ao plano"), m_emptyComposition, "muted");
    empty->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(empty);
    column->addWidget(m_emptyComposition);
    // The cards have a container of their own, so clearing them leaves the header, the empty
    // notice and the total in place.
    m_itemsPlace = new QWidget;
    m_itemColumn = new QVBoxLayout(m_itemsPlace);
    m_itemColumn->setContentsMargins(0, 0, 0, 0);
    m_itemColumn->setSpacing(12);
    column->addWidget(m_itemsPlace);
    m_compositionTotal = makeWrappedLabel({}, page, "subtitle");
    m_compositionTotal->setObjectName(QStringLiteral("planCompositionTotal"));
    m_compositionTotal->setAlignment(Qt::AlignRight);
    column->addWidget(m_compositionTotal);
    column->addStretch(1);
    return page;
}

// Replaces the cards with one per item, in the form's order. Each card knows its item only by
// index: after item 0 of three is removed, the former items 1 and 2 answer to 0 and 1, and cards
// kept from before would edit the wrong ones.
void PlanRevenueWizardDialog::rebuildComposition()
{
    // The list is emptied before the widgets go, so that it never holds pointers to deleted cards
    // for redraw() to walk.
    m_itemCards.clear();
    deleteLayoutItems(m_itemColumn);
    for (int index = 0; index < m_form.items.size(); ++index) {
        auto* card = new PlanItemCard(&m_form, index);
        connect(card, &PlanItemCard::edited, this, &PlanRevenueWizardDialog::redraw);
        // A new mode or filter changes which fields and options the card has: it is drawn anew, after the
        // choice that asked for it has finished.
        connect(card, &PlanItemCard::restructured, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    rebuildComposition();
                    redraw();
                },
                Qt::QueuedConnection);
        });
        connect(card, &PlanItemCard::removeRequested, this, [this](int removed) {
            // The removal deletes the card that sent the signal, so it waits in the event queue
            // until that card's handler has returned. The index is captured by value for the same
            // reason.
            QMetaObject::invokeMethod(
                this,
                [this, removed] {
                    // The list may have shrunk since the request was queued. With two items and
                    // two requests for index 1, the first leaves one item and the second stops
                    // here, since 1 is no longer below the size.
                    if (removed >= m_form.items.size())
                        return;
                    m_form.items.removeAt(removed);
                    // This follows the removal so that the form computes from the shortened list.
                    m_form.recomputeFromComposition();
                    rebuildComposition();
                    redraw();
                },
                Qt::QueuedConnection);
        });
        m_itemColumn->addWidget(card);
        m_itemCards.append(card);
    }
    // Items added later are walked where they stand, before the wizard's buttons.
    keepTabStopsInPlace(m_itemsPlace);
}

// Steps run from 0 to stepCount - 1, and anything else is ignored. The fields of the step being
// left are not checked here; what is missing appears as pendencies in the review.
void PlanRevenueWizardDialog::goTo(int step)
{
    if (step < 0 || step >= PlanRevenueForm::stepCount)
        return;
    m_form.step = step;
    redraw();
}

// Brings the wizard in line with the form and is the common end of nearly every change. It does
// not rebuild the item cards, so a caller that adds or removes items does that first.
void PlanRevenueWizardDialog::redraw()
{
    const bool importing = m_form.origin == u"import";
    m_importCard->setChecked(importing);
    m_createCard->setChecked(!importing);
    m_template->setVisible(importing);
    m_titleFrame->setVisible(!importing);
    // An unset id is passed as a null value, the one the placeholder option carries.
    showRevenueChoice(m_template, m_form.templateId ? QVariant(*m_form.templateId) : QVariant());
    showRevenueChoice(m_seller, m_form.soldBy ? QVariant(*m_form.soldBy) : QVariant());
    // Writing the same text again would send the cursor to the end, so a user typing in the middle
    // of the title would lose their place. The notes below are compared for the same reason.
    if (m_title->text() != m_form.title)
        m_title->setText(m_form.title);
    if (m_notes->toPlainText() != m_form.notes)
        m_notes->setPlainText(m_form.notes);
    m_emptyComposition->setVisible(m_form.items.isEmpty());
    m_compositionTotal->setVisible(!m_form.items.isEmpty());
    m_compositionTotal->setText(QStringLiteral("Total: ") + QString::number(m_form.sessionCount())
        + QStringLiteral(" sessões • ") + formatCentsBR(m_form.compositionCents()));
    for (PlanItemCard* card : std::as_const(m_itemCards))
        card->setEnabled(!isSaving());
    for (QWidget* input : std::as_const(m_inputs))
        input->setEnabled(!isSaving());
    m_pricing->refresh();
    // The payment step divides the final value, after discount, so it is told the figure on each
    // redraw and follows edits made on other steps.
    m_payment->setTotalCents(m_form.finalCents());
    setSteps(m_form.steps(), m_form.step);
    setNavigation(m_form.step > 0, true, m_form.canSave(), isSaving());
    // The review is built anew and only while it is the step on show. Changes made elsewhere reach
    // it because goTo() redraws on arrival.
    if (m_form.step == PlanRevenueForm::stepCount - 1)
        rebuildReview();
}

// Lists what still blocks the creation, each entry being a link to the step where it can be
// settled. The caller adds the box only when there is something to list.
QWidget* PlanRevenueWizardDialog::pendenciesBox()
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("planPendencies"));
    const QColor danger = appColors().danger;
    QColor tint = danger;
    tint.setAlphaF(0.06f);
    box->setStyleSheet(QStringLiteral("QFrame#planPendencies { border: 1px solid %1; border-radius: 10px; "
                                      "background: %2; }")
                           .arg(danger.name(), tint.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 10, 14, 10);
    QLabel* title = makeWrappedLabel(QStringLiteral("Pendências que impedem a criação"), box);
    title->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(danger.name()));
    column->addWidget(title);
    for (const PlanPendency& pendency : m_form.pendencies()) {
        QPushButton* line = makeTextButton(QStringLiteral("• ") + pendency.message, box);
        line->setObjectName(QStringLiteral("planPendency"));
        line->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-decoration: underline; text-align: left; "
                                           "min-height: 28px; }")
                                .arg(danger.name()));
        // The step is copied because the pendency belongs to a temporary list that is gone by the
        // time of a click. The jump is queued since goTo() redraws, which can rebuild the review
        // and remove this very button during its own click.
        const int step = pendency.step;
        connect(line, &QPushButton::clicked, this, [this, step] {
            QMetaObject::invokeMethod(
                this, [this, step] { goTo(step); }, Qt::QueuedConnection);
        });
        column->addWidget(line, 0, Qt::AlignLeft);
    }
    return box;
}

// Clears the review and writes it again from the form: pendencies if there are any, then origin,
// composition, pricing, and payment with notes. Its rows hold copies of the values, so it must run
// again whenever the form changes while it is visible.
void PlanRevenueWizardDialog::rebuildReview()
{
    deleteLayoutItems(m_reviewColumn);
    if (!m_form.pendencies().isEmpty())
        m_reviewColumn->addWidget(pendenciesBox());
    // Trimming makes a title of spaces alone count as empty and show the dash.
    const QString title = m_form.title.trimmed();
    m_reviewColumn->addWidget(revenueReviewCard(QStringLiteral("Origem"),
        { revenueReviewRow(QStringLiteral("Paciente"), m_patientName),
            revenueReviewRow(QStringLiteral("Responsável"), revenueSellerName(m_form.members, m_form.soldBy)),
            revenueReviewRow(QStringLiteral("Título"), title.isEmpty() ? QStringLiteral("—") : title),
            revenueReviewRow(QStringLiteral("Origem"),
                m_form.origin == u"import" ? QStringLiteral("Modelo importado") : QStringLiteral("Criado agora")) }));
    QList<QWidget*> lines;
    for (int index = 0; index < m_form.items.size(); ++index) {
        const PlanItem& item = m_form.items.at(index);
        const QString label = m_form.itemLabel(index);
        lines.append(revenueReviewRow(label.isEmpty() ? QStringLiteral("Item sem nome") : label,
            QString::number(item.quantity()) + QStringLiteral("x · ") + formatCentsBR(item.valueCents())));
    }
    lines.append(new DividerLine);
    lines.append(revenueReviewRow(QStringLiteral("Total"), formatCentsBR(m_form.integralCents()), true));
    m_reviewColumn->addWidget(revenueReviewCard(QStringLiteral("Composição (")
            + countedText(m_form.items.size(), QStringLiteral("item"), QStringLiteral("itens")) + u')',
        lines));
    // The gross here is the same integral figure as the composition total above, so the two cards
    // agree before the discount is applied.
    m_reviewColumn->addWidget(revenuePricingReviewCard(
        QStringLiteral("Total Bruto"), m_form.integralCents(), m_form.discount.reviewText(), m_form.finalCents()));
    addPaymentAndNotesReview(m_reviewColumn, m_form.payment, m_form.bankAccounts, m_form.notes);
    m_reviewColumn->addStretch(1);
    keepTabStopsInPlace(m_review);
}

// Choosing the placeholder leaves the form as it was. For a real template the choice is stored and
// drawn at once, before its contents arrive.
void PlanRevenueWizardDialog::chooseTemplate(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty())
        return;
    m_form.templateId = value.toString();
    redraw();
    // Each choice gets a higher number. If template A goes out as 1 and B as 2, a late answer for
    // A finds the counter at 2 and is dropped, whichever reply comes first.
    applyTemplate(value.toString(), ++m_templateRequest);
}

// The id is taken by value because the coroutine continues after chooseTemplate() has returned,
// when a reference to its temporary string would no longer be valid.
QCoro::Task<> PlanRevenueWizardDialog::applyTemplate(QString templateId, quint64 request)
{
    QPointer<PlanRevenueWizardDialog> self(this);
    std::optional<QJsonObject> record;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> fetching = readProvider(treatmentPlanApiProvider).getTreatmentPlan(templateId);
        auto awaitedRecord = co_await std::move(fetching);
        record = std::move(awaitedRecord);
    } catch (...) {
        // The exception is kept and not reported on the spot, so that the check below comes first:
        // a failure for a template that has been replaced, or for a closed dialog, raises no
        // notice.
        failure = std::current_exception();
    }
    // Another template was chosen meanwhile: its answer fills the wizard, not this one.
    if (!self || request != m_templateRequest)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar o modelo"), failure));
        co_return;
    }
    // The record is certain to be set here, since the failed case has returned. The form is filled
    // first, then the cards and the payment step are made to read it again; redraw() comes last
    // because it uses the new cards.
    applyPlanTemplate(m_form, *record, planWizardToday());
    rebuildComposition();
    m_payment->reload();
    redraw();
}

// canSave() is asked again at the moment of sending, so an incomplete plan is not created even if
// this is reached by some way other than the button.
void PlanRevenueWizardDialog::submit()
{
    if (m_form.canSave())
        runCreate(m_patientId, m_form.budgetPayload(false, planWizardToday()));
}

bool PlanRevenueWizardDialog::isDirty() const { return m_form.isDirty(); }

// A draft skips the canSave() check, so a plan with pendencies can still be kept. The first
// argument of budgetPayload() is what tells the two payloads apart.
void PlanRevenueWizardDialog::saveDraft() { runDraft(m_patientId, m_form.budgetPayload(true, planWizardToday())); }

} // namespace oravela

#include "moc_plan_revenue_wizard_dialog.cpp"
