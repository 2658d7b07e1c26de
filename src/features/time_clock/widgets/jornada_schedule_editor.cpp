/*
 * Edits one member's working hours in a form dialog, either as a fixed week or as a monthly bank
 * of hours. The constructor starts load(), which reads the member and hands the setting to
 * apply(); that fills m_form and builds the form page from it. From then on m_form is the single
 * source: the controls write into it, and redraw() brings the week, the type bar and the visible
 * sections back in line with it. save() turns m_form into the request body and sends it through
 * the save action. showJornadaScheduleDialog() runs the whole and reports how it ended.
 */
#include "features/time_clock/widgets/jornada_schedule_editor.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/time_clock/flows/time_clock_member_read.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_members.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// These values are indexes into m_pages, so their order must match the order of the addWidget
// calls. The constructor adds the first three; the form page is added last, by apply(), once the
// setting is read.
enum Page { loadingPage, forbiddenPage, errorPage, formPage };

const QString loadFailed = QStringLiteral("Não foi possível carregar a jornada.");

QString titleFor(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Horário") : QStringLiteral("Horário — ") + name;
}

// Plain text, so that characters such as < are shown and not taken as markup.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("subtitle"));
    return label;
}

// A section of the form under its heading (and hint); the caller adds its fields to `column`.
QWidget* formSection(const QString& title, const QString& hint, QVBoxLayout*& column)
{
    auto* section = new QWidget;
    column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(title, section));
    if (!hint.isEmpty())
        column->addWidget(makeWrappedLabel(hint, section, "muted"));
    return section;
}

// The validator must match the whole text, so a pattern's upper bound also limits the length, and
// a lower bound of zero lets the field be emptied.
QLineEdit* numberField(const QString& pattern, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

// Picks the work entries or the breaks out of a day's mixed outline. Each interval carries its
// index in the full outline, not in the filtered list: for work, break, break the two breaks carry
// 1 and 2, and removeEntry() can use these directly.
QList<WeekdayInterval> intervalsOf(const QList<JornadaDayEntry>& outline, bool breaks)
{
    QList<WeekdayInterval> intervals;
    for (qsizetype index = 0; index < outline.size(); ++index) {
        if (outline[index].isBreak == breaks)
            intervals.append({ outline[index].start, outline[index].end, std::nullopt, QVariant(index) });
    }
    return intervals;
}

// An interval without a source, or with an index outside the outline, removes nothing. The index
// fits only the outline the week was last drawn from, so a change to the outline must be followed
// by redraw().
void removeEntry(QList<JornadaDayEntry>& outline, const QVariant& source)
{
    const qsizetype index = source.isValid() ? source.toInt() : -1;
    if (index >= 0 && index < outline.size())
        outline.removeAt(index);
}

} // namespace

JornadaScheduleEditor::JornadaScheduleEditor(QWidget* context, qint64 userId, QString name)
    : AppFormDialog(context, new AppDialogTitle(titleFor(name)),
        Sizing { .baseWidth = 560, .cap = 560, .requestedWidth = 560, .heightFraction = 0.85 })
    , m_userId(userId)
    , m_name(std::move(name))
    , m_pages(new QStackedWidget)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar")))
{
    setObjectName(QStringLiteral("jornadaScheduleEditor"));
    dialogTitle()->setNamedIcon(QStringLiteral("schedule"), currentAccent().primary);
    m_pages->addWidget(LoadingState::spinner());
    auto* forbidden = new EmptyState(QStringLiteral("Jornada indisponível"),
        QStringLiteral("A jornada faz parte do controle de ponto, e você não tem permissão para gerenciar o ponto."));
    forbidden->setIconName(QStringLiteral("schedule"));
    m_pages->addWidget(forbidden);
    // The error page is the only one with a retry; a refused permission leads to the page before
    // it, where reading again is not offered.
    auto* error = new ErrorState(loadFailed);
    connect(error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(error);
    fields()->addFullWidthField(m_pages);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &JornadaScheduleEditor::save);
    setActions({ m_cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar a jornada"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording([](std::exception_ptr failure) {
        return timeClockErrorText(failure, QStringLiteral("Não foi possível salvar a jornada."));
    });
    // The pages are locked along with the cancel button, so the form cannot be changed while its
    // save is on the way.
    m_saveAction->lockWhileSaving({ m_cancel, m_pages });
    // Last, because load() runs up to its first wait right here and already uses the pages and
    // both buttons.
    load();
}

// Only the form page counts as ready; save() relies on this to refuse while loading or after a
// failed read.
bool JornadaScheduleEditor::isReady() const { return m_pages->currentIndex() == formPage; }

// Switches the page and shows the two footer buttons with the form only, since the other pages
// have nothing to save.
void JornadaScheduleEditor::showState(int page)
{
    m_pages->setCurrentIndex(page);
    m_cancel->setVisible(page == formPage);
    m_saveButton->setVisible(page == formPage);
    // The form is far taller than the spinner the dialog was sized for.
    updateSizing();
}

// Runs at the start and on each retry. The dialog may be closed during the read, so the QPointer
// is checked before members are used, on success and on failure alike. A 403 answer shows the
// forbidden page, any other failure the error page.
QCoro::Task<> JornadaScheduleEditor::load()
{
    QPointer<JornadaScheduleEditor> self(this);
    showState(loadingPage);
    try {
        QCoro::Task<TimeClockMemberRead> reading = readTimeClockMember(m_userId);
        const TimeClockMemberRead read = co_await std::move(reading);
        if (!self)
            co_return;
        // A dialog opened without a name takes it from the member read; a name given by the caller
        // is kept.
        if (m_name.isEmpty() && read.member) {
            m_name = readText(*read.member, u"name");
            dialogTitle()->setText(titleFor(m_name));
        }
        apply(jornadaEditorFormOf(read.setting), read.members);
    } catch (...) {
        if (self)
            showState(timeClockFailedWithStatus(std::current_exception(), 403) ? forbiddenPage : errorPage);
    }
}

void JornadaScheduleEditor::apply(const JornadaEditorForm& form, const JsonList& members)
{
    // Set before buildForm(), whose fields take their first texts and switch positions from
    // m_form.
    m_form = form;
    if (m_pages->count() > formPage)
        m_pages->widget(formPage)->deleteLater();
    m_pages->addWidget(buildForm());
    QList<AppSelectOption> options;
    for (const TimeClockMemberChoice& other : timeClockOtherMembers(members, m_userId))
        options.append({ QVariant(other.userId), other.label });
    m_recipients->setOptions(options);
    // The ids are gathered first and handed over together: the picker's selectionChanged handler
    // clears m_form.lateRecipients, which must not happen while the set is being read.
    QVariantList chosen;
    for (const qint64 id : std::as_const(m_form.lateRecipients))
        chosen.append(QVariant(id));
    m_recipients->setSelectedValues(chosen);
    // Drawn before the page is shown, so that showState() sizes the dialog with the right sections
    // already visible or hidden.
    redraw();
    showState(formPage);
    keepFooterAfterForm();
}

void JornadaScheduleEditor::keepFooterAfterForm()
{
    // The form is made once the setting is read, after "Cancelar" and "Salvar": they go back after it.
    QWidget* page = m_pages->widget(formPage);
    QWidget* lastStop = nullptr;
    // Walks the focus chain from the page until it meets a widget outside it, remembering the last
    // one that accepts focus. With field A, a label, field B and then "Cancelar", it ends with B,
    // and the Tab order becomes B, "Cancelar", "Salvar". The chain is circular, but coming round
    // to the page also ends the walk, as a widget is not its own ancestor.
    for (QWidget* part = page->nextInFocusChain(); page->isAncestorOf(part); part = part->nextInFocusChain()) {
        if (part->focusPolicy() != Qt::NoFocus)
            lastStop = part;
    }
    if (lastStop)
        chainTabOrder({ lastStop, m_cancel, m_saveButton });
}

// Both schedule sections are made whatever the type, and the type bar starts empty; redraw() fills
// the bar and hides the section not in use.
QWidget* JornadaScheduleEditor::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_type = new AppSegmentedBar({}, form);
    column->addWidget(m_type);
    m_fixed = buildFixedFields();
    m_bankSection = buildBankFields();
    column->addWidget(m_fixed);
    column->addWidget(m_bankSection);
    column->addWidget(buildNoticeFields());
    return form;
}

QWidget* JornadaScheduleEditor::buildFixedFields()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = formSection(QStringLiteral("Horário da semana"),
        QStringLiteral("Ligue os dias de trabalho, defina o regime do dia no relógio e adicione os intervalos (almoço, "
                       "pausa)."),
        column);
    // This creates m_week without a parent, so it must run before the two lines that place it in
    // the section.
    connectWeek();
    m_week->setParent(section);
    column->addWidget(m_week);
    return section;
}

QWidget* JornadaScheduleEditor::buildBankFields()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = formSection(QStringLiteral("Horas do mês"),
        QStringLiteral("As batidas vão deduzindo dessa cota; o saldo do mês aparece no resumo da jornada. Sem horário "
                       "fixo não há marcação de atraso."),
        column);
    // Up to eight digits, dots and commas, so "176,5" can be typed. The text is kept in m_form as
    // typed until save() hands the form over.
    m_bank = numberField(QStringLiteral("[0-9.,]{0,8}"), section);
    m_bank->setObjectName(QStringLiteral("jornadaBankHours"));
    m_bank->setText(m_form.bankText);
    auto* withUnit = new QWidget(section);
    auto* unitRow = new QHBoxLayout(withUnit);
    unitRow->setContentsMargins(0, 0, 0, 0);
    unitRow->addWidget(m_bank, 1);
    unitRow->addWidget(new QLabel(QStringLiteral("h"), withUnit));
    auto* frame = new AppFieldFrame(QStringLiteral("Horas contratadas no mês"), withUnit, section);
    connect(m_bank, &QLineEdit::textChanged, this, [this](const QString& text) { m_form.bankText = text; });
    column->addWidget(frame);
    return section;
}

QWidget* JornadaScheduleEditor::buildNoticeFields()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = formSection(QStringLiteral("Ponto e avisos"), {}, column);
    auto* participating = new AppSwitchRow(QStringLiteral("Participa do controle de ponto"),
        QStringLiteral("Desligado, não registra ponto nem aparece no kiosk."), section);
    m_participating = participating->toggle();
    m_participating->setChecked(m_form.participating);
    connect(m_participating, &QAbstractButton::toggled, this, [this](bool on) { m_form.participating = on; });
    column->addWidget(participating);
    auto* notify = new AppSwitchRow(QStringLiteral("Avisar atraso"),
        QStringLiteral("Notifica quem você marcar quando a entrada passar da tolerância."), section);
    m_notifyRow = notify;
    m_notify = notify->toggle();
    // Set before the signal is connected: a toggle here would call redraw(), which uses the
    // tolerance row, the picker and the hint, and those are made further down.
    m_notify->setChecked(m_form.notifyLate);
    connect(m_notify, &QAbstractButton::toggled, this, [this](bool on) {
        m_form.notifyLate = on;
        redraw();
    });
    column->addWidget(notify);
    // Holds the tolerance and the recipient picker together. Turning the notice off hides only the
    // picker, so the tolerance stays editable; choosing the bank of hours hides the whole row.
    m_toleranceRow = new QWidget(section);
    auto* row = new QHBoxLayout(m_toleranceRow);
    row->setContentsMargins(0, 0, 0, 0);
    // At most four digits, so the field is empty or holds 0 to 9999.
    m_tolerance = numberField(QStringLiteral("\\d{0,4}"), m_toleranceRow);
    m_tolerance->setObjectName(QStringLiteral("jornadaTolerance"));
    m_tolerance->setText(m_form.toleranceText);
    connect(m_tolerance, &QLineEdit::textChanged, this, [this](const QString& text) { m_form.toleranceText = text; });
    row->addWidget(new AppFieldFrame(QStringLiteral("Tolerância (minutos)"), m_tolerance, m_toleranceRow), 1);
    m_recipients = new AppMultiChipSelect(QStringLiteral("Notificar"), m_toleranceRow);
    // The set is rebuilt from the full selection, and the redraw shows or hides the hint that asks
    // for a recipient.
    connect(m_recipients, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_form.lateRecipients.clear();
        for (const QVariant& value : values)
            m_form.lateRecipients.insert(value.toLongLong());
        redraw();
    });
    row->addWidget(m_recipients, 1, Qt::AlignBottom);
    column->addWidget(m_toleranceRow);
    m_recipientsHint = new QLabel(QStringLiteral("Marque quem deve receber o aviso de atraso."), section);
    m_recipientsHint->setProperty("textRole", QStringLiteral("danger"));
    column->addWidget(m_recipientsHint);
    return section;
}

// Creates the week editor with callbacks that change m_form and then redraw. A day's switch
// (daysOn) and its entries (days) are kept apart, so a day can be on with no hours yet.
void JornadaScheduleEditor::connectWeek()
{
    WeekdayHoursCallbacks callbacks;
    callbacks.onToggleDay = [this](const QString& day, bool on) {
        if (on) {
            m_form.daysOn.insert(day);
        } else {
            // Switching a day off also drops its hours: switched on again, it starts empty.
            m_form.daysOn.remove(day);
            m_form.days.remove(day);
        }
        redraw();
    };
    callbacks.onSetWork = [this](const QString& day, const TimeRangeResult& range) {
        // The operator creates an empty outline for a day that has none, so the first range of a
        // day needs no special case.
        QList<JornadaDayEntry>& outline = m_form.days[day];
        // A day has one work range, so the new one replaces the old and the breaks stay. Setting
        // 09:00 to 17:00 on a day of 08:00 to 18:00 with a break at 12:00 leaves the new range
        // first and the same break after it.
        outline.removeIf([](const JornadaDayEntry& entry) { return !entry.isBreak; });
        outline.prepend({ range.start, range.end, false });
        m_form.daysOn.insert(day);
        redraw();
    };
    callbacks.onSaveBreak
        = [this](const QString& day, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited) {
              QList<JornadaDayEntry>& outline = m_form.days[day];
              // An edited break is taken out before the new one is appended and sorted, because
              // its index refers to the order before the change.
              if (edited)
                  removeEntry(outline, edited->source);
              outline.append({ range.start, range.end, true });
              // Adding a break at 10:00 to work from 08:00 with a break at 12:00 gives 08:00,
              // 10:00, 12:00. The sort is stable, so an entry already there stays ahead of a new
              // break with the same start.
              std::stable_sort(outline.begin(), outline.end(),
                  [](const JornadaDayEntry& a, const JornadaDayEntry& b) { return a.start < b.start; });
              m_form.daysOn.insert(day);
              redraw();
          };
    callbacks.onRemove = [this](const QString& day, const WeekdayInterval& interval) {
        QList<JornadaDayEntry>& outline = m_form.days[day];
        removeEntry(outline, interval.source);
        // The key goes with the last entry, so `contains` in the duplicate callback means the day
        // has hours. The day itself stays on.
        if (outline.isEmpty())
            m_form.days.remove(day);
        redraw();
    };
    callbacks.onDuplicate = [this](const QString& source, const QSet<QString>& targets) {
        // Copied by value before the loop, as the inserts below change the map it comes from. A
        // source without hours gives no copy, and the targets then lose theirs: they end up
        // switched on but empty, like the source's outline.
        const std::optional<QList<JornadaDayEntry>> copied
            = m_form.days.contains(source) ? std::optional(m_form.days.value(source)) : std::nullopt;
        for (const QString& target : targets) {
            m_form.daysOn.insert(target);
            if (copied)
                m_form.days.insert(target, *copied);
            else
                m_form.days.remove(target);
        }
        redraw();
        AppNotice::info(this,
            QStringLiteral("Horário duplicado para ")
                + countedText(targets.size(), QStringLiteral("dia"), QStringLiteral("dias")) + u'.');
    };
    m_week = new WeekdayHoursEditor(std::move(callbacks), WeekdayHoursTexts {});
    m_week->setObjectName(QStringLiteral("jornadaWeekEditor"));
}

// Only the type changes; the week and the bank hours stay in m_form, so switching back brings them
// up again.
void JornadaScheduleEditor::chooseType(const QString& type)
{
    m_form.scheduleType = type;
    redraw();
}

// Brings the widgets in line with m_form and must run after the form is built, since it uses parts
// from all of its sections.
void JornadaScheduleEditor::redraw()
{
    // Any type other than "bank", an empty one included, is shown as fixed hours.
    const bool fixed = m_form.scheduleType != u"bank";
    m_type->setItems({ { QStringLiteral("Horário fixo"), fixed, [this] { chooseType(QStringLiteral("fixed")); } },
        { QStringLiteral("Banco de horas"), !fixed, [this] { chooseType(QStringLiteral("bank")); } } });
    QList<WeekdayHoursDay> days;
    for (const JornadaWeekday& weekday : jornadaWeekdays()) {
        // value() gives an empty outline for a day without hours and, unlike the index operator,
        // adds no key to m_form.days while drawing.
        const QList<JornadaDayEntry> outline = m_form.days.value(weekday.key);
        days.append({ weekday.key, weekday.label, m_form.daysOn.contains(weekday.key), intervalsOf(outline, false),
            intervalsOf(outline, true) });
    }
    m_week->setDays(days);
    m_fixed->setVisible(fixed);
    m_bankSection->setVisible(!fixed);
    m_notifyRow->setVisible(fixed);
    m_toleranceRow->setVisible(fixed);
    // The type need not be asked here: the picker sits inside the tolerance row and is hidden with
    // it.
    m_recipients->setVisible(m_form.notifyLate);
    m_recipientsHint->setVisible(fixed && m_form.notifyLate && m_form.lateRecipients.isEmpty());
}

// Does nothing before the form is shown or while a save is running, so a repeated press sends no
// second request.
void JornadaScheduleEditor::save()
{
    if (!isReady() || m_saveAction->isSaving())
        return;
    // The result is either the request body or a text saying why the form cannot be sent; the text
    // is shown as a notice and the dialog stays open for correction.
    const std::variant<QJsonObject, QString> body = jornadaEditorBody(m_form);
    if (const QString* refusal = std::get_if<QString>(&body)) {
        AppNotice::info(this, *refusal);
        return;
    }
    // The body and the user id are copied into the task, so the request carries what the form held
    // at the press.
    const QJsonObject setting = std::get<QJsonObject>(body);
    const qint64 userId = m_userId;
    m_saveAction->run([userId, setting]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saving = readProvider(timeClockApiProvider).updateTimeClockSetting(userId, setting);
        co_await std::move(saving);
    });
}

std::shared_ptr<const bool> JornadaScheduleEditor::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showJornadaScheduleDialog(QWidget* context, qint64 userId, QString name)
{
    // The opening widget may be gone by the time the dialog ends, so it is tracked and the notice
    // is shown only if it still exists.
    QPointer<QWidget> opener(context);
    auto* dialog = new JornadaScheduleEditor(context, userId, std::move(name));
    // Fetched while the dialog surely exists; the shared pointer can outlive it.
    std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, JornadaScheduleEditor::dialogKey, std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    if (end == FormDialogEnd::saved && opener)
        AppNotice::info(opener, QStringLiteral("Jornada atualizada"));
    co_return end;
}

} // namespace oravela

#include "moc_jornada_schedule_editor.cpp"
