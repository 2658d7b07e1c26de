/*
 * Edits who may see one patient's record: optionally one exclusive professional, plus the
 * colleagues it is shared with. fetch reads the team and the stored access into m_members,
 * m_exclusive and m_shared; the select field and the chips then change the last two in memory, and
 * send writes them when the base class runs a save. showChoices rebuilds the chips from that
 * state, so it follows a fetch or a new choice in the field.
 */
#include "features/clinical_notes/widgets/record_sharing_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_select_field.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

RecordSharingTab::RecordSharingTab(QString patientId, QWidget* parent)
    : RecordSettingsTab(parent)
    , m_patientId(std::move(patientId))
    , m_exclusiveField(new AppSelectField(QStringLiteral("Prontuário exclusivo de"), this))
    , m_shareTitle(new QLabel(QStringLiteral("Compartilhar com"), this))
    , m_chips(new QWidget(this))
{
    setObjectName(QStringLiteral("recordSharingTab"));
    auto* intro
        = new QLabel(QStringLiteral("Marque este paciente como exclusivo de um profissional para restringir o "
                                    "prontuário a ele. Compartilhe com outros médicos quando precisar de acesso "
                                    "conjunto. Proprietário e administradores sempre enxergam."),
            this);
    intro->setWordWrap(true);
    form()->addWidget(intro);
    m_exclusiveField->setObjectName(QStringLiteral("recordExclusiveTo"));
    m_exclusiveField->setSortByLabel(true);
    connect(m_exclusiveField, &AppSelectField::valueChanged, this, &RecordSharingTab::chooseExclusive);
    form()->addWidget(m_exclusiveField);
    m_shareTitle->setProperty("textRole", QStringLiteral("titleSmall"));
    form()->addWidget(m_shareTitle);
    new FlowLayout(m_chips, 8, 8);
    m_chips->setObjectName(QStringLiteral("recordSharedWith"));
    form()->addWidget(m_chips);
    setSaveRingInPlaceOfLabel();
    // Comes last, because QCoro tasks start running at once and fetch works with the widgets made
    // above. Called from this body, the virtual call already reaches this class's fetch.
    load();
}

QCoro::Task<> RecordSharingTab::fetch()
{
    // The tab may close while either answer is on its way.
    QPointer<RecordSharingTab> self(this);
    const QString patientId = m_patientId;
    JsonList members = co_await readProvider(accessMemberApiProvider).getMembers();
    if (!self)
        co_return;
    const QJsonObject access = co_await readProvider(patientRecordApiProvider).getPatientRecordAccess(patientId);
    if (!self)
        co_return;
    // State changes only from here on, after both answers arrived, so a failure of either request
    // leaves the earlier members and choices whole.
    m_members = std::move(members);
    m_exclusive = jsonIdAsInt(access.value(u"exclusive_to_user_id"));
    m_shared.clear();
    for (const QJsonValue& id : readArray(access, u"shared_user_ids"))
        if (const std::optional<qint64> shared = jsonIdAsInt(id))
            m_shared.insert(*shared);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Toda a equipe (sem exclusividade)") } };
    for (const QJsonObject& member : std::as_const(m_members))
        options.append({ QVariant(jsonIdAsInt(member.value(u"id")).value_or(0)), readText(member, u"name") });
    // Filling the field must not count as a choice by the user: valueChanged would run
    // chooseExclusive, which removes entries from the m_shared just read.
    const QSignalBlocker quiet(m_exclusiveField);
    m_exclusiveField->setOptions(options);
    m_exclusiveField->setValue(m_exclusive ? QVariant(*m_exclusive) : QVariant());
    showChoices();
}

// A null value is the "Toda a equipe" option. Sharing has no meaning without exclusivity, so the
// shares are then cleared; otherwise the chosen person is taken out of them. With shares {4, 7},
// choosing 7 leaves {4}, and choosing the whole team leaves none.
void RecordSharingTab::chooseExclusive(const QVariant& value)
{
    m_exclusive = value.isNull() ? std::nullopt : std::optional(value.toLongLong());
    if (m_exclusive)
        m_shared.remove(*m_exclusive);
    else
        m_shared.clear();
    showChoices();
}

void RecordSharingTab::showChoices()
{
    // findChildren returns a list of its own, so chips can be deleted while it is walked. Chip
    // clicks do not lead here, so no chip is deleted inside its own click.
    for (ConversationFilterChip* chip : m_chips->findChildren<ConversationFilterChip*>())
        delete chip;
    m_shareTitle->setVisible(m_exclusive.has_value());
    m_chips->setVisible(m_exclusive.has_value());
    if (!m_exclusive)
        return;
    for (const QJsonObject& member : std::as_const(m_members)) {
        const qint64 id = jsonIdAsInt(member.value(u"id")).value_or(0);
        // The exclusive professional has access already and gets no chip.
        if (id == *m_exclusive)
            continue;
        auto* chip = new ConversationFilterChip(readText(member, u"name"), m_chips);
        chip->setSelected(m_shared.contains(id));
        connect(chip, &QAbstractButton::clicked, this, [this, chip, id] {
            // m_shared decides the new state, not the chip, so what is shown and what send submits
            // stay the same.
            const bool on = !m_shared.contains(id);
            if (on)
                m_shared.insert(id);
            else
                m_shared.remove(id);
            chip->setSelected(on);
        });
        m_chips->layout()->addWidget(chip);
    }
}

QCoro::Task<> RecordSharingTab::send()
{
    // QSet has no defined order; sorting gives the same request for the same choices. Ids read by
    // fetch that match no listed member have no chip, but stay in the set and are sent back.
    QList<qint64> shared(m_shared.cbegin(), m_shared.cend());
    std::sort(shared.begin(), shared.end());
    co_await readProvider(patientRecordApiProvider).updatePatientRecordAccess(m_patientId, m_exclusive, shared);
}

QString RecordSharingTab::savedNotice() const { return QStringLiteral("Compartilhamento do prontuário salvo."); }

QString RecordSharingTab::refusalText() const
{
    // Being non-empty, this makes the base class hide the retry button on a 403.
    return QStringLiteral("Sem permissão para ver o compartilhamento deste prontuário.");
}

} // namespace oravela

#include "moc_record_sharing_tab.cpp"
