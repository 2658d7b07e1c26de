/*
 * Shows the reminder rules as cards, lets the user create, edit, switch and delete them, and opens
 * the sending report. The constructor builds either the page or the settings section around one
 * list, then starts the first load. Data runs one way: load() fills m_rules, and redraw() turns
 * that state into the status, the count and a new set of cards. A saved form, a switch or a
 * deletion edits no card in place; it sends its request and calls load() again. Two sets of rule
 * ids and the m_coverageOpen flag stop repeated clicks from starting the same work twice.
 */
#include "features/reminders/screens/appointment_reminders_screen.h"

#include "core/api/agenda/agenda_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/reminders/models/reminder_rule_draft.h"
#include "features/reminders/reminder_coverage_dialog.h"
#include "features/reminders/widgets/powered_by_switch.h"
#include "features/reminders/widgets/reminder_rule_form_dialog.h"
#include "features/reminders/widgets/tinted_mark_banner.h"

#include <QFont>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The information mark and the text on a lightly tinted, bordered box.
QWidget* infoBanner(QWidget* parent)
{
    const TintedMarkBannerLook look { QStringLiteral("reminderRulesInfo"), QStringLiteral("reminderRulesInfoMark"),
        QStringLiteral("info_outline"), currentAccent().primary };
    QLabel* text = makeWrappedLabel(QStringLiteral("Configure mensagens automáticas para seus agendamentos. Você pode "
                                                   "definir quais mensagens solicitam confirmação do paciente."),
        parent, "muted");
    return tintedMarkBanner(look, text, parent);
}

// The card's leading tile: the chat bubble, tinted with the primary colour for a rule that asks for confirmation.
QLabel* ruleTile(bool asks, QWidget* parent)
{
    const QColor color = asks ? currentAccent().primary : appColors().inkMuted;
    auto* tile = new QLabel(parent);
    tile->setObjectName(QStringLiteral("reminderRuleTile"));
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(iconPixmap(u"chat", color, 20));
    // The background is the icon's own colour at 12% opacity, so the tile follows the choice made
    // above for asking and plain rules alike.
    tile->setStyleSheet(QStringLiteral("QLabel#reminderRuleTile { background: rgba(%1, %2, %3, 0.12); border-radius: "
                                       "10px; }")
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));
    return tile;
}

} // namespace

// The initialisers build on each other: m_column is installed on m_list and m_poweredBy is its
// child, so the members must stay declared in this order. m_list itself has no parent until the
// page or the section receives it.
AppointmentRemindersScreen::AppointmentRemindersScreen(bool embedded, QWidget* parent)
    : QWidget(parent)
    , m_embedded(embedded)
    , m_list(new QWidget)
    , m_column(new QVBoxLayout(m_list))
    , m_poweredBy(new PoweredBySwitch(m_list))
{
    setObjectName(QStringLiteral("appointmentRemindersScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One of the two frames is built and the other's pointers stay null. That is why redraw()
    // tests m_page, m_section, m_count and m_refresh before using them.
    if (m_embedded)
        buildSection(layout);
    else
        buildPage(layout);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // Stays last: load() redraws at once, before an answer arrives, and that touches the widgets
    // built above.
    load();
}

void AppointmentRemindersScreen::buildPage(QVBoxLayout* layout)
{
    m_page = new PageScaffold(this);
    // Made before buildHeader() runs, because the header places m_count in its middle and would
    // otherwise be given a null pointer.
    m_count = new CountBadge(0, QStringLiteral("regra"), QStringLiteral("regras"), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("reminderRulesCount"));
    layout->addWidget(m_page);
    m_page->setHeader(buildHeader());
    auto* empty = new EmptyState(QStringLiteral("Nenhuma regra configurada"),
        QStringLiteral("Crie uma regra para enviar confirmações e lembretes de consulta automaticamente."));
    empty->setIconName(QStringLiteral("notifications_off"));
    auto* first = makeFilledButton(QStringLiteral("Criar primeira regra"));
    // No rule means a new one: openForm() uses the same form to create and to edit.
    connect(first, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    empty->setAction(first);
    m_page->setEmptyState(empty);
    m_page->setErrorMessage(QStringLiteral("Não foi possível carregar. Tente novamente."));
    m_page->setScrollable(true);
    m_page->setContent(m_list);
    connect(m_page, &PageScaffold::retryRequested, this, &AppointmentRemindersScreen::load);
}

// The settings tab: no page header, the count badge and "Nova mensagem" above the list.
void AppointmentRemindersScreen::buildSection(QVBoxLayout* layout)
{
    // The section receives m_list as its content and the words for its own count, button and empty
    // state. The count reaches it through setState() in redraw(), so m_count is not created here.
    m_section = new EmbeddedSettingsSection(m_list,
        { QStringLiteral("regra"), QStringLiteral("regras"), QStringLiteral("Nova mensagem"), AppIconKind::add,
            QStringLiteral("Nenhuma regra configurada"),
            QStringLiteral("Crie uma regra para enviar confirmações e lembretes de consulta automaticamente.") },
        {});
    // A long list scrolls inside the tab.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reminderRulesTabScroll"));
    // Lets the body take the width of the viewport, so the wrapped texts in the cards break to the
    // tab's width instead of keeping their own.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(m_section);
    // Takes the spare height below a short list, keeping the section at the top of the tab.
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll);
    connect(m_section, &EmbeddedSettingsSection::createRequested, this, [this] { openForm(std::nullopt); });
    connect(m_section, &EmbeddedSettingsSection::retryRequested, this, &AppointmentRemindersScreen::load);
}

QWidget* AppointmentRemindersScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Lembretes de consulta"));
    header->setSubtitle(QStringLiteral("Mensagens automáticas de confirmação e lembrete enviadas por WhatsApp."));
    auto* create = new AppCreateButton(QStringLiteral("Nova mensagem"), AppIconKind::add);
    connect(create, &QAbstractButton::clicked, this, [this] { openForm(std::nullopt); });
    // The buttons are handed over in the order they are appended: back, create, report, refresh.
    QList<QWidget*> actions;
    if (!m_embedded) {
        auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para a agenda"));
        back->setIconName(QStringLiteral("arrow_back"));
        connect(back, &QAbstractButton::clicked, this, [this] { emit navigationRequested(QStringLiteral("/agenda")); });
        actions.append(back);
    }
    header->setMiddle(m_count);
    actions.append(create);
    if (!m_embedded) {
        auto* report = makeOutlinedButton(QStringLiteral("Relatório de envios"));
        report->setIcon(themedIcon(u"assessment", currentAccent().primary));
        connect(report, &QPushButton::clicked, this, &AppointmentRemindersScreen::openCoverage);
        // Kept in a member because redraw() disables it while the first read is running.
        m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
        m_refresh->setObjectName(QStringLiteral("reminderRulesRefresh"));
        connect(m_refresh, &QAbstractButton::clicked, this, &AppointmentRemindersScreen::load);
        actions.append(report);
        actions.append(m_refresh);
    }
    header->setActions(actions);
    return header;
}

void AppointmentRemindersScreen::load()
{
    // The callback ignores the exception it is given: redraw() learns of a failure from the status
    // of m_rules.
    loadInto(
        this, m_rules, readProvider(agendaApiProvider).getReminderRules(), [this](std::exception_ptr) { redraw(); });
    // Draws a first time without waiting for the answer; the callback above draws again when it
    // comes.
    redraw();
}

// Rebuilds the whole view from m_rules, so it can run at any moment. Before a first answer there
// is no value and the list counts as empty, with a count of 0.
void AppointmentRemindersScreen::redraw()
{
    const JsonList rules = m_rules.value().value_or(JsonList());
    if (m_count)
        m_count->setLabel(CountBadge::countLabel(int(rules.size()), QStringLiteral("regra"), QStringLiteral("regras")));
    // Refresh is off only while there is nothing to show yet. During a later reload the earlier
    // rules are still held, so the button stays on.
    if (m_refresh)
        m_refresh->setEnabled(!(m_rules.isLoading() && !m_rules.hasValue()));
    // A failed reload shows the failure over the rules it loaded before: they may no longer be what is stored.
    const bool failed = m_rules.status() == LoadStatus::failed;
    // A failure is tested first so that it wins over the rules still held; the other states come
    // from pageStatusOf(), which is also told whether the list is empty.
    const PageStatus status = failed ? PageStatus::error : pageStatusOf(m_rules, rules.isEmpty());
    if (m_page)
        m_page->setStatus(status);
    if (m_section) {
        m_section->setState(status, int(rules.size()));
        // The section's empty face takes the notifications-off mark.
        if (auto* empty = m_section->findChild<EmptyState*>())
            empty->setIconName(QStringLiteral("notifications_off"));
    }
    // The credit line's switch is read once and kept across redraws.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Taking an item out of the layout leaves its widget a child of m_list, so old cards must
        // be deleted here or they would stay on screen under the new ones. deleteLater() lets a
        // signal still running inside a card finish first. The closing stretch has no widget,
        // hence the null test.
        if (item->widget() && item->widget() != m_poweredBy)
            item->widget()->deleteLater();
        // takeAt() hands the layout item to the caller; deleting it does not delete the widget, so
        // m_poweredBy survives and is added again below.
        delete item;
    }
    // It belongs to the list of rules: an empty list shows neither it nor the banner.
    m_poweredBy->setWanted(!rules.isEmpty());
    // The column is left empty here; the status set above already tells the page or the section
    // what to show instead.
    if (rules.isEmpty())
        return;
    m_column->addWidget(infoBanner(m_list));
    m_column->addWidget(m_poweredBy);
    for (const QJsonObject& rule : rules)
        m_column->addWidget(ruleCard(rule));
    // Spare height goes below the last card, so a short list does not stretch its cards.
    m_column->addStretch(1);
}

// Builds one card from a rule as it was read. The click handlers keep their own copy of the rule,
// because a reload can replace m_rules while the card still exists.
QWidget* AppointmentRemindersScreen::ruleCard(const QJsonObject& rule)
{
    auto* card = new QFrame(m_list);
    card->setObjectName(QStringLiteral("reminderRuleCard"));
    card->setProperty("appCard", true);
    // A rule that does not carry is_active is shown as active.
    const bool active = readBool(rule, u"is_active", true);
    if (!active) {
        // The card takes ownership of the effect. It fades everything on the card, the switch and
        // buttons included, but they still react, so an inactive rule can be switched on again.
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.7);
        card->setGraphicsEffect(fade);
    }
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    // Aligned to the top so the icon stays beside the name when the text below grows to several
    // lines.
    row->addWidget(ruleTile(reminderRuleAsksConfirmation(rule), card), 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    const QString name = readText(rule, u"name").trimmed();
    // A name on one line while it fits; a long one wraps (cut after three lines, whole in its tooltip) rather
    // than widening the card past the window, its switch and actions out of sight.
    if (!name.isEmpty()) {
        auto* nameLabel = new ElidedLabel(name, card);
        nameLabel->setObjectName(QStringLiteral("reminderRuleName"));
        nameLabel->setMaxLines(3);
        nameLabel->setHeightFollowsText(true);
        nameLabel->setColor(appColors().ink);
        QFont font = nameLabel->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        nameLabel->setFont(font);
        title->addWidget(nameLabel);
    }
    // The badges keep their words whole beside a name that wraps.
    const auto addBadge = [title](AppBadge* badge) {
        badge->setSizePolicy(QSizePolicy::Fixed, badge->sizePolicy().verticalPolicy());
        title->addWidget(badge);
    };
    // Whether this badge appears depends on reminderRuleAsksConfirmation();
    // include_confirmation_link only chooses between its two wordings.
    if (reminderRuleAsksConfirmation(rule)) {
        addBadge(
            new AppBadge(rule.value(u"include_confirmation_link").toBool() ? QStringLiteral("Confirmação pelo link")
                                                                           : QStringLiteral("Solicita confirmação"),
                BadgeTone::info, themedIcon(u"check_circle", badgeColors(BadgeTone::info).text), card));
    }
    addBadge(new AppBadge(active ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
        active ? BadgeTone::success : BadgeTone::neutral, {}, card));
    // Pushes the name and badges to the left instead of spreading them over the row.
    title->addStretch(1);
    body->addLayout(title);
    auto* when = new QHBoxLayout;
    auto* clock = new QLabel(card);
    clock->setObjectName(QStringLiteral("reminderRuleClock"));
    clock->setPixmap(iconPixmap(u"schedule", appColors().inkMuted, 16));
    when->addWidget(clock);
    when->addWidget(makeWrappedLabel(QStringLiteral("Envia: ") + reminderTriggerLabel(rule), card), 1);
    body->addLayout(when);
    const QStringList lines = reminderRuleDetailLines(rule);
    // A rule without detail lines gets this one sentence in italics, and the loop below then adds
    // nothing. Otherwise each detail line becomes its own bullet.
    if (lines.isEmpty()) {
        QLabel* simple = makeWrappedLabel(QStringLiteral("Lembrete simples (não solicita confirmação)"), card, "muted");
        QFont italic = simple->font();
        italic.setItalic(true);
        simple->setFont(italic);
        body->addWidget(simple);
    }
    for (const QString& line : lines)
        body->addWidget(makeWrappedLabel(QStringLiteral("• ") + line, card, "muted"));
    row->addLayout(body, 1);
    auto* toggle = new AppSwitch(card);
    toggle->setObjectName(QStringLiteral("reminderRuleActive"));
    toggle->setChecked(active);
    // The switch shows what the service holds until the reload brings the change.
    connect(toggle, &AppSwitch::clicked, this, [this, rule, toggle, active] {
        // The click has already flipped the switch, so it is put back first. For an active rule
        // the click turns it off, this line turns it on again, and toggleActive() is asked for
        // false.
        toggle->setChecked(active);
        toggleActive(rule, !active);
    });
    auto* edit = new AppIconButton(AppIconKind::draw, QStringLiteral("Editar"), card);
    edit->setIconName(QStringLiteral("edit"));
    edit->setOutlined(true);
    connect(edit, &QAbstractButton::clicked, this, [this, rule] { openForm(rule); });
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), card);
    remove->setIconName(QStringLiteral("delete"));
    remove->setIconColor(appColors().danger);
    remove->setOutlined(true);
    // The explicit this-> is needed: the local button is also named remove and hides the method.
    connect(remove, &QAbstractButton::clicked, this, [this, rule] { this->remove(rule); });
    row->addWidget(toggle);
    row->addWidget(edit);
    row->addWidget(remove);
    return card;
}

// Opens the form empty for a new rule or filled with the given one, and reads the list again
// unless the user simply left. The presence of a rule also chooses between the "atualizada" and
// "criada" notices.
void AppointmentRemindersScreen::openForm(const std::optional<QJsonObject>& rule)
{
    QPointer<AppointmentRemindersScreen> self(this);
    // The lambda captures nothing and takes its data as parameters by value. Parameters are copied
    // into the coroutine's own frame, while captures would die with the temporary lambda at the
    // first suspension, and the caller's rule reference may be gone by then too.
    [](QPointer<AppointmentRemindersScreen> screen, std::optional<QJsonObject> rule) -> QCoro::Task<> {
        const FormDialogEnd end = co_await showReminderRuleForm(screen.data(), rule);
        // The screen can be destroyed while the form is open; the QPointer is then null and must
        // be tested before it is used again.
        if (!screen || end == FormDialogEnd::left)
            co_return;
        // Left after a lost answer the rule may be stored: the list is read again, nothing is told as saved.
        if (end == FormDialogEnd::saved)
            AppNotice::info(screen, rule ? QStringLiteral("Regra atualizada.") : QStringLiteral("Regra criada."));
        screen->load();
    }(self, rule);
}

// Sends the wanted state and leaves the card alone; the new value appears with the reload. The id
// is in m_switching from the moment of sending until an answer or an error arrives.
void AppointmentRemindersScreen::toggleActive(const QJsonObject& rule, bool active)
{
    // The request is addressed by id, so a rule without a readable one is reported at once and
    // nothing is sent.
    const auto id = jsonIdAsString(rule.value(u"id"));
    if (!id) {
        AppNotice::error(this, QStringLiteral("Não foi possível atualizar o status."));
        return;
    }
    // The switch shows the stored value until the reload: a second click before the answer would send it again.
    if (m_switching.contains(*id))
        return;
    // Both callbacks below must take the id out again; a path that forgot to would leave this
    // rule's switch without effect for as long as the screen lives.
    m_switching.insert(*id);
    whileAlive(
        this, readProvider(agendaApiProvider).updateReminderRule(*id, QJsonObject { { "is_active", active } }),
        [this, id = *id](QJsonObject) {
            // The callback owns a copy of the id, since the local optional is gone once this
            // method returns.
            m_switching.remove(id);
            load();
        },
        [this, id = *id](std::exception_ptr error) {
            m_switching.remove(id);
            AppNotice::error(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível atualizar o status.")));
            // The switch may have been stored though its answer was lost: the rules are read again.
            if (isOutcomeUnknown(error))
                load();
        });
}

// Asks for confirmation, deletes, then reads the list again. As in openForm(), the screen and the
// id travel as coroutine parameters so they outlive this call, and the screen is tested again
// after each wait.
void AppointmentRemindersScreen::remove(const QJsonObject& rule)
{
    QPointer<AppointmentRemindersScreen> self(this);
    [](QPointer<AppointmentRemindersScreen> screen, std::optional<QString> id) -> QCoro::Task<> {
        const ConfirmOptions question { QStringLiteral("Excluir regra"),
            QStringLiteral("Tem certeza que deseja excluir esta regra de lembrete?"), QStringLiteral("Excluir"),
            QStringLiteral("Cancelar"), true };
        // Checked before asking, so a rule whose deletion is already on its way opens no further
        // question.
        if (id && screen->m_deleting.contains(*id))
            co_return;
        const bool confirmed = co_await confirmAction(screen.data(), question);
        // A second press confirmed while the first deletion travels sends nothing more.
        if (!screen || !confirmed || (id && screen->m_deleting.contains(*id)))
            co_return;
        // Marked before the request leaves. After a success the id is deliberately not removed
        // here: the old card is still visible until the reload, and pressing its button must not
        // delete again.
        if (id)
            screen->m_deleting.insert(*id);
        try {
            // A rule without an id takes the same path as a failed request, so the user gets a
            // notice instead of a button that does nothing.
            if (!id)
                throw std::runtime_error("rule without id");
            co_await readProvider(agendaApiProvider).deleteReminderRule(*id);
        } catch (...) {
            // Keeps the exception so it can be examined twice, for the wording of the notice and
            // for the decision to reload.
            const std::exception_ptr error = std::current_exception();
            if (!screen)
                co_return;
            // A failed deletion releases the id, so the user can try again.
            if (id)
                screen->m_deleting.remove(*id);
            AppNotice::error(screen, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível remover a regra.")));
            // The rule may be gone though the answer was lost: the list shows what is stored.
            if (isOutcomeUnknown(error))
                screen->load();
            co_return;
        }
        // The deletion is done even if the screen went away meanwhile; only the notice and the
        // reload are dropped.
        if (!screen)
            co_return;
        AppNotice::info(screen, QStringLiteral("Regra removida."));
        screen->load();
    }(self, jsonIdAsString(rule.value(u"id")));
}

void AppointmentRemindersScreen::openCoverage()
{
    // The button stays enabled while the day is read: a second click opens no second report.
    if (m_coverageOpen)
        return;
    // Set before the first wait and cleared only after the report ends, so it covers both the
    // reading of the day and the time the report is open.
    m_coverageOpen = true;
    // Tomorrow on the clinic's calendar, not 24 hours from now (a daylight-saving day is not 24 hours).
    const QDate tomorrow = readProvider(clinicClockProvider).today().addDays(1);
    // The day is read before the report opens, so it opens filled; a failed read leaves it to the report.
    QPointer<AppointmentRemindersScreen> self(this);
    [](QPointer<AppointmentRemindersScreen> screen, QDate day) -> QCoro::Task<> {
        // Stays empty if the read fails. The report then starts without data and no error is shown
        // from here.
        std::optional<QJsonObject> initial;
        try {
            auto task = readProvider(agendaApiProvider).getReminderCoverage(day);
            auto reply = co_await std::move(task);
            initial = std::move(reply);
        } catch (...) {
            initial.reset();
        }
        // The user may have left the screen during the read; no report is opened then, and the
        // flag has gone with the screen.
        if (!screen)
            co_return;
        const QPointer<QWidget> context(screen.data());
        auto report = showReminderCoverageDialog(context, day, std::move(initial));
        co_await std::move(report);
        // Tested again because the screen may be destroyed while the report is open.
        if (screen)
            screen->m_coverageOpen = false;
    }(self, tomorrow);
}

} // namespace oravela

#include "moc_appointment_reminders_screen.cpp"
