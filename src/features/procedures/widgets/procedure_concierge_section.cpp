/*
 * Shows the automatic messages of one activity, under tabs when several moments are passed in, and
 * saves changes as they are made. load() reads the stored flows into m_automations and m_override,
 * both keyed by moment, and redraw() rebuilds the visible page from them plus m_loading, m_saving
 * and m_error. A user change edits the list in memory, redraws and calls persist(), which sends
 * the moment's whole flow and then loads again; reset() asks the service to restore the flow
 * instead. Coroutines that use the section after a wait hold a QPointer to it, as the widget may
 * be gone by then.
 */
#include "features/procedures/widgets/procedure_concierge_section.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/procedures/procedure_concierge_editor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The off case shares its branch with default, so a value outside the enum still gets a text
// instead of running off the end of the function.
QString conciergeModeText(ProcedureConciergeSection::ConfirmMode mode)
{
    switch (mode) {
    case ProcedureConciergeSection::ConfirmMode::agenda:
        return QStringLiteral(
            "Esta atividade recebe a confirmação geral da Agenda, do jeito que ela está configurada lá.");
    case ProcedureConciergeSection::ConfirmMode::own:
        return QStringLiteral("As mensagens abaixo valem só para esta atividade e substituem a confirmação geral. Saem "
                              "mesmo se a Agenda não tiver confirmação ligada.");
    case ProcedureConciergeSection::ConfirmMode::off:
    default:
        return QStringLiteral("Esta atividade não recebe confirmação nem lembrete automático da Agenda.");
    }
}

// The moment whose rules write a stored key: the procedure moment of that key, else the one being saved.
ConciergeMomentDef writingMomentFor(const QString& key, const ConciergeMomentDef& saving)
{
    // One save writes a whole flow, which may hold more moments than the one being edited. Looking
    // each key up here lets a record be written by the rules of its own moment; the fallback
    // serves keys that the procedure list does not have.
    for (const ConciergeMomentDef& moment : procedureConciergeMoments()) {
        if (moment.key == key)
            return moment;
    }
    return saving;
}

QWidget* conciergeInfoCard(const QString& text, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("conciergeInfoCard"));
    // The selector names the object because QLabel is itself a QFrame: a plain QFrame rule would
    // also paint the text and icon labels inside the card.
    card->setStyleSheet(QStringLiteral("QFrame#conciergeInfoCard { background: %1; border-radius: 8px; }")
                            .arg(appColors().sage50.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(makeWrappedLabel(text, card, "muted"), 1);
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("conciergeInfoIcon"));
    icon->setPixmap(iconPixmap(u"save", appColors().inkMuted, 20));
    // The icon is created after the text but inserted at position 0, so it stands to the left. The
    // text keeps the stretch of 1 and takes the remaining width.
    row->insertWidget(0, icon, 0, Qt::AlignTop);
    return card;
}

} // namespace

// Without a procedure id there is nothing to load or save, so only a hint card is built and
// m_content stays null. With an id, the scroll area is set up first, because redraw() and load()
// both draw into it.
ProcedureConciergeSection::ProcedureConciergeSection(ProcedureConciergeInputs inputs, QWidget* footer, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_footer(footer)
{
    setObjectName(QStringLiteral("procedureConciergeSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_inputs.procedureId) {
        const bool forms = m_inputs.moments.size() == 1 && m_inputs.moments.first().key == u"formulario";
        column->addWidget(conciergeInfoCard(forms ? QStringLiteral("Salve a atividade para configurar o envio de "
                                                                   "formulários.")
                                                  : QStringLiteral("Salve a atividade para configurar a automação do "
                                                                   "Zurodivir."),
            this));
        column->addStretch(1);
        // The footer is taken over even though it is not shown here, so that it is destroyed with
        // the section.
        if (m_footer)
            m_footer->setParent(this);
        if (m_footer)
            m_footer->hide();
        return;
    }
    // A single moment gets no tab bar, and m_tabs stays null; currentMoment() relies on that and
    // uses index 0.
    if (m_inputs.moments.size() > 1) {
        QList<AppTab> labels;
        for (const ConciergeMomentDef& moment : std::as_const(m_inputs.moments))
            labels.append({ moment.tabLabel() });
        m_tabs = new AppTabBar(labels, this);
        m_tabs->setObjectName(QStringLiteral("conciergeMomentTabs"));
        m_tabs->setShowDivider(true);
        column->addWidget(m_tabs);
        // Switching tabs only redraws. The first load filled the lists of all the moments, so no
        // request is needed.
        connect(m_tabs, &AppTabBar::currentChanged, this, &ProcedureConciergeSection::redraw);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(12);
    // Divider and footer are added once and stay put. redraw() replaces only the page, which it
    // inserts at position 0, above them.
    if (m_footer) {
        m_content->addWidget(new DividerLine(content));
        m_footer->setParent(content);
        m_content->addWidget(m_footer);
    }
    // The stretch takes the spare height, so a short page stays at the top of the scroll area.
    m_content->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    // Set before the first redraw so that the page opens with the spinner, not with the text for
    // an empty list.
    m_loading = true;
    redraw();
    load();
}

// Needs at least one moment, since at(0) on an empty list is out of range. With tabs the index is
// clamped: with three moments, -1 (no current tab) becomes 0 and 5 becomes 2.
const ConciergeMomentDef& ProcedureConciergeSection::currentMoment() const
{
    const int index = m_tabs ? std::clamp(m_tabs->currentIndex(), 0, int(m_inputs.moments.size()) - 1) : 0;
    return m_inputs.moments.at(index);
}

// Own messages count only while one is switched on. An override whose automations are all off, or
// which has none, gives false, and mode() then reads it as off.
bool ProcedureConciergeSection::isOwn(const QString& momentKey) const
{
    const QList<ConciergeAutomation> list = m_automations.value(momentKey);
    return m_override.value(momentKey)
        && std::any_of(list.begin(), list.end(), [](const ConciergeAutomation& a) { return a.enabled; });
}

// The mode is derived, not stored. No override means agenda, whatever the list holds; an override
// with one of two automations on means own; an override with both off, or with an empty list,
// means off.
ProcedureConciergeSection::ConfirmMode ProcedureConciergeSection::mode(const QString& momentKey) const
{
    if (!m_override.value(momentKey))
        return ConfirmMode::agenda;
    return isOwn(momentKey) ? ConfirmMode::own : ConfirmMode::off;
}

// Changes go only over what a load read, and one at a time.
bool ProcedureConciergeSection::canChange() const { return !m_inputs.viewOnly && m_loaded && !m_saving; }

// Rebuilds the page from the current state, so a change to the lists or flags shows only after a
// call here. It does nothing when the constructor stopped at the hint card.
void ProcedureConciergeSection::redraw()
{
    if (!m_content)
        return;
    if (m_page) {
        m_content->removeWidget(m_page);
        m_page->hide();
        // Deleted later, not at once, because redraw() often runs inside a click handler of a
        // button on this very page. The moment that toggle() or remove() received by reference
        // lives in that button's connection and is still read after the redraw.
        m_page->deleteLater();
    }
    m_page = momentPage(currentMoment());
    m_content->insertWidget(0, m_page);
    m_page->setVisible(true);
}

// Builds a fresh page, top to bottom, for one moment. While m_loading is set it holds the spinner
// alone, so no control is offered before there is something to change.
QWidget* ProcedureConciergeSection::momentPage(const ConciergeMomentDef& moment)
{
    auto* page = new QWidget(m_content->parentWidget());
    page->setObjectName(QStringLiteral("conciergeMomentPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_loading) {
        auto* spinner = LoadingState::spinner(page);
        spinner->setObjectName(QStringLiteral("conciergeLoading"));
        column->addWidget(spinner);
        return page;
    }
    column->addWidget(makeWrappedLabel(moment.title, page, "subtitle"));
    column->addWidget(makeWrappedLabel(moment.description, page, "caption"));
    if (moment.agendaConfirmation)
        column->addWidget(modeSelector(moment));
    // A moment tied to the general confirmation lists its automations only in own mode. When it is
    // off, switched-off messages may still be kept in m_automations without being shown.
    if (!moment.agendaConfirmation || isOwn(moment.key))
        addAutomationList(column, moment, page);
    if (m_saving) {
        auto* bar = new QProgressBar(page);
        bar->setObjectName(QStringLiteral("conciergeSaving"));
        // A range of 0 to 0 makes QProgressBar show a busy animation instead of a percentage, as
        // the length of the save is not known.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(2);
        column->addWidget(bar);
    }
    // Confirmation moments get no restore button, since the first segment of the mode selector
    // leads to the same reset().
    if (!moment.agendaConfirmation && !m_inputs.viewOnly && m_override.value(moment.key)) {
        auto* restore = makeTextButton(QStringLiteral("Restaurar padrão"), page);
        restore->setObjectName(QStringLiteral("conciergeRestore"));
        restore->setEnabled(canChange());
        connect(restore, &QPushButton::clicked, this, [this, key = moment.key] { reset(key); });
        column->addWidget(restore, 0, Qt::AlignRight);
    }
    if (!m_error.isEmpty()) {
        // A lost answer is no failure: the change may well be stored.
        auto* error = makeWrappedLabel(m_error, page, tellsOfLostAnswer(m_error) ? "muted" : "danger");
        error->setObjectName(QStringLiteral("conciergeError"));
        column->addWidget(error);
    }
    return page;
}

// Rows carry their position in the list, and their buttons hand it back to toggle(), edit() and
// remove(). After the list changes the page must therefore be redrawn, or a button would act on a
// neighbouring automation.
void ProcedureConciergeSection::addAutomationList(QVBoxLayout* column, const ConciergeMomentDef& moment, QWidget* page)
{
    const QList<ConciergeAutomation> list = m_automations.value(moment.key);
    for (int index = 0; index < list.size(); ++index)
        column->addWidget(automationRow(list.at(index), index, moment));
    if (list.isEmpty())
        column->addWidget(makeWrappedLabel(emptyText(moment), page, "muted"));
    // Adding needs the automation editor; without it the list is switched and pruned only.
    if (!m_inputs.viewOnly && readProvider(procedureConciergeHooksProvider).editAutomation) {
        auto* add = makeOutlinedButton(QStringLiteral("Adicionar automação"), page);
        add->setObjectName(QStringLiteral("conciergeAdd"));
        add->setIcon(appIcon(AppIconKind::add, currentAccent().primary, 18));
        add->setEnabled(canChange());
        connect(add, &QPushButton::clicked, this, [this, moment] { this->add(moment); });
        column->addWidget(add, 0, Qt::AlignLeft);
    }
}

// Someone who may edit sees just the short sentence. In view-only mode the text adds where editing
// is opened, worded differently for compact and wide layouts.
QString ProcedureConciergeSection::emptyText(const ConciergeMomentDef& moment) const
{
    const QString start = QStringLiteral("Nenhuma automação de ") + moment.title.toLower();
    if (!m_inputs.viewOnly)
        return start + u'.';
    return start
        + (AppBreakpoints::isCompact(this)
                ? QStringLiteral(". Para adicionar, feche e toque na engrenagem (Editar), ao lado do status.")
                : QStringLiteral(". Para adicionar, feche e abra a atividade pela engrenagem (Editar) na lista."));
}

QWidget* ProcedureConciergeSection::automationRow(
    const ConciergeAutomation& automation, int index, const ConciergeMomentDef& moment)
{
    auto* row = new QFrame(m_content->parentWidget());
    row->setObjectName(QStringLiteral("conciergeAutomationRow"));
    row->setStyleSheet(QStringLiteral("QFrame#conciergeAutomationRow { border: 1px solid %1; border-radius: 6px; }")
                           .arg(appColors().border.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    // Positions count from 0 and the display from 1: index 0 shows the number 1, and without a
    // name the title "Automação 1". A name made only of spaces counts as none, because it is
    // trimmed first.
    auto* number = new QLabel(QString::number(index + 1), row);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(28, 28);
    // A radius of 14 is half of the fixed 28 pixel side, which turns the square label into a
    // circle.
    number->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 14px; border: none;").arg(appColors().sage100.name()));
    line->addWidget(number);
    auto* texts = new QVBoxLayout;
    const QString name = automation.name.trimmed();
    // Each on one line, cut with "…": a long name or summary keeps the row's buttons in place.
    auto* title
        = new ElidedLabel(name.isEmpty() ? QStringLiteral("Automação ") + QString::number(index + 1) : name, row);
    title->setObjectName(QStringLiteral("conciergeAutomationName"));
    texts->addWidget(title);
    auto* summary = new ElidedLabel(automation.summary(moment), row);
    summary->setObjectName(QStringLiteral("conciergeAutomationSummary"));
    // The caption style of the style sheet reaches labels only.
    QFont small = summary->font();
    small.setPixelSize(12);
    summary->setFont(small);
    summary->setColor(appColors().inkMuted);
    texts->addWidget(summary);
    line->addLayout(texts, 1);
    auto* toggle = new AppSwitch(row);
    toggle->setObjectName(QStringLiteral("conciergeAutomationEnabled"));
    toggle->setChecked(automation.enabled);
    toggle->setToolTip(automation.enabled ? QStringLiteral("Ligada: clique para desligar")
                                          : QStringLiteral("Desligada: clique para ligar"));
    toggle->setEnabled(canChange());
    // The moment is captured by copy and the row by its index, so the handler does not depend on
    // the references passed to this method.
    connect(toggle, &AppSwitch::clicked, this, [this, moment, index](bool on) { this->toggle(moment, index, on); });
    line->addWidget(toggle);
    // In view-only mode the same button opens the editor for reading. edit() then drops whatever
    // answer comes back, because canChange() is false there.
    if (readProvider(procedureConciergeHooksProvider).editAutomation) {
        auto* open = new AppIconButton(
            AppIconKind::draw, m_inputs.viewOnly ? QStringLiteral("Ver") : QStringLiteral("Editar"), row);
        open->setObjectName(QStringLiteral("conciergeAutomationEdit"));
        open->setIconName(m_inputs.viewOnly ? QStringLiteral("visibility") : QStringLiteral("edit"));
        // A change answered while another is being saved would be a second save at once.
        open->setEnabled(m_inputs.viewOnly || canChange());
        connect(open, &QAbstractButton::clicked, this, [this, moment, index] { edit(moment, index); });
        line->addWidget(open);
    }
    if (!m_inputs.viewOnly) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), row);
        remove->setObjectName(QStringLiteral("conciergeAutomationDelete"));
        remove->setIconName(QStringLiteral("delete"));
        remove->setEnabled(canChange());
        connect(remove, &QAbstractButton::clicked, this, [this, moment, index] { this->remove(moment, index); });
        line->addWidget(remove);
    }
    return row;
}

QWidget* ProcedureConciergeSection::modeSelector(const ConciergeMomentDef& moment)
{
    auto* box = new QWidget(m_content->parentWidget());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const ConfirmMode current = mode(moment.key);
    const bool mayAdd = bool(readProvider(procedureConciergeHooksProvider).editAutomation);
    const auto item = [this, moment, current](const QString& label, ConfirmMode value, AppIconKind icon) {
        AppSegmentedItem segment { label, current == value, {}, icon };
        segment.onTap = [this, moment, value] { setMode(moment, value); };
        return segment;
    };
    auto* bar = new AppSegmentedBar(
        { item(QStringLiteral("Geral da Agenda"), ConfirmMode::agenda, AppIconKind::eventAvailable),
            item(QStringLiteral("Personalizada"), ConfirmMode::own, AppIconKind::editNote),
            item(QStringLiteral("Desativada"), ConfirmMode::off, AppIconKind::notificationsOff) },
        box);
    bar->setObjectName(QStringLiteral("conciergeConfirmMode"));
    bar->setEnabled(canChange());
    // "Personalizada" without automations to switch on needs the editor to write the first one.
    const QList<ConciergeAutomation> list = m_automations.value(moment.key);
    // Index 1 is "Personalizada" by the order of the list above, so the two must change together.
    // Without the editor it stays usable for an override with, say, two switched-off automations,
    // which setMode() can simply turn on; with no override, or with an empty list, it is disabled.
    if (!mayAdd && !(m_override.value(moment.key) && !list.isEmpty()) && bar->segments().size() > 1)
        bar->segments().at(1)->setEnabled(false);
    column->addWidget(bar);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Para cancelar a confirmação automática desta atividade, selecione Desativada."), box));
    auto* text = makeWrappedLabel(conciergeModeText(current), box, "caption");
    text->setObjectName(QStringLiteral("conciergeModeText"));
    column->addWidget(text);
    return box;
}

// Choosing the current mode again does nothing, which avoids a needless save. Otherwise off saves
// switched-off messages, agenda goes through reset(), and own either turns the kept messages on or
// opens the editor for a first one.
void ProcedureConciergeSection::setMode(const ConciergeMomentDef& moment, ConfirmMode wanted)
{
    if (wanted == mode(moment.key) || !canChange())
        return;
    QList<ConciergeAutomation>& list = m_automations[moment.key];
    if (wanted == ConfirmMode::off) {
        // Without an override the listed automations are not this activity's own, so they are
        // dropped rather than saved as its switched-off messages. With an override they are kept,
        // so own mode can bring them back.
        if (!m_override.value(moment.key))
            list.clear();
        for (ConciergeAutomation& automation : list)
            automation.enabled = false;
        redraw();
        persist(moment.key, QStringLiteral("Confirmação desativada nesta atividade."));
        return;
    }
    if (wanted == ConfirmMode::agenda) {
        // With no messages to lose, the reset runs without a question.
        if (list.isEmpty()) {
            reset(moment.key);
            return;
        }
        ConfirmOptions question { QStringLiteral("Voltar para a confirmação geral"),
            QStringLiteral("As mensagens personalizadas desta atividade serão apagadas e ela passa a receber a "
                           "confirmação geral da Agenda."),
            QStringLiteral("Voltar para a geral") };
        QPointer<ProcedureConciergeSection> self(this);
        // The lambda is a temporary and dies while the dialog is still open, taking its captures
        // with it. Everything the coroutine needs is passed as a parameter instead, because
        // parameters are copied into the coroutine's frame. add() and edit() follow the same
        // pattern.
        [](QPointer<ProcedureConciergeSection> section, ConfirmOptions options, QString key) -> QCoro::Task<> {
            auto ask = confirmAction(section.data(), options);
            const bool yes = co_await std::move(ask);
            if (section && yes)
                section->reset(key);
        }(self, question, moment.key);
        return;
    }
    // Turns on all kept messages, not just those that were on before. With one of two on, going to
    // off and back to own leaves both on.
    if (m_override.value(moment.key) && !list.isEmpty()) {
        for (ConciergeAutomation& automation : list)
            automation.enabled = true;
        redraw();
        persist(moment.key, QStringLiteral("Mensagens desta atividade ativadas."));
        return;
    }
    add(moment, true);
}

// Returns nothing when no editor is registered, which callers treat like a cancelled edit. After
// the wait only the local answer is used, never the section, so it is up to the caller to check
// that the section still exists.
QCoro::Task<std::optional<ConciergeAutomation>> ProcedureConciergeSection::openEditor(
    ConciergeMomentDef moment, ConciergeAutomation automation)
{
    const auto& editor = readProvider(procedureConciergeHooksProvider).editAutomation;
    if (!editor)
        co_return std::nullopt;
    ConciergeEditorRequest request { automation, moment, {}, m_forms, m_members, m_inputs.viewOnly };
    if (m_inputs.online)
        request.extraVariables.append({ QStringLiteral("Link da reunião"), QStringLiteral("{link_reuniao}") });
    auto task = editor(this, std::move(request));
    std::optional<ConciergeAutomation> answer = co_await std::move(task);
    co_return answer;
}

void ProcedureConciergeSection::add(const ConciergeMomentDef& moment, bool fromScratch)
{
    // Numbers the new automation after the existing ones: with two in the list it gets 3. Starting
    // from scratch always gives 1, because the old entries are cleared on saving.
    const int number = fromScratch ? 1 : int(m_automations.value(moment.key).size()) + 1;
    QPointer<ProcedureConciergeSection> self(this);
    [](QPointer<ProcedureConciergeSection> section, ConciergeMomentDef shownMoment, ConciergeAutomation blank,
        bool scratch) -> QCoro::Task<> {
        auto editing = section->openEditor(shownMoment, blank);
        const std::optional<ConciergeAutomation> answer = co_await std::move(editing);
        // Asked again after the editor closes: the section may be gone, or another save may have
        // started meanwhile. The list is touched only past this point, so cancelling changes
        // nothing.
        if (!section || !answer || !section->canChange())
            co_return;
        QList<ConciergeAutomation>& list = section->m_automations[shownMoment.key];
        if (scratch)
            list.clear();
        list.append(*answer);
        section->redraw();
        section->persist(shownMoment.key, QStringLiteral("Automação salva."));
    }(self, moment, ConciergeAutomation::blank(moment, number), fromScratch);
}

void ProcedureConciergeSection::edit(const ConciergeMomentDef& moment, int index)
{
    const QList<ConciergeAutomation> list = m_automations.value(moment.key);
    if (index < 0 || index >= list.size())
        return;
    QPointer<ProcedureConciergeSection> self(this);
    [](QPointer<ProcedureConciergeSection> section, ConciergeMomentDef shownMoment, ConciergeAutomation shown,
        int at) -> QCoro::Task<> {
        auto editing = section->openEditor(shownMoment, shown);
        const std::optional<ConciergeAutomation> answer = co_await std::move(editing);
        if (!section || !answer || !section->canChange())
            co_return;
        QList<ConciergeAutomation>& list = section->m_automations[shownMoment.key];
        // The list is fetched anew after the wait and may have become shorter through a reload, so
        // the earlier range check no longer holds.
        if (at >= list.size())
            co_return;
        list[at] = *answer;
        section->redraw();
        section->persist(shownMoment.key, QStringLiteral("Automação salva."));
    }(self, moment, list.at(index), index);
}

void ProcedureConciergeSection::toggle(const ConciergeMomentDef& moment, int index, bool value)
{
    QList<ConciergeAutomation>& list = m_automations[moment.key];
    if (!canChange() || index < 0 || index >= list.size())
        return;
    list[index].enabled = value;
    redraw();
    // Checked after the new value is set. Switching off the last active confirmation message
    // leaves the activity with none, and the notice says so instead of the plain "Automação
    // desligada.".
    const bool anyOn = std::any_of(list.begin(), list.end(), [](const ConciergeAutomation& a) { return a.enabled; });
    if (moment.agendaConfirmation && !anyOn) {
        persist(moment.key, QStringLiteral("Nenhuma mensagem ligada: esta atividade ficou sem confirmação."));
        return;
    }
    persist(moment.key, value ? QStringLiteral("Automação ligada.") : QStringLiteral("Automação desligada."));
}

void ProcedureConciergeSection::remove(const ConciergeMomentDef& moment, int index)
{
    QList<ConciergeAutomation>& list = m_automations[moment.key];
    if (!canChange() || index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    redraw();
    persist(moment.key, QStringLiteral("Automação excluída."));
}

// Needs a procedure id; the constructor, persist() and reset() check for it before calling.
// Failures are caught here and put in m_error, so callers that wait on it get no exception from a
// failed request.
QCoro::Task<> ProcedureConciergeSection::load()
{
    QPointer<ProcedureConciergeSection> self(this);
    // The spinner is for a first load only. A reload after a save keeps the current page visible
    // while it waits.
    m_loading = m_members.isEmpty() && !m_loaded;
    m_error.clear();
    redraw();
    try {
        auto flowsTask = readProvider(procedureCatalogApiProvider).getProcedureConcierge(*m_inputs.procedureId);
        const JsonList flows = co_await std::move(flowsTask);
        if (!self)
            co_return;
        for (const ConciergeMomentDef& moment : std::as_const(m_inputs.moments)) {
            const QString flowKey = conciergeFlowOf(moment.key);
            QJsonObject flow;
            // The first record with the flow's key wins. If none matches, flow stays empty and the
            // lookups below yield no override and an empty list, not an error.
            for (const QJsonObject& candidate : flows) {
                if (candidate.value(u"flow").toString() == flowKey) {
                    flow = candidate;
                    break;
                }
            }
            QList<ConciergeAutomation> list;
            const QJsonValue stored = flow.value(u"automations").toObject().value(moment.key);
            for (const QJsonValue& record : stored.toArray()) {
                if (record.isObject())
                    list.append(ConciergeAutomation::fromApi(record.toObject(), moment.key));
            }
            // Only a JSON object counts as an override; null or an absent value means the activity
            // has no setup of its own.
            m_override[moment.key] = flow.value(u"override").isObject();
            m_automations[moment.key] = list;
        }
        // Set before the members are fetched, and that fetch has its own try block, so the
        // automations can be edited even when the member list fails to arrive.
        m_loaded = true;
        try {
            auto membersTask = readProvider(accessMemberApiProvider).getMembers();
            JsonList members = co_await std::move(membersTask);
            if (self)
                m_members = std::move(members);
        } catch (...) {
            // The editor then offers nobody to hand a task to.
            if (self)
                m_members.clear();
        }
    } catch (...) {
        if (!self)
            co_return;
        m_error = messageFromError(std::current_exception(), QStringLiteral("Erro ao carregar automação."));
    }
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

// Collects the records of every slot in the flow, not just of the moment being saved. Slots whose
// moment is not in m_automations are left out, while a moment with an emptied list is sent as an
// empty array.
QJsonObject ProcedureConciergeSection::flowConfig(const QString& flow, const ConciergeMomentDef& saving) const
{
    QJsonObject config;
    for (const ConciergeFlowSlot& slot : conciergeFlowSlots()) {
        if (slot.flow != flow || !m_automations.contains(slot.moment))
            continue;
        const ConciergeMomentDef writing = writingMomentFor(slot.moment, saving);
        QJsonArray records;
        for (const ConciergeAutomation& automation : m_automations.value(slot.moment))
            records.append(automation.toConfig(writing));
        config.insert(slot.configKey, records);
    }
    return config;
}

// The strings are taken by value, because a reference could point to something already destroyed
// when the coroutine resumes after a wait.
QCoro::Task<> ProcedureConciergeSection::persist(QString momentKey, QString successText)
{
    if (!m_inputs.procedureId || m_inputs.viewOnly || m_saving)
        co_return;
    QPointer<ProcedureConciergeSection> self(this);
    const std::optional<ConciergeMomentDef> moment = conciergeMomentByKey(momentKey);
    const QString flow = conciergeFlowOf(momentKey);
    const QJsonObject body { { "flow", flow }, { "config", flowConfig(flow, moment.value_or(currentMoment())) } };
    std::exception_ptr failure;
    // Raised before the redraw, so the page is drawn with its controls disabled and canChange()
    // refuses further edits until the write and the reload are done.
    m_saving = true;
    m_error.clear();
    redraw();
    try {
        auto save = readProvider(procedureCatalogApiProvider).saveProcedureConcierge(*m_inputs.procedureId, body);
        co_await std::move(save);
        if (!self)
            co_return;
        // Reloading replaces the edited lists with what the service now holds. m_saving is still
        // set meanwhile, so the controls stay disabled.
        auto reload = load();
        co_await std::move(reload);
        if (self)
            AppNotice::info(this, successText);
    } catch (...) {
        // The exception is only stored here, because C++ does not allow co_await inside a catch
        // block; writeFailed() is awaited after it.
        failure = std::current_exception();
    }
    if (failure && self) {
        auto told = writeFailed(failure, QStringLiteral("Erro ao salvar automação."));
        co_await std::move(told);
    }
    if (!self)
        co_return;
    m_saving = false;
    // The earlier redraws ran with m_saving set, so this last one is what enables the controls
    // again and shows an error left by writeFailed().
    redraw();
}

// Works like persist() but sends no lists: the service gets just the flow of the given moment, and
// load() then fetches the result. The moment itself is looked up only to choose the notice.
QCoro::Task<> ProcedureConciergeSection::reset(QString momentKey)
{
    if (!m_inputs.procedureId || m_inputs.viewOnly || m_saving)
        co_return;
    QPointer<ProcedureConciergeSection> self(this);
    const std::optional<ConciergeMomentDef> moment = conciergeMomentByKey(momentKey);
    std::exception_ptr failure;
    m_saving = true;
    redraw();
    try {
        auto restore = readProvider(procedureCatalogApiProvider)
                           .resetProcedureConcierge(*m_inputs.procedureId, conciergeFlowOf(momentKey));
        co_await std::move(restore);
        if (!self)
            co_return;
        auto reload = load();
        co_await std::move(reload);
        if (self) {
            AppNotice::info(this,
                moment && moment->agendaConfirmation
                    ? QStringLiteral("Esta atividade voltou para a confirmação geral da Agenda.")
                    : QStringLiteral("Automações removidas desta atividade."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        auto told = writeFailed(failure, QStringLiteral("Erro ao restaurar."));
        co_await std::move(told);
    }
    if (!self)
        co_return;
    m_saving = false;
    redraw();
}

// A refused change stays on screen with its reason; after a lost answer nobody knows what is stored, so
// the section shows what the service holds, saying the outcome is unknown.
QCoro::Task<> ProcedureConciergeSection::writeFailed(std::exception_ptr error, QString fallback)
{
    QPointer<ProcedureConciergeSection> self(this);
    const QString text = writeFailureText(error, fallback);
    if (isOutcomeUnknown(error)) {
        auto reload = load();
        co_await std::move(reload);
        if (!self)
            co_return;
    }
    // Set last because load() clears m_error at its start; set earlier, the text would be lost.
    // Showing it is left to the caller's final redraw.
    m_error = text;
}

} // namespace oravela

#include "moc_procedure_concierge_section.cpp"
