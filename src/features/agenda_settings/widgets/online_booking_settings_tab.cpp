/*
 * Loads the online booking choices, lets them be edited in a form and saves them. Edits to the
 * switch, the chips and the numbers go straight into m_state, while the introduction stays in its
 * editor until showSections() or save() collects it. load() fills m_state and builds the form once
 * the reply could be read; redraw() then picks the page and the state of the save button from
 * m_loaded and m_saving. showSections() rebuilds everything below the switch from m_state, after a
 * toggle and after a successful save. Both requests outlive a suspension, so they check that the
 * widget still exists before touching it.
 */
#include "features/agenda_settings/widgets/online_booking_settings_tab.h"

#include "core/api/agenda/agenda_api.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

namespace {

// Counted in QString characters, and applied while the text is edited.
constexpr int introLimit = 500;

QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

// The order of pages matters, because load() and redraw() pick them by number: 0 is the spinner, 1
// the error, and buildForm() adds the form as 2. load() comes last since it starts at once and
// uses the stack and the save button.
OnlineBookingSettingsTab::OnlineBookingSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
    , m_save(makeFilledButton(QStringLiteral("Salvar"), this))
{
    setObjectName(QStringLiteral("onlineBookingTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages, 1);
    auto* loading = new QWidget(m_pages);
    auto* center = new QVBoxLayout(loading);
    center->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_error->setObjectName(QStringLiteral("onlineBookingLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    m_save->setObjectName(QStringLiteral("onlineBookingSave"));
    m_save->setIcon(themedIcon(u"save", currentAccent().onSecondary));
    m_saveBusy = new BusyButtonIcon(m_save, currentAccent().onSecondary);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignRight);
    load();
}

// Runs from the constructor and again from the error page's retry. An unreadable reply and a
// thrown error end the same way: a message on the error page plus a notice, with m_loaded still
// false so that save() refuses to run.
QCoro::Task<> OnlineBookingSettingsTab::load()
{
    m_pages->setCurrentIndex(0);
    m_save->setEnabled(false);
    // The tab may be deleted while the request runs. After each wait, on success or on an
    // exception, this pointer is checked before any member is used.
    QPointer<OnlineBookingSettingsTab> self(this);
    const QString failure = QStringLiteral("Não foi possível carregar as configurações do agendamento online");
    try {
        auto task = readProvider(agendaApiProvider).getOnlineBookingSettings();
        const QJsonObject reply = co_await std::move(task);
        if (!self)
            co_return;
        const std::optional<OnlineBookingState> state = online_booking::read(reply);
        if (!state) {
            m_error->setMessage(failure);
            AppNotice::error(this, failure);
        } else {
            m_state = *state;
            // Set before redraw(), which looks at it first: after a failed try and a good retry
            // the old error message is still there, but the form wins.
            m_loaded = true;
            buildForm();
        }
    } catch (...) {
        if (!self)
            co_return;
        const QString text = errorNotice(failure, std::current_exception());
        m_error->setMessage(text);
        AppNotice::error(this, text);
    }
    redraw();
}

void OnlineBookingSettingsTab::buildForm()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form = new QWidget(scroll);
    m_column = new QVBoxLayout(m_form);
    m_column->setContentsMargins(0, 0, 8, 0);
    m_column->setSpacing(12);
    auto* switchCard = card(m_form);
    auto* line = new QHBoxLayout(switchCard);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(
        QStringLiteral("Permitir que pacientes marquem consulta pela internet"), switchCard, "subtitle"));
    texts->addWidget(makeWrappedLabel(
        QStringLiteral("A página pública fica disponível para esta clínica quando ativada."), switchCard, "muted"));
    line->addLayout(texts, 1);
    m_enabled = new AppSwitch(switchCard);
    m_enabled->setObjectName(QStringLiteral("onlineBookingEnabled"));
    // Set before the signal is connected, so the stored value cannot start showSections() while
    // m_sections is still null.
    m_enabled->setChecked(m_state.choices.enabled);
    connect(m_enabled, &AppSwitch::toggled, this, [this](bool on) {
        m_state.choices.enabled = on;
        showSections();
    });
    line->addWidget(m_enabled, 0, Qt::AlignTop);
    m_column->addWidget(switchCard);
    m_column->addWidget(setupNotice());
    m_sections = new QWidget(m_form);
    m_column->addWidget(m_sections);
    m_column->addStretch(1);
    scroll->setWidget(m_form);
    m_pages->addWidget(scroll);
    showSections();
}

QWidget* OnlineBookingSettingsTab::setupNotice()
{
    auto* box = new QFrame(m_form);
    box->setObjectName(QStringLiteral("onlineBookingSetupBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and the rounding on the box itself and off the label
    // inside it.
    box->setStyleSheet(QStringLiteral("#onlineBookingSetupBox { background: %1; border-radius: 8px; }")
                           .arg(appColors().sage50.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    m_setup = makeWrappedLabel(online_booking::setupNotice(m_state), box, "muted");
    m_setup->setObjectName(QStringLiteral("onlineBookingSetupNotice"));
    column->addWidget(m_setup);
    // An empty notice hides the whole box, otherwise its margins would still show as a coloured
    // strip.
    box->setVisible(!m_setup->text().isEmpty());
    return box;
}

// Rebuilds the part below the switch from m_state. With booking off the part is empty, but the
// choices stay in m_state, so switching off and on again brings back the same chips, numbers and
// introduction.
void OnlineBookingSettingsTab::showSections()
{
    // The old editor is deleted below, and its text is not stored on each keystroke, so it has to
    // be collected first.
    if (m_intro)
        m_state.choices.intro = m_intro->toPlainText();
    // Built again whole, so the links the last save answered and the numbers as stored show.
    auto* sections = new QWidget(m_form);
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // These entries point at editors inside the old sections; kept, they would dangle and save()
    // would write to deleted fields.
    m_numbers.clear();
    m_intro = nullptr;
    if (m_state.choices.enabled) {
        if (m_state.url)
            column->addWidget(linkSection());
        if (m_state.embed)
            column->addWidget(embedSection());
        QList<std::pair<QString, QString>> categories;
        for (const QJsonObject& category : std::as_const(m_state.categories))
            categories.append(
                { jsonIdAsString(category.value(u"id")).value_or(QString()), online_booking::categoryLabel(category) });
        QWidget* offered = chips(categories, &OnlineBookingChoices::categoryIds,
            QStringLiteral("Cadastre categorias em Configurações > Serviços > Categorias para oferecê-las online."));
        offered->setObjectName(QStringLiteral("onlineBookingCategories"));
        column->addWidget(section(QStringLiteral("Atendimentos oferecidos"),
            QStringLiteral("Nenhum selecionado significa que todos os atendimentos estão disponíveis."), offered));
        QList<std::pair<QString, QString>> people;
        for (const QString& name : std::as_const(m_state.professionals))
            people.append({ name, name });
        QWidget* bookable = chips(people, &OnlineBookingChoices::professionals,
            QStringLiteral("Cadastre profissionais e configure a jornada em Configurações > Equipe > Profissionais."));
        bookable->setObjectName(QStringLiteral("onlineBookingProfessionals"));
        column->addWidget(section(QStringLiteral("Profissionais"),
            QStringLiteral("Nenhum selecionado significa que todos os profissionais com jornada estão disponíveis."),
            bookable));
        column->addWidget(section(QStringLiteral("Quando os pacientes podem marcar"),
            QStringLiteral("Defina o intervalo mínimo e o período disponível para agendamento."), numbersRow()));
        m_intro = new QPlainTextEdit(m_state.choices.intro);
        m_intro->setObjectName(QStringLiteral("onlineBookingIntro"));
        m_intro->setTabChangesFocus(true);
        m_intro->setPlaceholderText(QStringLiteral("Ex.: Escolha o atendimento e o melhor horário para você."));
        m_intro->setFixedHeight(3 * m_intro->fontMetrics().lineSpacing() + 16);
        // Connected after the stored text was set, so a longer stored text is cut at the first
        // edit, not on display. Setting the shortened text emits the signal again: 503 characters
        // become 500, and the nested call finds nothing to cut. It also puts the cursor at the
        // start, hence the move to the end.
        connect(m_intro, &QPlainTextEdit::textChanged, m_intro, [edit = m_intro] {
            if (edit->toPlainText().size() > introLimit) {
                edit->setPlainText(edit->toPlainText().left(introLimit));
                edit->moveCursor(QTextCursor::End);
            }
        });
        column->addWidget(section(QStringLiteral("Apresentação"),
            QStringLiteral("Texto opcional exibido no início da página de agendamento."), m_intro));
    }
    // replaceWidget() hands back the old layout item, which the caller must delete; the old widget
    // itself is left alive and goes separately.
    delete m_column->replaceWidget(m_sections, sections);
    // Nothing that runs this lies inside the old sections, so they can go at once.
    delete m_sections;
    m_sections = sections;
}

// Takes over the content: the callers pass widgets made without a parent, and the card becomes
// their owner here.
QWidget* OnlineBookingSettingsTab::section(const QString& title, const QString& subtitle, QWidget* content)
{
    auto* frame = card(m_form);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(makeWrappedLabel(title, frame, "subtitle"));
    column->addWidget(makeWrappedLabel(subtitle, frame, "muted"));
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

// Reads the address without a test, so it may be called only when m_state.url has a value;
// embedSection() needs the same of m_state.embed.
QWidget* OnlineBookingSettingsTab::linkSection()
{
    return section(QStringLiteral("Página de agendamento"),
        QStringLiteral("Compartilhe este endereço com os pacientes."),
        copyField(QStringLiteral("Link público"), QStringLiteral("Link"), *m_state.url, true));
}

QWidget* OnlineBookingSettingsTab::embedSection()
{
    return section(QStringLiteral("Botão para o site da clínica"),
        QStringLiteral("Cole antes de </body> no site da clínica."),
        copyField(QStringLiteral("Código de incorporação"), QStringLiteral("Código"), *m_state.embed, false));
}

// The buttons keep their own copy of the value, so they act on the text shown even if m_state
// changes before the sections are rebuilt. The name is the start of the notice, as in "Link
// copiado."
QWidget* OnlineBookingSettingsTab::copyField(
    const QString& label, const QString& name, const QString& value, bool openable)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QPlainTextEdit(value, box);
    text->setReadOnly(true);
    text->setObjectName(openable ? QStringLiteral("onlineBookingUrl") : QStringLiteral("onlineBookingEmbed"));
    text->setFixedHeight(2 * text->fontMetrics().lineSpacing() + 16);
    column->addWidget(new AppFieldFrame(label, text, box));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* copy = makeTextButton(QStringLiteral("Copiar"), box);
    connect(copy, &QPushButton::clicked, this, [this, value, name] {
        if (copyToClipboard(value, this))
            AppNotice::success(this, name + QStringLiteral(" copiado."));
    });
    actions->addWidget(copy);
    if (openable) {
        auto* open = makeTextButton(QStringLiteral("Abrir"), box);
        connect(open, &QPushButton::clicked, this, [this, value] {
            // Only an https address (or the service's own) goes to the browser.
            if (!openServiceLink(value))
                AppNotice::error(this, QStringLiteral("Não foi possível abrir o link."));
        });
        actions->addWidget(open);
    }
    column->addLayout(actions);
    return box;
}

// The member pointer names the list the chips edit, so one method serves both categories and
// professionals. Keys are what is stored, labels what is shown. A stored key with no chip here
// stays in the list, as a click changes only its own chip's key.
QWidget* OnlineBookingSettingsTab::chips(const QList<std::pair<QString, QString>>& items,
    QStringList OnlineBookingChoices::*selected, const QString& emptyNotice)
{
    if (items.isEmpty())
        return makeWrappedLabel(emptyNotice, nullptr, "muted");
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box);
    for (const auto& [key, label] : items) {
        auto* chip = new AppTabChip(label, (m_state.choices.*selected).contains(key), std::nullopt, box);
        chip->setObjectName(QStringLiteral("onlineBookingChip"));
        connect(chip, &QAbstractButton::clicked, this, [this, chip, key, selected] {
            QStringList& chosen = m_state.choices.*selected;
            if (chosen.contains(key))
                chosen.removeAll(key);
            else
                chosen.append(key);
            // The chip follows the list and not its own click state, so the two cannot drift
            // apart.
            chip->setSelected(chosen.contains(key));
        });
        flow->addWidget(chip);
    }
    return box;
}

QWidget* OnlineBookingSettingsTab::numbersRow()
{
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 16, 8);
    // Zero hours of notice is allowed, while the days ahead start at 1.
    QLineEdit* notice = numberField(QStringLiteral("Antecedência mínima"), 0, online_booking::minNoticeLimit,
        &OnlineBookingChoices::minNoticeHours);
    notice->setObjectName(QStringLiteral("onlineBookingMinNotice"));
    new FieldAffix(notice, QStringLiteral("horas"), FieldAffix::Side::end);
    auto* noticeFrame = new AppFieldFrame(QStringLiteral("Antecedência mínima"), notice, box);
    noticeFrame->setFixedWidth(220);
    flow->addWidget(noticeFrame);
    QLineEdit* horizon = numberField(
        QStringLiteral("Dias à frente"), 1, online_booking::horizonLimit, &OnlineBookingChoices::horizonDays);
    horizon->setObjectName(QStringLiteral("onlineBookingHorizon"));
    new FieldAffix(horizon, QStringLiteral("dias"), FieldAffix::Side::end);
    auto* horizonFrame = new AppFieldFrame(QStringLiteral("Dias à frente"), horizon, box);
    horizonFrame->setFixedWidth(220);
    flow->addWidget(horizonFrame);
    return box;
}

QLineEdit* OnlineBookingSettingsTab::numberField(
    const QString& name, int low, int high, int OnlineBookingChoices::*value)
{
    auto* edit = new QLineEdit(QString::number(m_state.choices.*value));
    edit->setAccessibleName(name);
    // At most six digits, which always fit an int; the empty text is allowed so that a field can
    // be cleared while typing.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edit));
    // textEdited reports typing but not setText(), so the rewriting in save() does not come back
    // here. The stored number is clamped at once while the field keeps what was typed: 0 days
    // ahead stores 1 and still reads 0 until the save. An empty field changes nothing, so erasing
    // "30" key by key leaves the 3 stored last.
    connect(edit, &QLineEdit::textEdited, this, [this, low, high, value](const QString& text) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        if (ok)
            m_state.choices.*value = std::clamp(typed, low, high);
    });
    m_numbers.append({ edit, value });
    return edit;
}

// Sends the choices as they stand at the click. The form stays editable meanwhile; later edits
// remain in it, but they need another save to be sent.
QCoro::Task<> OnlineBookingSettingsTab::save()
{
    if (!m_loaded || m_saving)
        co_return;
    m_saving = true;
    // Shows the numbers that are really sent, replacing a cleared field or one outside its range.
    for (const auto& [edit, value] : std::as_const(m_numbers))
        edit->setText(QString::number(m_state.choices.*value));
    if (m_intro)
        m_state.choices.intro = m_intro->toPlainText();
    redraw();
    QPointer<OnlineBookingSettingsTab> self(this);
    try {
        const QJsonObject body = online_booking::body(m_state.choices);
        // The guard covers just the start of the request: the lambda ends it before the wait, so
        // it is not held while the coroutine is suspended.
        auto task = [&] {
            const WriteActionGuard keys(m_writes);
            return readProvider(agendaApiProvider).saveOnlineBookingSettings(body);
        }();
        const QJsonObject reply = co_await std::move(task);
        if (!self)
            co_return;
        // The answer arrived, so this write is finished and the next save is a new one with its
        // own key.
        m_writes.renew();
        // A reply without an address or code leaves the known one in place instead of removing its
        // section.
        if (const auto url = readOptionalText(reply, u"url"))
            m_state.url = url;
        if (const auto embed = readOptionalText(reply, u"embed"))
            m_state.embed = embed;
        showSections();
        AppNotice::success(this, QStringLiteral("Configurações do agendamento online salvas."));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // A failure with a known outcome ends the attempt and gets a new key. With an unknown
        // outcome the save may have gone through, so the key is kept for the next try.
        if (!isOutcomeUnknown(error))
            m_writes.renew();
        AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível salvar as configurações"), error));
    }
    // Reached after success and failure alike, and cleared before redraw(), which otherwise would
    // leave the button disabled and busy.
    m_saving = false;
    redraw();
}

// Before the first load has ended there is neither a form nor a message, so the spinner stays.
// Saving does not change the page, only the button.
void OnlineBookingSettingsTab::redraw()
{
    if (m_loaded)
        m_pages->setCurrentIndex(2);
    else if (!m_error->message().isEmpty())
        m_pages->setCurrentIndex(1);
    m_save->setEnabled(m_loaded && !m_saving);
    m_saveBusy->setBusy(m_saving);
}

} // namespace oravela

#include "moc_online_booking_settings_tab.cpp"
