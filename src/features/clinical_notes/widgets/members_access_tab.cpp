/*
 * Shows the members with their medical record access and sends changes to it. The constructor
 * builds the stacked pages and starts load(), which reads the list and has showMembers() build one
 * row per member. A choice in a row runs setLevel() and the menu runs applyToAll(); both normally
 * end by reading the list again, so the rows show what is stored. The coroutines can outlive the
 * tab, so after each wait they check a QPointer to it before touching its members.
 */
#include "features/clinical_notes/widgets/members_access_tab.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One list feeds both the menu and the select of each row, so the two offer the same choices in
// the same order. The first entry carries no level at all, which is distinct from "none": the
// former leaves the member to their profile, the latter denies access.
const QList<std::pair<std::optional<QString>, QString>>& accessLevels()
{
    static const QList<std::pair<std::optional<QString>, QString>> levels {
        { std::nullopt, QStringLiteral("Padrão do perfil") },
        { QStringLiteral("none"), QStringLiteral("Sem acesso") },
        { QStringLiteral("read"), QStringLiteral("Somente leitura") },
        { QStringLiteral("write"), QStringLiteral("Leitura e escrita") },
    };
    return levels;
}

// Owners get no select in memberRow() and are passed over by applyToAll(), so this test decides
// who can be changed from here.
bool isOwner(const QJsonObject& member) { return readText(member, u"role") == u"owner"; }

// Write is tested before read, so a member with both flags reads as "leitura e escrita". A flag
// counts only when it is the JSON value true; a missing or null one falls through, down to "sem
// acesso".
QString effectiveLabel(const QJsonObject& member)
{
    if (isOwner(member))
        return QStringLiteral("Proprietário");
    if (member.value(u"effective_write") == QJsonValue(true))
        return QStringLiteral("Hoje: leitura e escrita");
    if (member.value(u"effective_read") == QJsonValue(true))
        return QStringLiteral("Hoje: somente leitura");
    return QStringLiteral("Hoje: sem acesso");
}

} // namespace

MembersAccessTab::MembersAccessTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
    , m_refused(
          new QLabel(QStringLiteral("Peça ao responsável pela equipe para ajustar o acesso por colaborador."), m_pages))
{
    setObjectName(QStringLiteral("membersAccessTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(QStringLiteral("O acesso geral ao prontuário vem do perfil de acesso de cada colaborador, "
                                            "configurado na gestão da equipe."),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* openTeam = makeTextButton(QStringLiteral("Abrir gestão da equipe"), this);
    openTeam->setObjectName(QStringLiteral("openTeamManagement"));
    openTeam->setIcon(themedIcon(u"group", palette().color(QPalette::ButtonText)));
    connect(openTeam, &QPushButton::clicked, this, [this] {
        // The settings dialog goes first, so the team page is not hidden behind it.
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
        readProvider(appRouterProvider).go(QStringLiteral("/equipe"));
    });
    column->addWidget(openTeam, 0, Qt::AlignLeft);
    column->addWidget(new DividerLine(this));
    // The order in which pages are added fixes their indexes: 0 spinner, 1 load error, 2 refusal,
    // 3 list. load() and showMembers() select 0 and 3 by number, so a page inserted before them
    // shifts what they show.
    auto* loading = new QWidget(m_pages);
    auto* center = new QVBoxLayout(loading);
    center->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_error->setObjectName(QStringLiteral("membersLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    m_refused->setObjectName(QStringLiteral("membersRefused"));
    m_refused->setWordWrap(true);
    m_refused->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_refused->setProperty("textRole", QStringLiteral("caption"));
    m_pages->addWidget(m_refused);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 8, 0);
    auto* heading = new QHBoxLayout;
    auto* headingTitle = new QLabel(QStringLiteral("Ajuste por colaborador"), list);
    headingTitle->setProperty("textRole", QStringLiteral("titleSmall"));
    heading->addWidget(headingTitle, 1);
    m_applyAll = makeTextButton(QStringLiteral("Aplicar a todos"), list);
    m_applyAll->setObjectName(QStringLiteral("membersApplyAll"));
    m_applyAll->setToolTip(QStringLiteral("Aplicar a todos"));
    m_applyAll->setIcon(themedIcon(appIconName(AppIconKind::doneAll), palette().color(QPalette::ButtonText)));
    auto* menu = new QMenu(m_applyAll);
    for (const auto& [level, label] : accessLevels())
        connect(menu->addAction(label), &QAction::triggered, this, [this, level] { applyToAll(level); });
    // Opened under the button by hand: a button's own menu would draw an arrow under its text.
    connect(m_applyAll, &QPushButton::clicked, menu,
        [this, menu] { menu->popup(m_applyAll->mapToGlobal(QPoint(0, m_applyAll->height()))); });
    heading->addWidget(m_applyAll);
    m_rows->addLayout(heading);
    scroll->setWidget(list);
    m_pages->addWidget(scroll);
    column->addWidget(m_pages, 1);
    // Started last because load() runs at once up to its first suspension, and what it leads to
    // uses the pages, m_rows and m_applyAll.
    load();
}

// Reads the list anew; called on opening, on a retry and after changes. A failure ends here and is
// shown on a page or dropped, so callers that await it get no exception from the request.
QCoro::Task<> MembersAccessTab::load()
{
    m_loading = true;
    // The spinner is for the time before a first successful read. Later reads leave the present
    // rows on screen.
    if (!m_loaded)
        m_pages->setCurrentIndex(0);
    QPointer<MembersAccessTab> self(this);
    // Each call takes the next number, and an answer is used only if its number is still the
    // latest. With reads 2 and 3 under way, a late answer to 2 is dropped, and m_loading stays
    // true until 3 ends.
    const quint64 ticket = ++m_loadTicket;
    try {
        JsonList members = co_await readProvider(medicalRecordApiProvider).getMedicalRecordAccess();
        if (!self || ticket != m_loadTicket)
            co_return;
        m_members = std::move(members);
        m_loaded = true;
        showMembers();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || ticket != m_loadTicket)
            co_return;
        // Only a refusal is a matter for the team's manager; anything else may pass on a retry.
        if (failureStatus(failure) == 403) {
            // A refusal replaces even a list that was already shown, unlike other failures.
            m_pages->setCurrentWidget(m_refused);
        } else if (!m_loaded) {
            // Reached only while nothing has been loaded; after that, a failed reread leaves the
            // existing rows in place.
            m_error->setMessage(errorNotice(QStringLiteral("Não foi possível carregar os acessos"), failure));
            m_pages->setCurrentWidget(m_error);
        }
    }
    m_loading = false;
}

// Rebuilds the rows from m_members without a request, so it also serves to undo a choice that was
// not accepted.
void MembersAccessTab::showMembers()
{
    // Item 0 is the heading with its button and stays. Everything after it goes, including the
    // closing stretch, whose widget() is null and can be deleted harmlessly.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(1);
        delete item->widget();
        delete item;
    }
    for (const QJsonObject& member : std::as_const(m_members))
        m_rows->addWidget(memberRow(member));
    m_rows->addStretch(1);
    // A reread can finish while applyToAll() is still sending, and the button must then stay
    // disabled.
    m_applyAll->setEnabled(!m_applying);
    m_pages->setCurrentIndex(3);
}

// The row is made without a parent; the layout in showMembers() hands it to the list widget.
QWidget* MembersAccessTab::memberRow(const QJsonObject& member)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("memberAccessRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(readText(member, u"name"), row);
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    auto* effective = new QLabel(effectiveLabel(member), row);
    effective->setTextFormat(Qt::PlainText);
    effective->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(effective);
    line->addLayout(texts, 1);
    if (isOwner(member)) {
        line->addWidget(new QLabel(QStringLiteral("Acesso total"), row));
        return row;
    }
    auto* choice = new AppSelectField(QString(), row);
    choice->setObjectName(QStringLiteral("memberAccessLevel"));
    QList<AppSelectOption> options;
    for (const auto& [level, label] : accessLevels())
        options.append({ level ? QVariant(*level) : QVariant(), label });
    choice->setOptions(options);
    const QJsonValue level = member.value(u"level");
    // Anything but a string becomes a null QVariant, the value of the "Padrão do perfil" option. A
    // stored "read" selects "Somente leitura".
    choice->setValue(level.isString() ? QVariant(level.toString()) : QVariant());
    choice->setFixedWidth(200);
    const qint64 id = jsonIdAsInt(member.value(u"id")).value_or(0);
    // Connected after the stored value is set, so filling the row does not send it back. The null
    // value turns into nullopt again here. The lambda keeps the id rather than the member, whose
    // list is replaced by the next read.
    connect(choice, &AppSelectField::valueChanged, this, [this, id](const QVariant& value) {
        setLevel(id, value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    line->addWidget(choice);
    return row;
}

// Both arguments are taken by value because the coroutine still needs them after the signal
// handler that called it has returned.
QCoro::Task<> MembersAccessTab::setLevel(qint64 memberId, std::optional<QString> level)
{
    QPointer<MembersAccessTab> self(this);
    // Kept outside the handler because co_await is not allowed inside a catch block, and the
    // failure path may go on to await load().
    std::exception_ptr failure;
    try {
        co_await readProvider(medicalRecordApiProvider).setMedicalRecordAccess(memberId, level);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), failure));
        // The refused level would stay in its select as if it held; a lost one may hold, and the list read
        // again shows what is stored.
        if (!isOutcomeUnknown(failure)) {
            // m_members still holds the last list read, so rebuilding from it resets the select:
            // with "read" stored and "write" refused, it shows "read" again.
            showMembers();
            co_return;
        }
    }
    co_await load();
}

// Sends the level to one member after another, and a failure does not stop the rest. A second call
// made while one is running returns at once.
QCoro::Task<> MembersAccessTab::applyToAll(std::optional<QString> level)
{
    if (m_applying)
        co_return;
    m_applying = true;
    m_applyAll->setEnabled(false);
    QPointer<MembersAccessTab> self(this);
    // A copy, because a choice made in a row meanwhile can reload m_members during the waits and
    // would invalidate the loop.
    const JsonList members = m_members;
    int tried = 0;
    QStringList failed;
    for (const QJsonObject& member : members) {
        if (isOwner(member))
            continue;
        // Owners are not counted. With five members, one of them the owner, and one failure, tried
        // is 4 and the notice says 3 de 4.
        ++tried;
        try {
            const int memberId = jsonIdAsInt(member.value(u"id")).value_or(0);
            co_await readProvider(medicalRecordApiProvider).setMedicalRecordAccess(memberId, level);
        } catch (...) {
            failed.append(readText(member, u"name"));
        }
        // Once the tab is gone the loop ends, and the members not yet reached keep their level.
        if (!self)
            co_return;
    }
    // Cleared before the reread so that showMembers() can enable the button again.
    m_applying = false;
    co_await load();
    if (!self)
        co_return;
    // Needed as well for a reread that fails, since showMembers() does not run then.
    m_applyAll->setEnabled(true);
    // A partial result is said as such: the table shows who kept the old level.
    if (failed.isEmpty())
        AppNotice::info(this, QStringLiteral("Acesso aplicado a todos."));
    else
        AppNotice::warning(this,
            QStringLiteral("Acesso aplicado a %1 de %2 colaboradores. Não foi possível ajustar: %3.")
                .arg(tried - failed.size())
                .arg(tried)
                .arg(failed.join(QStringLiteral(", "))));
}

} // namespace oravela

#include "moc_members_access_tab.cpp"
