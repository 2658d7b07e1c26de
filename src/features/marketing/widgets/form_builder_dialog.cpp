/*
 * Builds a modal editor whose fields, question cards and preview all hang off one draft, m_draft.
 * Edits flow one way: a field or card writes its value into the draft, and refreshPreview() then
 * draws the preview from it. Questions are tied to cards by a stable key rather than by position,
 * so rebuildCards() can add and drop cards while the rest keep their widgets. Templates and
 * imports go the other way: they change the draft first and the fields are then filled from it.
 * Saving checks the draft, then creates a form or updates the one that was opened, sending
 * untouched keys back as they were stored.
 */
#include "features/marketing/widgets/form_builder_dialog.h"

#include "core/api/marketing/marketing_api.h"
#include "core/async/while_alive.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/marketing_form_templates.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/widgets/form_builder_preview.h"
#include "features/marketing/widgets/form_concierge_row.h"
#include "features/marketing/widgets/form_question_card.h"
#include "features/marketing/widgets/google_form_import.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

AppActionChip* builderChip(const QString& label, const QString& icon, QWidget* parent)
{
    auto* chip = new AppActionChip(label, AppIconKind::add, QColor(), parent);
    chip->setIconName(icon);
    // Enter on a chip applies it rather than reaching the dialog's "Salvar".
    new EnterKeyClick(chip);
    return chip;
}

} // namespace

// The draft is built from m_existing, not from the parameter that was just moved from, so
// m_existing has to stay declared before m_draft. The order in the body matters too: buildLayout()
// makes the column, heading and preview that rebuildCards() and refreshPreview() write to, and the
// buttons that SaveAction takes.
FormBuilderDialog::FormBuilderDialog(QWidget* context, std::optional<QJsonObject> existing)
    : AppDialog(dialogParentFor(context))
    , m_existing(std::move(existing))
    , m_draft(m_existing)
    , m_wide(AppBreakpoints::screenWidth(context) >= wideFrom)
{
    setObjectName(QStringLiteral("formBuilderDialog"));
    const QString title = isEditing() ? QStringLiteral("Editar formulário") : QStringLiteral("Novo formulário");
    setWindowTitle(title);
    buildLayout(context);
    rebuildCards();
    refreshPreview();
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar formulário"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ m_cancel, m_editorScroll });
    // Taken last because buildLayout() may put default follow-up settings in the draft; the
    // snapshot that save() compares against then holds them already.
    m_opened = m_draft.body();
}

FormBuilderDialog::~FormBuilderDialog() = default;

// The editor is built before the preview, so m_preview is still null while buildEditor() runs and
// nothing in there may refresh it directly. The dialog gets its size later, in fitToWindow().
void FormBuilderDialog::buildLayout(QWidget* context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(windowTitle(), this));
    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    m_editorScroll = new QScrollArea(this);
    m_editorScroll->setObjectName(QStringLiteral("formBuilderEditor"));
    m_editorScroll->setWidgetResizable(true);
    m_editorScroll->setFrameShape(QFrame::NoFrame);
    m_editorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editorScroll->setWidget(buildEditor());
    // The editor sits on the dialog's own surface.
    m_editorScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the widget's background fill on.
    m_editorScroll->widget()->setAutoFillBackground(false);
    body->addWidget(m_editorScroll, 1);
    m_preview = new FormBuilderPreview(this);
    connect(m_preview, &FormBuilderPreview::openRequested, this, [this](const QString& slug) {
        if (!openServiceLink(marketingPublicLink(BuildConfig::webOrigin(), QStringLiteral("/f/"), slug)))
            AppNotice::show(this, QStringLiteral("Não foi possível abrir o link"));
    });
    m_preview->setVisible(m_wide);
    body->addWidget(m_preview, 1);
    column->addLayout(body, 1);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("formBuilderCancel"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    m_saveButton->setObjectName(QStringLiteral("formBuilderSave"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &FormBuilderDialog::save);
    column->addWidget(new DialogActions({ m_cancel, m_saveButton }, this));
    // The dialog follows its window: a resize may bring the preview in or take it away.
    if (QWidget* host = dialogParentFor(context))
        host->window()->installEventFilter(this);
}

// Watches the window that hosts the dialog. A resize event arrives with the window's new size
// already set, so fitToWindow() can measure it right here. While the dialog is hidden there is
// nothing to do, since showEvent() fits it anyway. The event is passed on to the base class in
// either case, so the window still gets its resize.
bool FormBuilderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched->isWidgetType() && isVisible())
        fitToWindow();
    return AppDialog::eventFilter(watched, event);
}

void FormBuilderDialog::showEvent(QShowEvent* event)
{
    fitToWindow();
    AppDialog::showEvent(event);
}

// Picks the layout from the current window width and then fixes the dialog's size. A window 959
// wide gets the single-column editor, one 960 wide gets two columns and the preview. Without a
// window to measure, 1280 by 800 is assumed, which counts as wide.
void FormBuilderDialog::fitToWindow()
{
    const QWidget* window = AppBreakpoints::applicationWindow(parentWidget());
    const int windowWidth = window ? window->width() : 1280;
    const int windowHeight = window ? window->height() : 800;
    const bool wide = windowWidth >= wideFrom;
    // Columns and preview are touched only when the threshold is crossed, not on each resize step.
    // m_wide must be set before refreshPreview(), which returns at once on a narrow layout; the
    // refresh catches up on edits made while the preview was hidden.
    if (wide != m_wide) {
        m_wide = wide;
        m_grid->setTwoColumns(wide);
        m_preview->setVisible(wide);
        refreshPreview();
    }
    if (m_wide) {
        // The height is 80% of the window up to a cap: a window 800 high gives 640, one 1000 high
        // gives 680 instead of 800.
        setFixedSize(std::min(1080, windowWidth - DialogMetrics::windowMargin), std::min(680, int(windowHeight * 0.8)));
        return;
    }
    setFixedSize(int(DialogMetrics::dialogWidth(windowWidth, 460)),
        int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.85)));
}

// Returns the editor without a parent; the scroll area takes ownership in setWidget(). It also
// sets m_grid and m_cardsColumn, which later steps rely on. The cards column stays empty here and
// is filled by rebuildCards().
QWidget* FormBuilderDialog::buildEditor()
{
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    auto* grid = new FormFieldGrid(editor);
    grid->setTwoColumns(m_wide);
    m_grid = grid;
    // Templates and the import replace texts of the draft, so they are offered for a new form and
    // not over a stored one.
    if (!isEditing())
        addTemplateStrip(grid);
    addFormFields(grid);
    column->addWidget(grid);
    auto* cards = new QWidget(editor);
    cards->setObjectName(QStringLiteral("formBuilderCards"));
    m_cardsColumn = new QVBoxLayout(cards);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(12);
    column->addWidget(cards);
    QPushButton* add = makeTextButton(QStringLiteral("Adicionar pergunta"), editor);
    add->setObjectName(QStringLiteral("formBuilderAddQuestion"));
    add->setIcon(themedIcon(u"add", currentAccent().primary));
    // The draft changes first, because rebuildCards() works out from it which card is missing and
    // gives the newly added one the focus.
    connect(add, &QPushButton::clicked, this, [this] {
        m_draft.addQuestion();
        rebuildCards();
        refreshPreview();
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addStretch(1);
    return editor;
}

void FormBuilderDialog::addTemplateStrip(FormFieldGrid* grid)
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("formBuilderTemplates"));
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeWrappedLabel(QStringLiteral("Comece com um modelo"), strip, "subtitle"));
    auto* chips = new QWidget(strip);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MarketingFormTemplate& model : marketingFormTemplates()) {
        AppActionChip* chip = builderChip(model.name, model.icon, chips);
        flow->addWidget(chip);
        // The form is copied into the handler when the strip is built, so a click doesn't depend
        // on the loop's reference to the template.
        connect(chip, &AppActionChip::clicked, this, [this, form = model.toForm()] { applyTemplate(form); });
    }
    AppActionChip* google = builderChip(QStringLiteral("Importar do Google Forms"), QStringLiteral("link"), chips);
    flow->addWidget(google);
    // Off while its link is asked for and read: a second press would apply a second import over the first.
    connect(
        google, &AppActionChip::clicked, this, [this, google] { runWithButtonOff(this, google, importFromGoogle()); });
    column->addWidget(chips);
    column->addWidget(new DividerLine(strip));
    grid->addFullWidthField(strip);
}

// Each field gets its starting value before its signal is connected. Otherwise filling it would
// run the handlers while the dialog is still being built, and those that refresh the preview would
// reach a null m_preview on a wide window.
void FormBuilderDialog::addFormFields(FormFieldGrid* grid)
{
    m_name = new QLineEdit(m_draft.name);
    m_name->setObjectName(QStringLiteral("formBuilderName"));
    grid->addField(new AppFieldFrame(QStringLiteral("Nome"), m_name));
    // The name isn't among the values handed to the preview, so typing it needs no refresh.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.name = text; });
    m_description = new QPlainTextEdit(m_draft.description);
    m_description->setObjectName(QStringLiteral("formBuilderDescription"));
    // Tab moves on to the next field instead of typing a tab character into the text.
    m_description->setTabChangesFocus(true);
    // Room for two lines of text plus 16 pixels: with a line spacing of 17 the field is 50 high.
    m_description->setFixedHeight(2 * m_description->fontMetrics().lineSpacing() + 16);
    grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição"), m_description));
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.description = m_description->toPlainText();
        refreshPreview();
    });
    m_status = new AppSelectField(QStringLiteral("Situação"));
    m_status->setObjectName(QStringLiteral("formBuilderStatus"));
    m_status->setOptions({ { QStringLiteral("published"), QStringLiteral("Recebendo respostas") },
        { QStringLiteral("draft"), QStringLiteral("Pausado (o link não abre)") },
        { QStringLiteral("archived"), QStringLiteral("Arquivado") } });
    m_status->setValue(m_draft.status);
    // A cleared selection is kept in the draft as an empty status.
    connect(m_status, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_draft.status = value.isNull() ? QString() : value.toString(); });
    grid->addField(m_status);
    // Makes a one-line field bound to a text member of the draft. The member pointer is captured
    // by value, so the handler keeps working after this function returns; grid is used just while
    // building.
    const auto text = [this, grid](const QString& label, const QString& value, const char* name,
                          QString MarketingFormDraft::*field) {
        auto* edit = new QLineEdit(value);
        edit->setObjectName(QLatin1String(name));
        grid->addField(new AppFieldFrame(label, edit));
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& typed) {
            m_draft.*field = typed;
            refreshPreview();
        });
        return edit;
    };
    m_welcome = text(QStringLiteral("Mensagem de boas-vindas"), m_draft.welcomeMessage, "formBuilderWelcome",
        &MarketingFormDraft::welcomeMessage);
    m_thankYou = text(QStringLiteral("Mensagem de agradecimento"), m_draft.thankYouMessage, "formBuilderThankYou",
        &MarketingFormDraft::thankYouMessage);
    auto* crm = new AppSwitchRow(QStringLiteral("Integrar com CRM"), QString(), nullptr);
    m_crm = crm->toggle();
    m_crm->setObjectName(QStringLiteral("formBuilderCrm"));
    m_crm->setChecked(m_draft.integrateCrm);
    connect(m_crm, &AppSwitch::toggled, this, [this](bool on) { m_draft.integrateCrm = on; });
    grid->addFullWidthField(crm);
    grid->addFullWidthField(buildConciergeRow());
    grid->addFullWidthField(new DividerLine);
    // Left empty until refreshCount() writes the number of questions. It must exist before the
    // first rebuildCards(), which ends there.
    m_questionsHeading = makeWrappedLabel(QString(), nullptr, "subtitle");
    m_questionsHeading->setObjectName(QStringLiteral("formBuilderQuestionsHeading"));
    grid->addFullWidthField(m_questionsHeading);
}

// The settings go with the form's body; a form that had none is saved with the defaults.
QWidget* FormBuilderDialog::buildConciergeRow()
{
    if (m_draft.concierge().isEmpty())
        m_draft.setConcierge(FormConciergeRow::defaultSettings());
    // The row starts from the draft's settings and hands back a settings object on a change, which
    // replaces the one in the draft.
    return new FormConciergeRow(
        m_draft.concierge(), [this](const QJsonObject& settings) { m_draft.setConcierge(settings); });
}

// Walks the draft rather than m_cards, because a hash has no useful order. A question with no card
// yet, or whose card was destroyed, is skipped, so the list can be shorter than the draft's.
QList<FormQuestionCard*> FormBuilderDialog::cards() const
{
    QList<FormQuestionCard*> shown;
    for (const MarketingDraftQuestion& question : m_draft.questions()) {
        if (FormQuestionCard* card = m_cards.value(question.key))
            shown.append(card);
    }
    return shown;
}

// Turns a question's stable key into its present position, or -1 when the draft no longer holds
// it. With keys 5, 7 and 9, key 9 is at index 2; once 5 is removed it is at index 1. Look the
// index up at the moment of use and don't store it.
qsizetype FormBuilderDialog::indexOfKey(quint64 key) const
{
    const QList<MarketingDraftQuestion>& questions = m_draft.questions();
    for (qsizetype index = 0; index < questions.size(); ++index) {
        if (questions.at(index).key == key)
            return index;
    }
    return -1;
}

// Handlers capture the question's key, not its index or the reference passed in: both may be stale
// by the time the card signals, after a move or a removal.
FormQuestionCard* FormBuilderDialog::makeCard(const MarketingDraftQuestion& question)
{
    auto* card = new FormQuestionCard(question.map, m_cardsColumn->parentWidget());
    const quint64 key = question.key;
    // Typing in a card updates the draft and the preview but leaves the cards alone, as this card
    // already shows the new content.
    connect(card, &FormQuestionCard::changed, this, [this, key](const QJsonObject& map) {
        m_draft.replaceQuestion(indexOfKey(key), map);
        refreshPreview();
    });
    // Wraps a draft operation that takes an index into a handler for this card. The index is
    // looked up when the handler runs, and rebuildCards() follows because duplicating and removing
    // change which cards are needed.
    const auto act = [this, key](void (MarketingFormDraft::*change)(qsizetype)) {
        return [this, key, change] {
            (m_draft.*change)(indexOfKey(key));
            rebuildCards();
            refreshPreview();
        };
    };
    connect(card, &FormQuestionCard::duplicateRequested, this, act(&MarketingFormDraft::duplicateQuestion));
    connect(card, &FormQuestionCard::removeRequested, this, act(&MarketingFormDraft::removeQuestion));
    // A move keeps the same set of questions, so placing the existing cards anew is enough.
    connect(card, &FormQuestionCard::moveUpRequested, this, [this, key] {
        m_draft.moveQuestion(indexOfKey(key), -1);
        placeCards();
        refreshPreview();
    });
    connect(card, &FormQuestionCard::moveDownRequested, this, [this, key] {
        m_draft.moveQuestion(indexOfKey(key), 1);
        placeCards();
        refreshPreview();
    });
    return card;
}

// Brings the cards in line with the draft by key: makes the missing ones, drops those whose
// question is gone, then places them all. A card that already exists is not filled again, so
// content replaced in the draft under the same key would not show up in it.
void FormBuilderDialog::rebuildCards()
{
    QSet<quint64> kept;
    for (const MarketingDraftQuestion& question : m_draft.questions()) {
        kept.insert(question.key);
        if (m_cards.value(question.key))
            continue;
        FormQuestionCard* card = makeCard(question);
        m_cards.insert(question.key, card);
        // Reached only for a card made in this pass, so later rebuilds don't pull the focus back
        // to the last added question.
        if (m_draft.lastAdded() == question.key)
            card->focusQuestionText();
    }
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value()) {
            // The removal may come from this very card's own signal, so deleting it on the spot
            // would destroy the sender while it is still emitting. It is hidden now and deleted
            // once control is back in the event loop.
            it.value()->hide();
            it.value()->deleteLater();
        }
        // erase() returns the next entry, which is why the loop header doesn't advance the
        // iterator itself.
        it = m_cards.erase(it);
    }
    placeCards();
}

void FormBuilderDialog::placeCards()
{
    const QList<FormQuestionCard*> ordered = cards();
    // Taking the cards out first lets the next loop append them in draft order. removeWidget()
    // neither deletes a card nor changes its parent.
    for (FormQuestionCard* card : ordered)
        m_cardsColumn->removeWidget(card);
    for (qsizetype index = 0; index < ordered.size(); ++index) {
        m_cardsColumn->addWidget(ordered.at(index));
        // Each card is told its position and the total, and these change for its neighbours too:
        // if the second of three moves up, it becomes 0 of 3 and the former first becomes 1 of 3.
        ordered.at(index)->setPlace(int(index), int(ordered.size()));
        // A widget added to a parent that is already visible stays hidden until it is shown.
        ordered.at(index)->show();
    }
    refreshCount();
}

void FormBuilderDialog::refreshCount()
{
    m_questionsHeading->setText(QStringLiteral("Perguntas (") + QString::number(m_draft.questions().size()) + u')');
}

void FormBuilderDialog::refreshPreview()
{
    // Skipped while the preview is hidden; fitToWindow() refreshes it when the window becomes
    // wide.
    if (!m_wide)
        return;
    // These values go by position, and the thank-you message comes before the welcome one. Both
    // are strings, so swapping them would still compile. A new form has no public slug and passes
    // an empty one.
    m_preview->show(
        { m_draft.description, m_draft.questionMaps(), m_existing ? readText(*m_existing, u"public_slug") : QString(),
            m_draft.thankYouMessage, m_draft.welcomeMessage });
}

// Used by the template chips and by the import. The draft takes the form first and the fields are
// then filled from it.
void FormBuilderDialog::applyTemplate(const QJsonObject& form)
{
    m_draft.applyTemplate(form);
    // With signals blocked, filling the fields doesn't write the texts back into the draft or
    // redraw the preview for each one; a single refresh follows at the end.
    const QSignalBlocker blockName(m_name);
    const QSignalBlocker blockDescription(m_description);
    const QSignalBlocker blockWelcome(m_welcome);
    const QSignalBlocker blockThanks(m_thankYou);
    m_name->setText(m_draft.name);
    m_description->setPlainText(m_draft.description);
    m_welcome->setText(m_draft.welcomeMessage);
    m_thankYou->setText(m_draft.thankYouMessage);
    // A text longer than its field shows its start, as one that was opened with the form does.
    for (QLineEdit* edit : { m_name, m_welcome, m_thankYou })
        edit->setCursorPosition(0);
    rebuildCards();
    refreshPreview();
}

// The dialog may be destroyed while the import is awaited. The guarded pointer is taken before the
// wait and checked before any member is used after it. When the import yields no form, the draft
// stays as it was.
QCoro::Task<> FormBuilderDialog::importFromGoogle()
{
    const QPointer<FormBuilderDialog> self(this);
    QCoro::Task<std::optional<QJsonObject>> import = importGoogleForm(this);
    const std::optional<QJsonObject> form = co_await std::move(import);
    if (self && form)
        applyTemplate(*form);
}

// Does nothing while a save is running, and an invalid draft stops here with its message, before
// any request is made. The handlers given to run() copy the id and body, because they may still be
// needed after this function has returned.
void FormBuilderDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    if (const std::optional<QString> error = m_draft.saveError()) {
        AppNotice::show(this, *error);
        return;
    }
    const MarketingApi& forms = readProvider(marketingApiProvider);
    if (isEditing()) {
        // What was left alone goes back as read (a text with its spaces, a message never written stays unwritten).
        const QJsonObject body = untouchedKeysAsStored(m_draft.body(), m_opened, *m_existing);
        const QString id = jsonIdAsString(m_existing->value(u"id")).value_or(QString());
        m_saveAction->run([&forms, id, body] { return discardValue(forms.updateMarketingForm(id, body)); });
    } else {
        // A new form has no stored version to compare with, so the draft's whole body is sent.
        const QJsonObject body = m_draft.body();
        m_saveAction->run([&forms, body] { return discardValue(forms.createMarketingForm(body)); });
    }
}

std::shared_ptr<const bool> FormBuilderDialog::answerLost() const { return m_saveAction->answerLost(); }

// The lost-answer flag is fetched before the wait and is shared, so it can still be read if the
// dialog is gone by the time the ending is worked out.
QCoro::Task<FormDialogEnd> showFormBuilderDialog(QWidget* context, std::optional<QJsonObject> existing)
{
    auto* dialog = new FormBuilderDialog(context, std::move(existing));
    auto running = runFormDialog(dialog, FormBuilderDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_form_builder_dialog.cpp"
