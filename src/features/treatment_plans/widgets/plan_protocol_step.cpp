/*
 * Draws the week-by-week schedule of a treatment plan and turns clicks on it into edits of that
 * plan. The entries live in the editor's state, not in the widgets: redraw() rebuilds the content
 * from it, and changes go back through m_editor.edit() with PlanChange::protocol. Buttons carry an
 * index into state.entries, which holds just until that list changes, so the note, composition and
 * remove handlers compare the entry there with an earlier copy before writing. A week is held
 * either as a month plus a week from 1 to 4, or as one absolute number counted across the months.
 */
#include "features/treatment_plans/widgets/plan_protocol_step.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/composition_editor.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_frequency.h"
#include "features/treatment_plans/models/plan_protocol.h"
#include "features/treatment_plans/services/plan_procedure_compositions.h"
#include "features/treatment_plans/widgets/plan_protocol_dialogs.h"
#include "features/treatment_plans/widgets/plan_schedule_pdf.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The entry at `index` is still the one a dialog was opened for.
bool protocolEntryStill(const PlanFormState& state, int index, const PlanProtocolEntry& expected)
{
    // The range is checked first because QList::at() requires a valid index, and the list may have
    // become shorter while a dialog was open.
    if (index < 0 || index >= state.entries.size())
        return false;
    const PlanProtocolEntry& entry = state.entries.at(index);
    // Item, month and week identify the entry; its note and supplies are left out, so a change to
    // those alone does not make a pending answer void.
    return entry.itemLocalId == expected.itemLocalId && entry.month == expected.month && entry.week == expected.week;
}

// The add kind is just a starting value for the constructor; setIconName() then puts the wanted
// icon in its place, so one size and style serves the different buttons of the schedule.
AppIconButton* protocolIconButton(const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::add, tooltip, parent, 18, 32);
    button->setIconName(icon);
    return button;
}

} // namespace

// Later clicks and redraws go on using the editor and the compositions, so both must outlive this
// widget.
PlanProtocolStep::PlanProtocolStep(PlanEditor& editor, PlanProcedureCompositions& compositions, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_compositions(compositions)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planProtocolStep"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Registering the callback covers later changes; the direct redraw() after it gives the first
    // picture, which must not wait for an edit.
    redrawAfterPlanChanges(this, editor, [this] { redraw(); });
    redraw();
}

// Rebuilds the content from the current state instead of patching widgets, so the indexes captured
// by the buttons match state.entries again after each run.
void PlanProtocolStep::redraw()
{
    // This must come before the build methods, as they use m_content as parent for the widgets
    // they create.
    QVBoxLayout* column = renewPlanContent(m_content, this, m_layout);
    const PlanFormState& state = m_editor.state();
    // The duration is tested before the items, so a plan that lacks both asks for the duration
    // first: without weeks there is no row to place an item in.
    if (planProtocolWeeks(state) == 0) {
        column->addWidget(buildHint(QStringLiteral("calendar_month"),
            QStringLiteral("Defina o \"Tempo de acompanhamento\" na aba Informações para montar o cronograma.")));
    } else if (state.referencedItems().isEmpty()) {
        column->addWidget(buildHint(QStringLiteral("checklist"),
            QStringLiteral("Adicione itens com referência na aba Composição para posicioná-los no cronograma.")));
    } else {
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Monte o roteiro do plano: em cada semana, adicione os itens da composição na ordem em que "
                           "devem acontecer. A equipe segue esse roteiro ao agendar."),
            m_content, "muted"));
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Opcional: itens deixados de fora seguem a frequência da Composição. Se posicionar um item, "
                           "posicione-o todas as vezes da sua quantidade."),
            m_content, "caption"));
        column->addWidget(buildBadges());
        // The box is left out when there are no warnings, so the grid moves up instead of leaving
        // an empty coloured frame.
        const QStringList warnings = planProtocolSpacingWarnings(state, m_editor.catalogues());
        if (!warnings.isEmpty())
            column->addWidget(buildWarnings(warnings));
        column->addWidget(buildGrid());
        // Entries hidden by a shorter duration still count: the download then says the protocol changed.
        if (m_editor.planId() && !m_editor.isTemplate() && !state.entries.isEmpty())
            column->addWidget(buildDownloadSection());
    }
    column->addStretch(1);
    // Disabling the container also disables the buttons inside it, so no entry can be changed by a
    // click while the editor is busy.
    m_content->setEnabled(!m_editor.isBusy());
    m_content->show();
}

QWidget* PlanProtocolStep::buildHint(const QString& icon, const QString& text)
{
    auto* hint = new QWidget(m_content);
    hint->setObjectName(QStringLiteral("planProtocolHint"));
    auto* column = new QVBoxLayout(hint);
    column->setContentsMargins(24, 32, 24, 32);
    auto* picture = new QLabel(hint);
    picture->setPixmap(themedIcon(icon, appColors().inkMuted).pixmap(40, 40));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    QLabel* label = makeWrappedLabel(text, hint, "muted");
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return hint;
}

// Shows one badge per referenced item with its placed count and its quantity. With a quantity of
// 4, three placements read "3/4" in the neutral tone; from "4/4" on, the badge takes the danger
// tone.
QWidget* PlanProtocolStep::buildBadges()
{
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("planProtocolBadges"));
    auto* flow = new FlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PlanCompositionItem* line : m_editor.state().referencedItems()) {
        const int placed = planPlacedCount(m_editor.state(), line->localId);
        // Giving the three texts to one arg() call fills the markers in a single pass, so a "%2"
        // inside an item's label is not taken for a marker.
        flow->addWidget(new AppBadge(QStringLiteral("%1 %2/%3")
                                         .arg(planItemLabel(m_editor.catalogues(), *line), QString::number(placed),
                                             QString::number(line->quantity())),
            placed < line->quantity() ? BadgeTone::neutral : BadgeTone::danger, {}, row));
    }
    return row;
}

QWidget* PlanProtocolStep::buildWarnings(const QStringList& warnings)
{
    const AppColorsExt& colors = appColors();
    auto* box = new QFrame(m_content);
    box->setObjectName(QStringLiteral("planSpacingWarnings"));
    // The selector names this one box because QLabel is itself a QFrame: a plain QFrame rule would
    // also draw the background and the left border on the icon and the texts inside.
    box->setStyleSheet(QStringLiteral("QFrame#planSpacingWarnings { background: %1; border-left: 4px solid %2; "
                                      "border-radius: 6px; }")
                           .arg(colors.gold50.name(), colors.gold600.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(box);
    icon->setPixmap(themedIcon(u"warning_amber", colors.gold700).pixmap(18, 18));
    title->addWidget(icon);
    QLabel* heading = makeWrappedLabel(QStringLiteral("Intervalos abaixo da frequência"), box);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    title->addWidget(heading, 1);
    column->addLayout(title);
    for (const QString& warning : warnings)
        column->addWidget(makeWrappedLabel(warning, box));
    return box;
}

// Chooses the rows by the unit of the duration. Whatever the unit, entries are stored by month and
// week, so the grid has to turn its rows into that pair.
QWidget* PlanProtocolStep::buildGrid()
{
    const PlanFormState& state = m_editor.state();
    auto* grid = new QWidget(m_content);
    grid->setObjectName(QStringLiteral("planProtocolGrid"));
    auto* column = new QVBoxLayout(grid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (state.durationInDays()) {
        // A plan counted in days has a single row, and its entries are those stored under month 1,
        // week 1.
        column->addWidget(buildWeekRow(1, 1, planDaysLabel(state)));
    } else if (state.durationInWeeks()) {
        for (int week = 1; week <= state.durationValue(); ++week) {
            // Turns the running week into the stored pair, while the label keeps the running
            // number: week 6 is month 2, week 2, and still reads "Semana 6". The item id 0 is a
            // filler, since just the month and week are read.
            const PlanProtocolEntry at = PlanProtocolEntry::at(0, week);
            column->addWidget(buildWeekRow(at.month, at.week, QStringLiteral("Semana %1").arg(week)));
        }
    } else {
        for (int month = 1; month <= state.durationValue(); ++month)
            column->addWidget(buildMonthBlock(month));
    }
    return grid;
}

QWidget* PlanProtocolStep::buildMonthBlock(int month)
{
    const PlanFormState& state = m_editor.state();
    const AppColorsExt& colors = appColors();
    // Made without a parent; the grid's layout adopts it in buildGrid() when the block is added,
    // and the same goes for the tiles made in buildEntryTile().
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* band = new QFrame(block);
    band->setObjectName(QStringLiteral("planMonthBand"));
    QColor tint = colors.sage700;
    tint.setAlphaF(0.08);
    // The HexArgb form keeps the 0.08 opacity set above; the default form of name() drops the
    // alpha and would paint the band in the full colour.
    band->setStyleSheet(
        QStringLiteral("QFrame#planMonthBand { background: %1; border-radius: 6px; }").arg(tint.name(QColor::HexArgb)));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(8, 4, 8, 4);
    bandRow->addStretch(1);
    QLabel* title = makeWrappedLabel(QStringLiteral("%1º mês").arg(month), band);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    bandRow->addWidget(title);
    bandRow->addStretch(1);
    const bool hasEntries = std::any_of(state.entries.begin(), state.entries.end(),
        [month](const PlanProtocolEntry& entry) { return entry.month == month; });
    // Copying a month needs something to copy and another month to receive it, so the button is
    // missing on an empty month and in a plan of one month.
    if (hasEntries && state.durationValue() > 1) {
        AppIconButton* copy
            = protocolIconButton(QStringLiteral("content_copy"), QStringLiteral("Duplicar este mês para outros"), band);
        copy->setObjectName(QStringLiteral("planDuplicateMonth"));
        connect(copy, &AppIconButton::clicked, this, [this, month] { duplicateMonth(month); });
        bandRow->addWidget(copy);
        // As much room on the left, so the month's name stays in the middle of the band, as on bands without it.
        bandRow->insertSpacing(0, copy->sizeHint().width());
    }
    column->addWidget(band);
    // A month is drawn as exactly four weeks, numbered again from 1 in each block. This matches
    // the factor 4 in duplicateWeek(); the two have to change together.
    for (int week = 1; week <= 4; ++week)
        column->addWidget(buildWeekRow(month, week, QStringLiteral("Semana %1").arg(week)));
    return block;
}

QWidget* PlanProtocolStep::buildWeekRow(int month, int week, const QString& label)
{
    QWidget* row = makePlanCard(QStringLiteral("planWeekRow"));
    row->setProperty("month", month);
    row->setProperty("week", week);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 6, 6, 6);
    QLabel* name = makeWrappedLabel(label, row);
    name->setFixedWidth(90);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* entries = new QVBoxLayout;
    entries->setSpacing(4);
    // These are positions in state.entries, not copies of entries. The tiles pass them on to their
    // click handlers, so they are good until the list changes and the rows are drawn again.
    const QList<int> here = planEntriesAt(m_editor.state(), month, week);
    for (const int index : here)
        entries->addWidget(buildEntryTile(index));
    if (here.isEmpty())
        entries->addWidget(makeWrappedLabel(QStringLiteral("—"), row, "muted"));
    line->addLayout(entries, 1);
    // An empty week has nothing to copy, so it gets just the add button. Whether there is another
    // week to copy to is left to the target dialog, which shows a notice when its list is empty.
    if (!here.isEmpty()) {
        AppIconButton* copy = protocolIconButton(
            QStringLiteral("content_copy"), QStringLiteral("Duplicar esta semana para outras"), row);
        copy->setObjectName(QStringLiteral("planDuplicateWeek"));
        connect(copy, &AppIconButton::clicked, this, [this, month, week] { duplicateWeek(month, week); });
        line->addWidget(copy, 0, Qt::AlignTop);
    }
    AppIconButton* add = protocolIconButton(QStringLiteral("add"), QStringLiteral("Adicionar item nesta semana"), row);
    add->setObjectName(QStringLiteral("planAddToWeek"));
    connect(add, &AppIconButton::clicked, this, [this, month, week] { addEntry(month, week); });
    line->addWidget(add, 0, Qt::AlignTop);
    return row;
}

QWidget* PlanProtocolStep::buildEntryTile(int index)
{
    const PlanFormState& state = m_editor.state();
    const PlanProtocolEntry& entry = state.entries.at(index);
    // Stands in when the entry's item is no longer in the composition, so the tile can still be
    // drawn and removed. It is declared at this level because `line` may refer to it until the end
    // of the method.
    PlanCompositionItem placeholder;
    placeholder.localId = -1;
    const PlanCompositionItem* found = state.item(entry.itemLocalId);
    const PlanCompositionItem& line = found ? *found : placeholder;
    const AppColorsExt& colors = appColors();
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("planEntryTile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dot = new QLabel(QStringLiteral("●"), tile);
    dot->setStyleSheet(QStringLiteral("color: %1;").arg(colors.sage500.name()));
    row->addWidget(dot, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(makeWrappedLabel(planItemLabel(m_editor.catalogues(), line), tile));
    // The week's own composition wins over the one edited on the item's line, so a tile carries at
    // most one of the two marks. With neither edited the text stays empty and no label is added.
    const QString edited = entry.supplies ? QStringLiteral("Composição editada nesta semana")
        : line.supplies                   ? QStringLiteral("Composição editada")
                                          : QString();
    if (!edited.isEmpty()) {
        QLabel* mark = makeWrappedLabel(edited, tile);
        mark->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colors.gold700.name()));
        texts->addWidget(mark);
    }
    if (entry.note)
        texts->addWidget(makeWrappedLabel(*entry.note, tile, "caption"));
    row->addLayout(texts, 1);
    // The composition can be edited just for a service line with a procedure, because
    // editEntryComposition() loads the registered composition by the procedure's id.
    if (line.mode == planServiceMode && line.procedureId) {
        AppIconButton* composition
            = protocolIconButton(QStringLiteral("science"), QStringLiteral("Composição desta semana"), tile);
        composition->setObjectName(QStringLiteral("planEntryComposition"));
        if (entry.supplies)
            composition->setIconColor(colors.gold700);
        connect(composition, &AppIconButton::clicked, this, [this, index] { editEntryComposition(index); });
        row->addWidget(composition);
    }
    AppIconButton* note = protocolIconButton(QStringLiteral("edit"), QStringLiteral("Observação"), tile);
    note->setObjectName(QStringLiteral("planEntryNote"));
    connect(note, &AppIconButton::clicked, this, [this, index] { editNote(index); });
    row->addWidget(note);
    AppIconButton* remove = protocolIconButton(QStringLiteral("close"), QStringLiteral("Remover"), tile);
    remove->setObjectName(QStringLiteral("planEntryRemove"));
    // A copy, since `entry` refers into the state's list and would not survive a change to it. The
    // click compares this copy with what is then at the index, so it does not remove another item
    // that has moved there.
    const PlanProtocolEntry expected = entry;
    connect(remove, &AppIconButton::clicked, this, [this, index, expected] {
        if (!protocolEntryStill(m_editor.state(), index, expected))
            return;
        m_editor.edit([index](PlanFormState& state) { state.entries.removeAt(index); }, PlanChange::protocol);
    });
    row->addWidget(remove);
    return tile;
}

// Builds the PDF button and a hint that depends on whether the schedule differs from the saved
// one. redraw() calls this just for a saved plan that is not a template and has entries.
QWidget* PlanProtocolStep::buildDownloadSection()
{
    const bool unsaved = planProtocolKey(m_editor.state()) != m_editor.savedProtocolKey();
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 8, 0, 0);
    QPushButton* download
        = makePlanIconButton(QStringLiteral("Baixar cronograma (PDF)"), QStringLiteral("event_note"), false, section);
    download->setObjectName(QStringLiteral("plan-schedule-pdf"));
    column->addWidget(download, 0, Qt::AlignLeft);
    QLabel* hint = makeWrappedLabel(unsaved
            ? QStringLiteral("Há mudanças no Protocolo que ainda não foram salvas. Salve o plano antes de baixar.")
            : QStringLiteral("Sai o que está salvo no plano. Mudou alguma semana? Salve antes de baixar."),
        section, unsaved ? nullptr : "caption");
    hint->setObjectName(QStringLiteral("plan-schedule-pdf-hint"));
    if (unsaved)
        hint->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(appColors().gold700.name()));
    column->addWidget(hint);
    connect(download, &QPushButton::clicked, this, [this] {
        // Compared again at the click, not taken from `unsaved`, which tells how things stood when
        // the section was drawn. The document comes from the saved plan, so changed weeks would be
        // absent from it.
        if (planProtocolKey(m_editor.state()) != m_editor.savedProtocolKey()) {
            AppNotice::info(this,
                QStringLiteral("O cronograma sai do que está salvo, e estas semanas ainda não foram "
                               "salvas. Salve o plano e baixe de novo."));
            return;
        }
        // Reading planId() without a test relies on the condition in redraw(), which builds this
        // section just when the plan has an id.
        showPlanSchedulePdf(this, *m_editor.planId(), m_editor.state().title);
    });
    return section;
}

void PlanProtocolStep::addEntry(int month, int week)
{
    if (m_editor.state().referencedItems().isEmpty()) {
        AppNotice::info(this, QStringLiteral("Adicione itens com referência na aba Composição primeiro."));
        return;
    }
    auto* dialog = new PlanProtocolAddDialog(this, m_editor);
    // The user may close the dialog while the question about repeating is still open, so
    // placeEntry() gets a pointer that turns null when the dialog is destroyed.
    const QPointer<PlanProtocolAddDialog> guarded(dialog);
    connect(dialog, &PlanProtocolAddDialog::picked, this,
        [this, guarded, month, week](int localId) { placeEntry(guarded, localId, month, week); });
    // The result of the dialog is ignored on purpose: each choice arrives through picked() while
    // it stays open, and closing it has nothing left to apply.
    whileAlive(this, runAppDialog(dialog, PlanProtocolAddDialog::dialogKey), [](std::optional<QVariant>) {});
}

// Runs for one pick: stores the entry, updates the dialog's counts, then lets afterPlacement()
// offer the repetitions. The entry is stored first because that method counts placements and must
// find this one included.
QCoro::Task<> PlanProtocolStep::placeEntry(QPointer<PlanProtocolAddDialog> dialog, int localId, int month, int week)
{
    const QPointer<PlanProtocolStep> self(this);
    m_editor.edit(
        [&](PlanFormState& state) {
            PlanProtocolEntry entry;
            entry.itemLocalId = localId;
            entry.month = month;
            entry.week = week;
            state.entries.append(entry);
        },
        PlanChange::protocol);
    // The first refresh shows the new count before the question appears; the second, after the
    // wait, takes in repetitions the user accepted.
    if (dialog)
        dialog->refreshOptions();
    auto following = afterPlacement(localId, month, week);
    co_await std::move(following);
    // Both may have been destroyed during the wait: the step when its page goes away, the dialog
    // when it is closed.
    if (self && dialog)
        dialog->refreshOptions();
}

// Follows up a placement by offering to repeat the item at its frequency. When there is no free
// week, or the offer is declined, it checks the distance to the item's other placements instead.
QCoro::Task<> PlanProtocolStep::afterPlacement(int localId, int month, int week)
{
    const QPointer<PlanProtocolStep> self(this);
    const PlanCompositionItem* line = m_editor.state().item(localId);
    if (!line)
        co_return;
    // A frequency without an interval in weeks gives neither weeks to propose nor a distance to
    // check, so nothing follows the placement.
    const std::optional<int> interval = planFrequencyIntervalWeeks(line->frequency);
    if (!interval)
        co_return;
    // Taken as a copy before the wait. `line` points into the state, which may change while the
    // question is open, so the code after it looks the item up again by its id.
    const QString label = planItemLabel(m_editor.catalogues(), *line);
    // The entry just placed is already counted: with a quantity of 4 and this as the first
    // placement, 3 remain. At 0 or below no weeks are looked for and no question is asked.
    const int remaining = line->quantity() - planPlacedCount(m_editor.state(), localId);
    const QList<int> freeWeeks
        = remaining > 0 ? planRecurrenceSlots(m_editor.state(), localId, month, week, *interval) : QList<int>();
    if (!freeWeeks.isEmpty()) {
        auto asking
            = confirmPlanRecurrence(this, planRecurrenceQuestion(m_editor.state(), label, *line, *interval, freeWeeks));
        const bool apply = co_await std::move(asking);
        // The step may be gone once the question is answered, and m_editor is reached through it,
        // so this test must stay ahead of any use of a member.
        if (!self)
            co_return;
        if (apply) {
            // The repetitions are added in one edit, so they count as a single change of the
            // protocol.
            m_editor.edit(
                [&](PlanFormState& state) {
                    for (const int absolute : freeWeeks)
                        state.entries.append(PlanProtocolEntry::at(localId, absolute));
                },
                PlanChange::protocol);
            const PlanCompositionItem* placed = m_editor.state().item(localId);
            const int count = placed ? planPlacedCount(m_editor.state(), localId) : 0;
            const int quantity = placed ? placed->quantity() : 0;
            // With a quantity of 6, one entry placed and 3 free weeks accepted, the count is 4 and
            // the warning reports 2 that do not fit before the plan ends. If 5 weeks had been
            // free, the count would reach 6 and the success text would show.
            if (count == quantity)
                AppNotice::success(this,
                    QStringLiteral("%1: %2, uma a cada %3.")
                        .arg(label,
                            countedText(freeWeeks.size(), QStringLiteral("repetição posicionada"),
                                QStringLiteral("repetições posicionadas")),
                            countedText(*interval, QStringLiteral("semana"), QStringLiteral("semanas"))));
            else
                AppNotice::warning(this,
                    QStringLiteral("%1: %2; %3 %4, que não %5 até o fim do plano.")
                        .arg(label,
                            countedText(
                                freeWeeks.size(), QStringLiteral("posicionada"), QStringLiteral("posicionadas")),
                            pluralWord(quantity - count, QStringLiteral("falta"), QStringLiteral("faltam")))
                        .arg(quantity - count)
                        .arg(pluralWord(quantity - count, QStringLiteral("cabe"), QStringLiteral("cabem"))));
            // Leaves before the spacing check below, so one placement does not bring up two
            // notices.
            co_return;
        }
    }
    // A gap equal to the interval is accepted: with an interval of 4 weeks, a nearest placement 4
    // weeks away is silent and one 2 weeks away warns. The entry stays in place either way, as
    // this is advice and not a block.
    const std::optional<int> gap = planNearestGap(m_editor.state(), localId, month, week);
    const PlanCompositionItem* current = m_editor.state().item(localId);
    if (gap && *gap < *interval && current)
        AppNotice::warning(
            this, planSpacingWarningText(label, planFrequencyLabel(current->frequency), *gap, *interval));
}

// Asks for the note and stores it on the entry. The index must be valid at the call; the copy
// taken first lets the answer be dropped if the entry has moved or gone by then.
void PlanProtocolStep::editNote(int index)
{
    const PlanProtocolEntry expected = m_editor.state().entries.at(index);
    whileAlive(this, askPlanEntryNote(this, expected.note.value_or(QString())),
        [this, index, expected](std::optional<QString> note) {
            // No value means the dialog was given up, which keeps the present note; an empty text
            // is a real answer and clears it.
            if (!note || !protocolEntryStill(m_editor.state(), index, expected))
                return;
            m_editor.edit(
                [&](PlanFormState& state) {
                    state.entries[index].note = note->isEmpty() ? std::nullopt : std::optional(*note);
                },
                PlanChange::protocol);
        });
}

// Edits the composition for one week in two waits: first the registered composition is loaded,
// then the editor is shown. The entry is checked after both, since the plan may change during
// either.
void PlanProtocolStep::editEntryComposition(int index)
{
    const PlanProtocolEntry expected = m_editor.state().entries.at(index);
    const PlanCompositionItem* line = m_editor.state().item(expected.itemLocalId);
    if (!line || !line->procedureId)
        return;
    // Without this token the edit does not start. Both callbacks capture it, so it lives until the
    // editor has been answered, not just until the load ends; dropping it from a capture would
    // release it early.
    const std::shared_ptr<bool> editing = m_compositions.beginEditing();
    if (!editing)
        return;
    whileAlive(this, m_compositions.get(*line->procedureId),
        [this, index, expected, editing](std::optional<JsonList> registered) {
            if (!registered) {
                AppNotice::error(this, QStringLiteral("Não carreguei a composição desta atividade. Tente de novo."));
                return;
            }
            const PlanCompositionItem* item = m_editor.state().item(expected.itemLocalId);
            if (!item || !protocolEntryStill(m_editor.state(), index, expected))
                return;
            // The starting point falls through three levels: the week's own composition, else the
            // one on the item's line, else the registered one. The middle step is kept apart
            // because the result is compared with it below.
            const JsonList rowComposition = item->supplies.value_or(*registered);
            const JsonList current = m_editor.state().entries.at(index).supplies.value_or(rowComposition);
            const QString title = QStringLiteral("Composição — %1 · %2")
                                      .arg(planItemLabel(m_editor.catalogues(), *item),
                                          planWeekLabel(m_editor.state(), expected.absoluteWeek()));
            auto editor = showCompositionEditorDialog(this, *registered, current,
                QStringLiteral(
                    "Só esta semana. As outras sessões seguem a composição da linha; duplicar esta semana leva o "
                    "ajuste junto."),
                title);
            whileAlive(this, std::move(editor),
                [this, index, expected, rowComposition, editing](std::optional<JsonList> edited) {
                    if (!edited || !protocolEntryStill(m_editor.state(), index, expected))
                        return;
                    m_editor.edit(
                        [&](PlanFormState& state) {
                            // Just a real difference from the line's composition is stored.
                            // Bringing the week back to the line's values removes its own copy, so
                            // the week follows later changes to the line again and loses its mark.
                            state.entries[index].supplies
                                = compositionDiffers(*edited, rowComposition) ? std::optional(*edited) : std::nullopt;
                        },
                        PlanChange::protocol);
                });
        });
}

void PlanProtocolStep::duplicateWeek(int month, int week)
{
    const PlanFormState& state = m_editor.state();
    // The entries are copied before the dialog opens, so what gets duplicated is the week as it
    // was at the click, even if the list changes meanwhile.
    QList<PlanProtocolEntry> sources;
    for (const int index : planEntriesAt(state, month, week))
        sources.append(state.entries.at(index));
    if (sources.isEmpty())
        return;
    // The absolute number of this week, with four weeks to a month: month 2, week 3 gives (2 - 1)
    // * 4 + 3 = 7. It keeps the week from being offered as its own target.
    const int own = (month - 1) * 4 + week;
    QList<std::pair<int, QString>> options;
    for (int absolute = 1; absolute <= planProtocolWeeks(state); ++absolute) {
        if (absolute != own)
            options.append({ absolute, planWeekLabel(state, absolute) });
    }
    // Names the source as its row does: in a plan counted in weeks that is the running number,
    // here 7, and in one counted in months the number within the month, here 3.
    const QString rowLabel = state.durationInDays()
        ? planDaysLabel(state)
        : QStringLiteral("Semana %1").arg(state.durationInWeeks() ? own : week);
    auto picking
        = pickPlanDuplicateTargets(this, QStringLiteral("Duplicar a %1 para").arg(planWeekLabel(state, own)), options);
    whileAlive(this, std::move(picking), [this, sources, rowLabel](std::optional<QSet<int>> chosen) {
        if (!chosen || chosen->isEmpty())
            return;
        // A QSet has no fixed order. Sorting makes the earlier weeks receive their copies first,
        // which matters when not all copies fit.
        QList<int> weeks(chosen->begin(), chosen->end());
        std::sort(weeks.begin(), weeks.end());
        QList<std::pair<int, int>> targets;
        for (const int absolute : weeks) {
            const PlanProtocolEntry at = PlanProtocolEntry::at(0, absolute);
            targets.append({ at.month, at.week });
        }
        copyInto(sources, targets, int(weeks.size()), rowLabel);
    });
}

void PlanProtocolStep::duplicateMonth(int month)
{
    const PlanFormState& state = m_editor.state();
    QList<PlanProtocolEntry> sources;
    for (const PlanProtocolEntry& entry : state.entries) {
        if (entry.month == month)
            sources.append(entry);
    }
    if (sources.isEmpty())
        return;
    QList<std::pair<int, QString>> options;
    // Outside a plan counted in months the list stays empty, and the target dialog then gives its
    // notice and returns no choice.
    if (state.durationUnit == u"months") {
        for (int other = 1; other <= state.durationValue(); ++other) {
            if (other != month)
                options.append({ other, QStringLiteral("%1º mês").arg(other) });
        }
    }
    auto picking = pickPlanDuplicateTargets(this, QStringLiteral("Duplicar o %1º mês para").arg(month), options);
    whileAlive(this, std::move(picking), [this, sources, month](std::optional<QSet<int>> chosen) {
        if (!chosen || chosen->isEmpty())
            return;
        QList<int> months(chosen->begin(), chosen->end());
        std::sort(months.begin(), months.end());
        // The edit must run at once, before the next statement: its function captures this counter
        // by reference, and the result text reads it straight after.
        int notFitting = 0;
        m_editor.edit(
            [&](PlanFormState& state) {
                for (const int target : months) {
                    for (int week = 1; week <= 4; ++week) {
                        // The sources are split by week so that each entry keeps its place within
                        // the month: one in week 3 of month 1 goes to week 3 of the chosen months.
                        QList<PlanProtocolEntry> ofWeek;
                        for (const PlanProtocolEntry& entry : sources) {
                            if (entry.week == week)
                                ofWeek.append(entry);
                        }
                        notFitting += copyPlanEntriesInto(state, ofWeek, target, week);
                    }
                }
            },
            PlanChange::protocol);
        const auto [text, warning]
            = planDuplicateResult(int(months.size()), notFitting, QStringLiteral("%1º mês").arg(month));
        AppNotice::show(this, text, warning ? AppNoticeType::warning : AppNoticeType::success);
    });
}

// Copies one week's entries into several weeks as a single edit and reports the outcome once. What
// did not fit is added up over the targets, so the notice gives a total and turns into a warning
// when planDuplicateResult() says so.
void PlanProtocolStep::copyInto(const QList<PlanProtocolEntry>& sources, const QList<std::pair<int, int>>& targets,
    int targetCount, const QString& sourceLabel)
{
    int notFitting = 0;
    m_editor.edit(
        [&](PlanFormState& state) {
            for (const auto& [month, week] : targets)
                notFitting += copyPlanEntriesInto(state, sources, month, week);
        },
        PlanChange::protocol);
    const auto [text, warning] = planDuplicateResult(targetCount, notFitting, sourceLabel);
    AppNotice::show(this, text, warning ? AppNoticeType::warning : AppNoticeType::success);
}

} // namespace oravela

#include "moc_plan_protocol_step.cpp"
