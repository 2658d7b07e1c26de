/*
 * Loads the landing page templates, shows a dialog with a name field and a grid of template cards,
 * and creates the page through the marketing service. A card click only records the chosen key;
 * the request body is put together when the user saves. The save runs in a coroutine that writes
 * the new record into an object shared with the waiting function, which reads it once the dialog
 * has closed. A second shared flag tells that function about a creation whose answer was lost.
 */
#include "features/marketing/widgets/landing_page_create_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/marketing/marketing_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/marketing/widgets/landing_template_card.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

// What the blank card and each template show; the key chosen by a click.
struct LandingTemplateChoice
{
    // Empty for the blank start, which makes body() leave template_key out.
    QString key;
    QString title;
    QString caption;
    QString thumbnail;
    bool blank = false;
};

// The blank start is put in front, so it is the first card even when the template list is empty.
QList<LandingTemplateChoice> landingTemplateChoices(const JsonList& templates)
{
    QList<LandingTemplateChoice> choices { { QString(), QStringLiteral("Em branco"), QStringLiteral("Começar do zero"),
        QString(), true } };
    for (const QJsonObject& entry : templates) {
        choices.append({ readText(entry, u"key"), readText(entry, u"name"),
            readText(entry, u"category", QStringLiteral("Geral")), readText(entry, u"thumbnail_url"), false });
    }
    return choices;
}

// Parameters by value: the save's lambda is gone by the time the answer comes.
QCoro::Task<> createLandingPageInto(QJsonObject page, std::shared_ptr<QJsonObject> created)
{
    // The record goes into the shared object, which outlives the dialog if need be. A reply
    // without a landing_page object leaves it empty.
    auto request = readProvider(marketingApiProvider).createLandingPage(page);
    const QJsonObject reply = co_await std::move(request);
    *created = reply.value(u"landing_page").toObject();
}

} // namespace

LandingPageCreateDialog::LandingPageCreateDialog(QWidget* context, JsonList templates)
    : AppFormDialog(context, QStringLiteral("Nova landing page"))
    , m_templates(std::move(templates))
{
    setObjectName(QStringLiteral("landingPageCreateDialog"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("landingPageName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome"), m_name));
    auto* heading = new QLabel(QStringLiteral("Escolha um modelo"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fields()->addFullWidthField(heading);
    addTemplateCards();
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_create = makeFilledButton(QStringLiteral("Criar e abrir construtor"));
    m_create->setObjectName(QStringLiteral("landingPageCreate"));
    // The name starts empty, so the button starts disabled; the textChanged handler below enables
    // it once the text holds more than spaces.
    m_create->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &LandingPageCreateDialog::save);
    connect(m_name, &QLineEdit::textChanged, m_create,
        [create = m_create](const QString& text) { create->setEnabled(!text.trimmed().isEmpty()); });
    setActions({ cancel, m_create });
    m_saveAction = new SaveAction(this, m_create, QStringLiteral("Erro ao criar landing page"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // With the name locked, the text on screen stays the one that was sent.
    m_saveAction->lockWhileSaving({ cancel, m_name });
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

LandingPageCreateDialog::~LandingPageCreateDialog() = default;

// Fills the grid and m_cards in the order of the choices. The column count takes 48 off the
// dialog's width: 760 leaves 712 and gives three columns, 560 leaves 512 and gives two.
void LandingPageCreateDialog::addTemplateCards()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("landingTemplateCards"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The fields' width of the dialog on this window decides the columns.
    const int columns = DialogMetrics::dialogWidth(parentWidget(), 760) - 48 >= 520 ? 3 : 2;
    const QList<LandingTemplateChoice> choices = landingTemplateChoices(m_templates);
    for (int index = 0; index < choices.size(); ++index) {
        const LandingTemplateChoice& choice = choices.at(index);
        auto* card = new LandingTemplateCard(choice.title, choice.caption, choice.blank, choice.thumbnail, grid);
        // Checks the blank card alone, in step with m_chosen, which starts empty.
        card->setChecked(choice.blank);
        // The key is captured by value because choices ends with this function while the
        // connection lives on.
        connect(card, &LandingTemplateCard::clicked, this, [this, card, key = choice.key] { choose(card, key); });
        // Fills row by row: with three columns, index 4 goes to row 1, column 1.
        layout->addWidget(card, index / columns, index % columns);
        m_cards.append(card);
    }
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    fields()->addFullWidthField(grid);
}

// The key is what gets sent; the check mark only shows it. The cards are auto-exclusive under one
// parent, so checking this one unchecks the others.
void LandingPageCreateDialog::choose(LandingTemplateCard* card, const QString& key)
{
    m_chosen = key;
    card->setChecked(true);
}

QJsonObject LandingPageCreateDialog::body() const
{
    QJsonObject page { { "name", m_name->text().trimmed() }, { "status", "draft" } };
    if (!m_chosen.isEmpty())
        page.insert(QStringLiteral("template_key"), m_chosen);
    return page;
}

void LandingPageCreateDialog::save()
{
    // The disabled button already blocks a blank name for clicks; this holds the rule for any
    // other call.
    if (m_name->text().trimmed().isEmpty())
        return;
    const QJsonObject page = body();
    // Captures copies and shared pointers instead of the dialog, so the request needs nothing from
    // the dialog while it runs.
    m_saveAction->run([page, created = m_created, lost = m_answerLost] {
        return notingLostAnswer(createLandingPageInto(page, created), lost);
    });
}

QCoro::Task<std::optional<QJsonObject>> showLandingPageCreateDialog(QWidget* context)
{
    // The context may be destroyed while the templates load, so it is checked again before it
    // becomes the dialog's context.
    const QPointer<QWidget> guard(context);
    JsonList templates;
    try {
        auto listed = readProvider(marketingApiProvider).getLandingPageTemplates();
        auto awaitedTemplates = co_await std::move(listed);
        templates = std::move(awaitedTemplates);
    } catch (...) {
        // Without templates the page still starts from scratch; nothing to tell.
        templates.clear();
    }
    if (!guard)
        co_return std::nullopt;
    auto* dialog = new LandingPageCreateDialog(context, std::move(templates));
    // Both pointers are taken before the wait, so the outcome can be read without touching the
    // dialog afterwards.
    const std::shared_ptr<QJsonObject> created = dialog->created();
    const std::shared_ptr<bool> lost = dialog->answerLost();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, LandingPageCreateDialog::dialogKey);
    // Success is tested before the lost flag: if one attempt lost its answer and the next one
    // succeeded, the caller still gets the record.
    if (answer && answer->toBool())
        co_return *created;
    if (*lost)
        co_return QJsonObject();
    co_return std::nullopt;
}

} // namespace oravela

#include "moc_landing_page_create_dialog.cpp"
