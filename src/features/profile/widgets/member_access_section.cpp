/*
 * Edits one member's access across four tabs and saves them together. The tabs get a reference to
 * this section and share `m_draft`, while texts, address, stamp and a new password are read from
 * `m_info` when needed. Two snapshots describe the last saved state: `m_savedFingerprint` answers
 * whether anything is unsaved, and `m_savedChanges` is the base from which the next request is
 * reduced to what changed. `save()` checks the input and `send()` does the requests, moves both
 * snapshots forward and emits `saved()`.
 */
#include "features/profile/widgets/member_access_section.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/profile/widgets/member_agenda_tab.h"
#include "features/profile/widgets/member_info_tab.h"
#include "features/profile/widgets/member_permissions_tab.h"
#include "features/profile/widgets/profile_card_parts.h"
#include "features/time_clock/time_clock_management.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

MemberAccessSection::MemberAccessSection(MemberSectionInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_draft(MemberDraft::seed(m_inputs.member, m_inputs.profiles, m_inputs.catalogue))
{
    setObjectName(QStringLiteral("memberAccessSection"));
    // Has to come before the snapshots, which read the tabs that `build()` creates. The
    // unsaved-work check is registered last, when it has a snapshot to compare with.
    build();
    m_savedFingerprint = fingerprint();
    m_savedChanges = currentChanges();
    readProvider(unsavedWorkProvider)
        .add(
            this, [this] { return hasUnsavedWork(); }, [] {});
}

MemberAccessSection::~MemberAccessSection() = default;

void MemberAccessSection::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Tab and page are matched by index alone, so the pages below must be added in the order of
    // these labels.
    m_tabs = new AppTabBar({ { QStringLiteral("Informações") }, { QStringLiteral("Jornada") },
                               { QStringLiteral("Agenda") }, { QStringLiteral("Permissões") } },
        this);
    m_tabs->setObjectName(QStringLiteral("memberTabs"));
    column->addWidget(m_tabs);
    column->addWidget(new DividerLine(this));
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    m_info = new MemberInfoTab(*this, MemberTexts::of(m_inputs.member));
    m_pages->addWidget(profileTabScroll(m_info, m_pages));
    m_journeyBody = new QWidget(m_pages);
    auto* journey = new QVBoxLayout(m_journeyBody);
    journey->setContentsMargins(0, 16, 0, 16);
    m_pages->addWidget(m_journeyBody);
    m_agenda = new MemberAgendaTab(*this);
    m_pages->addWidget(profileTabScroll(m_agenda, m_pages));
    m_pages->addWidget(buildPermissionsPage(m_pages));
    // Connected before `showJourney`: Qt calls slots in connection order, and that slot looks at
    // the page already switched to.
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_tabs, &AppTabBar::currentChanged, this, &MemberAccessSection::showJourney);
    // Needs `m_pendingBar`, which exists only once the permissions page is built.
    refreshPendingBar();
}

QWidget* MemberAccessSection::buildPermissionsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_permissions = new MemberPermissionsTab(*this);
    column->addWidget(profileTabScroll(m_permissions, page), 1);
    auto* bar = new QFrame(page);
    bar->setObjectName(QStringLiteral("memberPendingBar"));
    bar->setStyleSheet(QStringLiteral("#memberPendingBar { background: %1; border-top: 1px solid %2; }")
                           .arg(appColors().surface.name(), appColors().border.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    auto* text = new QLabel(QStringLiteral("Marcações alteradas. Salve para valerem."), bar);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    row->addWidget(makeSaveButton(QStringLiteral("Salvar"), bar));
    column->addWidget(bar);
    m_pendingBar = bar;
    return page;
}

// The month is read only once the tab is opened.
void MemberAccessSection::showJourney()
{
    // Built at most once; later visits find `m_journey` set and keep the same widget.
    if (m_journey || m_pages->currentWidget() != m_journeyBody)
        return;
    m_journey = new JornadaTab(m_draft.memberId, readText(m_inputs.member, u"name"), m_journeyBody);
    m_journeyBody->layout()->addWidget(m_journey);
}

// Replaces the inputs and refreshes the tabs, but neither seeds `m_draft` again nor moves the
// saved snapshots, so this method does not turn pending edits into saved ones.
void MemberAccessSection::setInputs(MemberSectionInputs inputs)
{
    m_inputs = std::move(inputs);
    m_info->refreshLive();
    m_agenda->refreshLive();
    m_permissions->refresh();
}

void MemberAccessSection::setRefreshedProfiles(JsonList profiles) { m_refreshedProfiles = std::move(profiles); }

QPushButton* MemberAccessSection::makeSaveButton(const QString& label, QWidget* parent)
{
    auto* button = makeFilledButton(label, parent);
    // The label is kept as a property because `setSaving` blanks the button's text and needs it to
    // put the text back.
    button->setProperty("saveLabel", label);
    auto* spinner = new BusySpinner(20, Qt::white, button);
    spinner->setObjectName(QStringLiteral("saveSpinner"));
    spinner->hide();
    connect(button, &QPushButton::clicked, this, [this] { save(); });
    m_saveButtons.append(button);
    return button;
}

// Switches every button made by `makeSaveButton` at once, since any of them starts the same save.
// The list holds guarded pointers, so a button destroyed with its tab is skipped.
void MemberAccessSection::setSaving(bool saving)
{
    m_saving = saving;
    for (const QPointer<QPushButton>& button : m_saveButtons) {
        if (!button)
            continue;
        button->setEnabled(!saving);
        // The ring takes the label's place at the label's width: the button neither shrinks nor moves.
        if (saving && button->isVisible()) {
            // A visible button 120 wide with a minimum of 0 stores 0 and is held at 120; when the
            // save ends the minimum returns to 0. The restoring branch tests the stored property
            // and not visibility, so a button hidden meanwhile is released as well.
            button->setProperty("leastWidth", button->minimumWidth());
            button->setMinimumWidth(button->width());
        } else if (const QVariant least = button->property("leastWidth"); !saving && least.isValid()) {
            button->setMinimumWidth(least.toInt());
            // An invalid `QVariant` removes the dynamic property, so the next save stores a fresh
            // minimum.
            button->setProperty("leastWidth", QVariant());
        }
        button->setText(saving ? QString() : button->property("saveLabel").toString());
        if (auto* spinner = button->findChild<BusySpinner*>(QStringLiteral("saveSpinner"))) {
            // Centred anew each time, as the button's size may have changed: a ring 20 wide in a
            // button 120 wide goes to x = 50.
            spinner->move((button->width() - spinner->width()) / 2, (button->height() - spinner->height()) / 2);
            spinner->setVisible(saving);
        }
    }
}

void MemberAccessSection::markPending()
{
    if (m_draft.pending)
        return;
    m_draft.pending = true;
    refreshPendingBar();
}

void MemberAccessSection::refreshPendingBar() { m_pendingBar->setVisible(m_draft.pending); }

QJsonObject MemberAccessSection::fingerprint() const
{
    const MemberSaveInputs inputs { .address = m_info->address(), .stampHtml = m_info->stampHtml() };
    return memberEditFingerprint(m_draft, m_info->texts(), inputs);
}

bool MemberAccessSection::hasUnsavedWork() const
{
    // A typed password counts as unsaved work even when the fingerprint matches.
    return !m_info->newPassword().isEmpty() || fingerprint() != m_savedFingerprint;
}

QCoro::Task<> MemberAccessSection::save()
{
    // Covers a call that arrives while the requests are still running, whichever button it came
    // from.
    if (m_saving)
        co_return;
    if (!m_info->validate()) {
        // The wrong field may sit on another tab: show it, then scroll to it.
        m_tabs->setCurrentIndex(infoTab);
        m_info->validate();
        co_return;
    }
    if (!m_permissions->validateTree()) {
        m_tabs->setCurrentIndex(permissionsTab);
        co_return;
    }
    // Checked last, after both tabs passed their own validation; it gives a notice without
    // changing tab.
    if (m_draft.lacksUnits()) {
        AppNotice::info(this, QStringLiteral("Selecione ao menos uma clínica ou marque acesso total."));
        co_return;
    }
    auto sending = send();
    co_await std::move(sending);
}

// The complete set of values as they stand, including the permission tree's state, which
// `fingerprint()` does not pass on. `send()` compares it with the previous set.
MemberChanges MemberAccessSection::currentChanges() const
{
    const MemberSaveInputs inputs { .address = m_info->address(),
        .stampHtml = m_info->stampHtml(),
        .showTree = m_permissions->showsTree(),
        .editorMeta = m_permissions->treeMeta() };
    return memberSaveChanges(m_draft, m_info->texts(), inputs);
}

QCoro::Task<> MemberAccessSection::send()
{
    const QPointer<MemberAccessSection> self(this);
    // Only what changed goes: the member keeps its stored values (and their shapes) everywhere else.
    const MemberChanges full = currentChanges();
    const MemberChanges changes = memberChangesSince(m_savedChanges, full);
    // Everything the requests need is copied before the first wait. Fields can be edited while the
    // answer is on its way, and the section itself can be destroyed.
    const QJsonObject sentFingerprint = fingerprint();
    const QString password = m_info->newPassword();
    const qint64 memberId = m_draft.memberId;
    const QString role = m_draft.role();
    // The password is part of the attempt's identity, so the same edits with another password make
    // a different attempt.
    const std::pair<QJsonObject, QString> attempt { sentFingerprint, password };
    setSaving(true);
    try {
        // Holds the task outside the block, so the guard is released before the answer is waited
        // for.
        std::optional<QCoro::Task<QJsonObject>> updated;
        {
            // The password sent after the update's answer belongs to the same try.
            const WriteActionGuard keys(m_saves.begin(attempt));
            updated.emplace(readProvider(accessMemberApiProvider).updateMember(memberId, role, changes));
        }
        const QJsonObject reply = co_await std::move(*updated);
        if (self && reply.value(u"member").isObject()) {
            // The stored name and login lead the agenda editors from now on.
            m_inputs.member = reply.value(u"member").toObject();
            m_agenda->refreshLive();
            m_info->refreshLive();
        }
        // Runs even if the section was closed during the update, because it uses only local
        // copies. It comes second, so a failed update sends no password.
        if (!password.isEmpty()) {
            auto changed = readProvider(accessMemberApiProvider).setMemberPassword(memberId, password);
            co_await std::move(changed);
        }
        if (!self)
            co_return;
        // A password retyped during the save differs from the one sent and stays in the field as
        // unsaved work.
        if (!password.isEmpty() && m_info->newPassword() == password)
            m_info->clearPassword();
        m_draft.pending = false;
        refreshPendingBar();
        // The snapshots take what was sent, not what the fields hold now, so an edit made during
        // the save still differs from them and goes with the next one.
        m_savedFingerprint = sentFingerprint;
        m_savedChanges = full;
        AppNotice::info(this, QStringLiteral("Profissional atualizado"));
        Q_EMIT saved();
    } catch (...) {
        if (!self)
            co_return;
        // The snapshots are left alone on failure, so the next save works out its changes from the
        // same base, also when the update was stored and only the password failed.
        m_saves.failed(attempt, std::current_exception());
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao atualizar acesso"), std::current_exception()));
    }
    setSaving(false);
}

} // namespace oravela

#include "moc_member_access_section.cpp"
