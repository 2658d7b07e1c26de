#include "features/access/widgets/member_procedures_card.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int procedureIdRole = Qt::UserRole + 1;
constexpr int groupLabelRole = Qt::UserRole + 2;

} // namespace

MemberProceduresCard::MemberProceduresCard(qint64 memberId, QWidget* parent)
    : QFrame(parent)
    , m_memberId(memberId)
    , m_all(new AppSwitchRow(QStringLiteral("Pode executar todas as atividades"), QString(), this))
    , m_spinner(new BusySpinner(28, appColors().sage600, this))
    , m_status(new QLabel(this))
    , m_retry(makeTextButton(QStringLiteral("Tentar novamente"), this))
    , m_empty(new QLabel(QStringLiteral("Nenhuma atividade cadastrada."), this))
    , m_picker(new QWidget(this))
    , m_count(new ElidedLabel(QString(), m_picker))
    , m_tree(new QTreeWidget(m_picker))
    , m_save(makeFilledButton(QStringLiteral("Salvar atividades"), m_picker))
{
    m_status->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("memberProceduresCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"medical_services", appColors().sage600, 20, devicePixelRatioF()));
    heading->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Atividades que pode executar"), this);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_status->setProperty("textRole", QStringLiteral("muted"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    column->addWidget(m_retry, 0, Qt::AlignLeft);
    column->addWidget(m_all);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_empty);
    auto* pickerColumn = new QVBoxLayout(m_picker);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_count, 1);
    QPushButton* all = makeTextButton(QStringLiteral("Marcar todas"), m_picker);
    QPushButton* none = makeTextButton(QStringLiteral("Limpar"), m_picker);
    bar->addWidget(all);
    bar->addWidget(none);
    pickerColumn->addLayout(bar);
    m_tree->setHeaderHidden(true);
    m_tree->setObjectName(QStringLiteral("memberProceduresTree"));
    m_tree->setMinimumHeight(220);
    m_tree->setIndentation(16);
    pickerColumn->addWidget(m_tree);
    pickerColumn->addWidget(m_save, 0, Qt::AlignRight);
    column->addWidget(m_picker);
    connect(m_all->toggle(), &AppSwitch::toggled, this, [this](bool on) { toggleAll(on); });
    connect(m_retry, &QPushButton::clicked, this, [this] { whileAlive(this, load(), [] {}); });
    connect(all, &QPushButton::clicked, this, [this] {
        for (const ProcedureGroup& group : m_groups) {
            for (const QJsonObject& procedure : group.procedures) {
                const QString id = jsonIdAsString(procedure.value(u"id")).value_or(QString());
                if (!m_selected.contains(id))
                    m_selected.append(id);
            }
        }
        fillTree();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        m_selected.clear();
        fillTree();
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &MemberProceduresCard::tick);
    connect(m_tree, &QTreeWidget::itemExpanded, this,
        [this](const QTreeWidgetItem* item) { m_openGroups.insert(item->data(0, groupLabelRole).toString()); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
        [this](const QTreeWidgetItem* item) { m_openGroups.remove(item->data(0, groupLabelRole).toString()); });
    connect(m_save, &QPushButton::clicked, this, [this] { whileAlive(this, save(m_selected), [] {}); });
    showState();
    whileAlive(this, load(), [] {});
}

QCoro::Task<> MemberProceduresCard::load()
{
    QPointer<MemberProceduresCard> self(this);
    m_loading = true;
    m_error.clear();
    showState();
    QCoro::Task<std::optional<QStringList>> idsTask
        = readProvider(accessMemberApiProvider).getMemberProcedures(m_memberId);
    QCoro::Task<JsonList> categoriesTask = readProvider(procedureCatalogApiProvider).getProcedureCategories();
    QCoro::Task<JsonList> proceduresTask = readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, true);
    try {
        const std::optional<QStringList> ids = co_await std::move(idsTask);
        const JsonList categories = co_await std::move(categoriesTask);
        const JsonList procedures = co_await std::move(proceduresTask);
        if (!self)
            co_return;
        m_saved = ids;
        m_restricted = ids.has_value();
        m_selected = ids.value_or(QStringList {});
        m_groups = groupProceduresByCategory(categories, procedures);
    } catch (...) {
        if (!self)
            co_return;
        m_error = QStringLiteral("Não foi possível carregar as atividades da clínica.");
    }
    m_loading = false;
    showState();
}

bool MemberProceduresCard::isDirty() const
{
    if (!m_restricted)
        return false;
    if (!m_saved || m_saved->size() != m_selected.size())
        return true;
    for (const QString& id : *m_saved) {
        if (!m_selected.contains(id))
            return true;
    }
    return false;
}

void MemberProceduresCard::showState()
{
    const bool ready = !m_loading && m_error.isEmpty();
    m_spinner->setVisible(m_loading);
    m_status->setText(m_error);
    m_status->setVisible(!m_loading && !m_error.isEmpty());
    m_retry->setVisible(!m_loading && !m_error.isEmpty());
    m_all->setVisible(ready);
    {
        const QSignalBlocker quiet(m_all->toggle());
        m_all->toggle()->setChecked(!m_restricted);
    }
    m_all->setEnabled(!m_saving);
    m_all->setSubtitle(m_restricted ? QStringLiteral(
                           "Na agenda, só as atividades marcadas abaixo aparecem quando este profissional é escolhido.")
                                    : QStringLiteral("Desative para escolher quais atividades ele faz."));
    m_empty->setVisible(ready && m_restricted && m_groups.isEmpty());
    m_picker->setVisible(ready && m_restricted && !m_groups.isEmpty());
    if (ready && m_restricted)
        fillTree();
}

void MemberProceduresCard::fillTree()
{
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    m_count->setText(countedText(m_selected.size(), QStringLiteral("marcada"), QStringLiteral("marcadas")));
    for (const ProcedureGroup& group : m_groups) {
        // The label as the section's title, its count on the line below.
        auto* section = new QTreeWidgetItem(m_tree,
            { group.label + u'\n'
                + countedText(group.procedures.size(), QStringLiteral("atividade"), QStringLiteral("atividades")) });
        section->setData(0, groupLabelRole, group.label);
        section->setFlags(section->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const QJsonObject& procedure : group.procedures) {
            const QString id = jsonIdAsString(procedure.value(u"id")).value_or(QString());
            auto* row = new QTreeWidgetItem(section, { memberProcedureLabel(procedure) });
            row->setData(0, procedureIdRole, id);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, m_selected.contains(id) ? Qt::Checked : Qt::Unchecked);
        }
        section->setExpanded(m_openGroups.contains(group.label));
    }
    m_save->setEnabled(!m_saving && isDirty() && !m_selected.isEmpty());
}

void MemberProceduresCard::tick(QTreeWidgetItem* item)
{
    const QString id = item->data(0, procedureIdRole).toString();
    // A section's box passes its state on to its rows, whose changes come here one by one.
    if (id.isEmpty())
        return;
    m_selected.removeAll(id);
    if (item->checkState(0) == Qt::Checked)
        m_selected.append(id);
    m_count->setText(countedText(m_selected.size(), QStringLiteral("marcada"), QStringLiteral("marcadas")));
    m_save->setEnabled(!m_saving && isDirty() && !m_selected.isEmpty());
}

void MemberProceduresCard::toggleAll(bool all)
{
    if (!all) {
        m_restricted = true;
        showState();
        return;
    }
    m_restricted = false;
    showState();
    if (m_saved)
        whileAlive(this, save(std::nullopt), [] {});
}

QCoro::Task<> MemberProceduresCard::save(std::optional<QStringList> ids)
{
    QPointer<MemberProceduresCard> self(this);
    m_saving = true;
    showState();
    QString failure;
    bool unknown = false;
    try {
        std::optional<QCoro::Task<std::optional<QStringList>>> saving;
        {
            // Sent again after a lost answer, the same list goes under the same key.
            const WriteActionGuard keys(m_writes);
            saving.emplace(readProvider(accessMemberApiProvider).updateMemberProcedures(m_memberId, ids));
        }
        const std::optional<QStringList> stored = co_await std::move(*saving);
        if (!self)
            co_return;
        m_writes.renew();
        m_saved = stored;
        m_restricted = stored.has_value();
        // Ticks made while the answer was on its way stay: they are newer than what it tells.
        if (stored && ids == m_selected)
            m_selected = *stored;
        AppNotice::success(
            this, stored ? QStringLiteral("Atividades salvas.") : QStringLiteral("Pode executar todas as atividades."));
    } catch (...) {
        failure = messageFromError(std::current_exception());
        unknown = isOutcomeUnknown(std::current_exception());
        if (unknown)
            failure = unconfirmedSaveText(std::current_exception());
    }
    if (!self)
        co_return;
    if (unknown) {
        // Perhaps stored though the answer was lost: the card reads what the service holds.
        AppNotice::warning(this, failure);
        auto reading = readSavedAgain(ids.has_value());
        co_await std::move(reading);
        if (!self)
            co_return;
        m_saving = false;
        showState();
        co_return;
    }
    m_writes.renew();
    if (!failure.isEmpty()) {
        // Turning the switch on failed: it goes back to the list the service still holds. A failed save of
        // the ticks keeps them as they are, to try again.
        if (!ids)
            m_restricted = true;
        AppNotice::error(this, failure);
    }
    m_saving = false;
    showState();
}

QCoro::Task<> MemberProceduresCard::readSavedAgain(bool listSent)
{
    QPointer<MemberProceduresCard> self(this);
    try {
        QCoro::Task<std::optional<QStringList>> reading
            = readProvider(accessMemberApiProvider).getMemberProcedures(m_memberId);
        const std::optional<QStringList> stored = co_await std::move(reading);
        if (!self)
            co_return;
        m_saved = stored;
        // The ticks sent stay on screen, to send again if they were not stored; the switch follows the service.
        if (!listSent)
            m_restricted = stored.has_value();
    } catch (...) {
        // Unread, the card stays as the user left it; the next press goes under the same key.
    }
}

} // namespace oravela

#include "moc_member_procedures_card.cpp"
